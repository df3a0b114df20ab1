#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/status.h"
#include "platform/version.h"
#include "script/loader.h"
#include "world/dump.h"
#include "world/fields.h"
#include "world/world.h"

// A replay: everything one play needs to be played again exactly, and
// nothing of the machine it ran on. The world as it stood just before the
// play started (working values carry over from play to play), the start's
// own arguments, then per logic frame the two input rows as the world read
// them and whether a picture was drawn before that update (a picture draws
// from the world's generator). Hashes of the world at the start, every 60
// frames and at the end let a later build check that it still plays the
// same. The byte format is described in docs/replays.md.
//
// ParseReplay reads untrusted bytes: every length, count and value is
// checked before it is used, and a file of any content gives a Replay or a
// refusal that says why, nothing else.

namespace replay {

constexpr char kReplayMagic[8] = {'K', 'R', 'V', 'R', 'P', 'L', 'A', 'Y'};
// Format 2 adds the time the play began; format 1 files are read as before.
constexpr uint16_t kReplayFormatVersion = 2;
// Raised by hand whenever the code's rules of play change in a way that
// changes plays (a stage script's own changes show in the digest already).
constexpr uint32_t kRulesRevision = 1;
constexpr int kReplayCheckEvery = 60;  // frames between two stored hashes
// About 19 hours of play; a longer claim is a damaged file.
constexpr uint32_t kMaxReplayFrames = 1u << 22;
constexpr size_t kMaxGameVersionLength = 64;

struct ReplayCheck {
  uint32_t frame = 0;   // updates made when it was taken: 0 the start, N the end
  bool has_hash = false;  // the start and the end carry the whole world's hash too
  uint64_t hash = 0;      // world::HashWorld
  world::WorldPartHashes parts{};
  bool operator==(const ReplayCheck&) const = default;
};

// The play as it began, one value: the world just before its start (a
// practice play: its first world, which no StartPlay follows) and the stage
// script's table right after the start loaded it. The recorder copies it
// whole and the playback puts it back whole before making the start again.
struct PlayStart {
  world::World world;
  script::ScriptTable table;
  bool operator==(const PlayStart&) const = default;
};

struct Replay {
  std::string game_version = platform::GameVersion();  // of the game that wrote it
  uint64_t rules_digest = 0;
  int32_t stage = 1;
  int32_t start_lives = 2;
  int32_t pacing_mode = 1;
  bool two_controllers = false;
  uint32_t clock = 0;         // the millisecond clock StartPlay was given
  uint32_t start_random = 0;  // the generator before the start (the snapshot's too)
  uint32_t frames = 0;        // updates of the play
  int32_t final_score = 0;
  int32_t final_state = 0;    // the play state after the last update
  // When the play began, in seconds since 1970 (UTC, whatever the machine's
  // time zone); none in a format 1 file, which is then written back as one.
  std::optional<int64_t> started_utc;
  // A practice play starts from the stored world as it is, in the middle of
  // its stage, with no StartPlay: the stage's script is loaded into the
  // table only, the world keeping its own place in it.
  bool from_world = false;
  PlayStart start;
  // Frames before whose update the play was paused from outside its input
  // (the window lost the focus); rising, each at most frames.
  std::vector<uint32_t> outside_pauses;
  std::vector<uint32_t> rows;  // per frame: PackInputRows
  std::vector<uint8_t> drawn;  // per frame: 1 when a picture came before the update
  std::vector<ReplayCheck> checks;  // start, every 60th frame, end; rising frames
};

// The largest file the writer can make: a replay of kMaxReplayFrames frames
// with every section at its widest encoding (about 28 MB). A larger file is
// no replay and is refused before it is read.
size_t MaxReplayFileBytes();

// The file at `path`, read whole when it is a plain file no larger than
// MaxReplayFileBytes; a failure says why ("no such file", "a file of N bytes,
// more than any replay (at most M)", "not enough memory to read it").
platform::Status ReadReplayFile(const std::string& path, std::string& bytes);

// When the play in a replay's bytes began (its format 2 header), without
// reading or checking the rest: for ordering the files of the replay folder
// by age. False for a file of format 1 or a header that cannot be read.
bool PeekReplayStartTime(std::string_view head, int64_t& started_utc);
// The bytes PeekReplayStartTime needs at most.
constexpr size_t kReplayHeadBytes = 160;

// The kinds of refusal. A refusal's cause begins with its kind's words
// (DescribeReplayError), then says where in brackets: "a damaged replay (the
// checksum does not match)".
enum class ReplayError {
  kNone,
  kNotAReplay,     // does not begin with the magic word
  kNewerFormat,    // a format version this game does not know
  kCutShort,       // shorter than its header says: an interrupted copy or write
  kDamaged,        // the checksum or the content does not hold together
};
const char* DescribeReplayError(ReplayError error);

// The two rows in 28 bits: per row (14 bits, row 1 above row 0) held[0..4]
// in bits 0-4, x + 1 in bits 5-6, y + 1 in bits 7-8, previous[0..4] in bits
// 9-13. Rows hold only -1..1 and 0/1; anything else is clamped into that.
uint32_t PackInputRows(const platform::InputState& input);
// False for a value no packing gives (an axis code of 3, bits above 27).
bool UnpackInputRows(uint32_t packed, platform::InputState& input);

// The checks a play of `frames` updates carries, in order.
std::vector<uint32_t> ReplayCheckFrames(uint32_t frames);

// The script table as the file keeps it, and back. Only the slots a load of
// the stage's script does not give are kept: those with an empty first text
// and anything else in them, what an earlier, longer script left past the end
// of the play's own (loading a script clears only such a slot's first text,
// and the play can read the rest). The table read back holds those slots and
// every other one empty: loading the play's script into it, as the play's
// start does, gives the whole table again. The bytes are untrusted: slots
// past the table, out of order or a text without its ending zero are refused.
std::string EncodeScriptTable(const script::ScriptTable& table);
bool DecodeScriptTable(std::string_view bytes, script::ScriptTable& table);

// The file's bytes. The replay must hold frames entries of rows and drawn
// and the checks ReplayCheckFrames names.
std::string EncodeReplay(const Replay& replay);
// On failure `replay` is left in an unspecified but valid state.
platform::Status ParseReplay(std::string_view bytes, Replay& replay);
// The kind of what ParseReplay gave (kNone: a replay).
ReplayError ReplayErrorOf(const platform::Status& parsed);

// The bytes with the header's length and the checksum made to fit them, so
// that made-up bytes reach the reader's other checks (tests, the fuzz
// target). Bytes shorter than a header and a checksum come back as they are.
std::string SealReplayBytes(std::string bytes);

// The digest of a play's rules: the rules revision and the script file the
// stage loads (its bytes, from the working folder, as the play reads it).
uint64_t RulesDigestOfStage(int stage);
uint64_t RulesDigestOfScript(int stage, std::string_view script_bytes);

}  // namespace replay
