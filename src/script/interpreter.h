#pragma once
#include <string_view>

#include "script/loader.h"
#include "world/world.h"

// The stage script interpreter. Once per processed frame of a play, StepScript
// moves the world's script cursor through the table: it waits on timed lines
// until their delay is over, runs their events (spawns, banners, the stage
// clear, music, the background scroll) and follows the flow commands.
//
// Kinds of line, by the first character of the keyword field (texts[0]):
//   '\'  a command (\RND \BREAK \EN_WAIT \SET_COUNTER \CHECK_COUNTER
//        \LOOP_END, and the markers \CASE \ENDCASE \LOOP_START);
//   '@'  passed over at once;
//   anything else: an event line, which waits for its delay (numbers[0]),
//        then runs every event keyword its keyword field contains;
//   empty: a pure delay line, which waits like an event line and runs nothing.
// Every keyword test is a containment test (XTOHU_1Y spawns a TOHU_1).

namespace script {

constexpr int kCounterCap = 65000;
// Lines handled in one step at most. A loop whose body can never end the step
// (no timed line still waiting, no holding \EN_WAIT) would otherwise circle
// for ever within one frame; at this bound the step ends with the cursor
// where it is, and the next step goes on from there.
constexpr int kMaxLinesPerStep = 4096;

enum class StepEnd {
  kWaiting,  // a timed line or an \EN_WAIT holds the cursor
  kEnded,    // the cursor is at the end; the script has ended
  kBounded,  // kMaxLinesPerStep lines were handled in this step
};

// One step; `table` is the script the world's cursor walks.
StepEnd StepScript(world::World& w, const ScriptTable& table);

// The line at the world's cursor contains `keyword` in its keyword field.
bool LineHas(const world::World& w, const ScriptTable& table, std::string_view keyword);
// numbers[index] of the line at the cursor, as a float (index 0 to 5).
float LineNumber(const world::World& w, const ScriptTable& table, int index);
// Cursor one line on, then on to the first line containing `keyword`;
// never past the end line.
void ScanForward(world::World& w, const ScriptTable& table, std::string_view keyword);
// Cursor one line back, then back to the first line containing `keyword`;
// stops at line 0 at the latest, without testing it.
void ScanBack(world::World& w, const ScriptTable& table, std::string_view keyword);
// Runs every event of the line at the cursor.
void RunScriptEvent(world::World& w, const ScriptTable& table);

}  // namespace script
