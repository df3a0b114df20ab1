#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "world/world.h"

// The stage script loader: a stage's text file read once, at the start of a
// play, into a fixed table of parsed lines. Comments are removed and every
// kept line is split at colons into up to six numbers and three texts. The
// interpreter (script/interpreter.h) walks the table; it never reads the file
// again.
//
// A script file is outside input. Whatever it holds, reading it stays inside
// the table and the line buffer, and ends: at most kScriptLines lines are
// kept, a line is cut after kLineChars characters, and no more than
// kMaxScriptBytes bytes of the file are read.

namespace script {

constexpr int kScriptLines = 512;
constexpr int kEndLine = kScriptLines - 1;  // the cursor's end position; never run
constexpr int kLineChars = 128;             // characters read into one line
constexpr int kParsedChars = 127;           // characters of a line that are parsed
constexpr int kLineNumbers = 6;
constexpr int kLineTexts = 3;
constexpr int kTextBytes = 128;             // 127 characters and a zero byte
// A real script is a few kilobytes. Past this much the rest of a file is not
// read, so that a huge file of blank or comment lines cannot stall a play's start.
constexpr int64_t kMaxScriptBytes = 16 << 20;

using ScriptText = std::array<char, kTextBytes>;

// One parsed line. Numbers and texts are collected apart, each kind in the
// order in which its fields stand in the line; fields a line does not have are
// 0 or empty. The first text is the keyword field, in upper case.
struct ScriptLine {
  std::array<int32_t, kLineNumbers> numbers{};
  std::array<ScriptText, kLineTexts> texts{};  // each ended by a zero byte
  bool operator==(const ScriptLine&) const = default;
};

// The script table: line k of the file's kept lines is slot k. Slots after the
// last kept line have an empty first text; their numbers (and other texts)
// are those an earlier, longer script left.
struct ScriptTable {
  std::array<ScriptLine, kScriptLines> lines{};
  bool operator==(const ScriptTable&) const = default;
};

// The text of a zero-ended field, without its zero byte.
std::string_view TextOf(const ScriptText& text);

// Index in `text` at which `needle` first occurs, searching from `start` on;
// -1 when there is none, when `text` has fewer than start + 1 characters, for
// an empty needle and for a negative start. Byte for byte, case-sensitive.
int FindText(std::string_view text, std::string_view needle, int start);

// The ScriptLine of one line of text (only its first kParsedChars characters
// count). A seventh number and a fourth text are dropped. A number of more
// digits than 32 bits hold keeps its low 32 bits, as 32-bit arithmetic gives.
ScriptLine ParseScriptLine(std::string_view line);

// Reads a script into the table: the world's interpreter state (cursor, line
// wait counter, script counter) is reset first, then the table is filled.
// Returns the number of lines kept, or -1 when the file cannot be opened as a
// plain file; the table is then left as it was. Opening never waits: a named
// pipe, a device or a folder of that name counts as no file.
int LoadScript(world::World& w, ScriptTable& table, const char* file_name);

// The same from bytes already in memory (the file's whole contents).
int LoadScriptBytes(world::World& w, ScriptTable& table, std::string_view bytes);

}  // namespace script
