#include "script/interpreter.h"

#include <cstdint>
#include <limits>

#include "platform/music.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/play.h"
#include "world/scenery.h"

namespace script {
namespace {

// The cursor as an index that is always inside the table.
int Cursor(const world::World& w) {
  const int c = w.script.cursor;
  return c < 0 ? 0 : c > kEndLine ? kEndLine : c;
}

const ScriptLine& LineAt(const world::World& w, const ScriptTable& table) { return table.lines[Cursor(w)]; }

std::string_view Keyword(const ScriptLine& line) { return TextOf(line.texts[0]); }

// The event keywords and the enemy type each spawns.
struct SpawnEvent {
  std::string_view keyword;
  int type;
};
constexpr SpawnEvent kSpawnEvents[] = {
    {.keyword = "TOHU_1", .type = 1},     {.keyword = "TOHU_2", .type = 2},     {.keyword = "HANIWA_1", .type = 3},
    {.keyword = "HANIWA_2", .type = 4},   {.keyword = "DOWNPAGE_1", .type = 5}, {.keyword = "DOWNPAGE_2", .type = 6},
    {.keyword = "DAIKON_1", .type = 7},   {.keyword = "DAIKON_2", .type = 8},   {.keyword = "PANDA_1", .type = 9},
    {.keyword = "BOSS_1", .type = world::kBossFirst}, {.keyword = "BOSS_2", .type = world::kBossSecond},
};

// Case jump to k: on from \CASE to \CASE until one has the value k, or to the
// end. The cursor is left on the matching \CASE line.
void CaseJump(world::World& w, const ScriptTable& table, int32_t k) {
  do {
    ScanForward(w, table, "\\CASE");
  } while (Cursor(w) < kEndLine && LineAt(w, table).numbers[0] != k);
}

// \RND's choice: the integer part of r / 32767 x (N - 0.0001), in float like
// every random fraction of the game; 0 to N - 1 for N of 1 or more, 0 for
// N = 0. Past N = 2048, N - 0.0001 rounds to N itself in float and a draw of
// 32767 would give N, a case the script never asked for: it takes N - 1.
int32_t RandomCase(world::World& w, int32_t n) {
  const float fraction = world::RandomFraction(w);
  const float range = static_cast<float>(n) - 0.0001f;
  // At most 2^31 in size, so it always fits in 64 bits.
  int64_t k = static_cast<int64_t>(fraction * range);
  if (n >= 1 && k > n - 1) k = n - 1;
  return static_cast<int32_t>(k);
}

// Runs the command of the line at the cursor. False: the step ends here with
// the cursor held on this line (\EN_WAIT). Otherwise the cursor stands on the
// line after which execution goes on.
bool RunCommand(world::World& w, const ScriptTable& table) {
  const int32_t n = LineAt(w, table).numbers[0];
  if (LineHas(w, table, "\\RND")) {
    CaseJump(w, table, RandomCase(w, n));
  } else if (LineHas(w, table, "\\BREAK")) {
    ScanForward(w, table, "\\ENDCASE");
  } else if (LineHas(w, table, "\\EN_WAIT")) {
    if (world::CountEnemies(w) > n) return false;
  } else if (LineHas(w, table, "\\SET_COUNTER")) {
    w.script.counter = n;
  } else if (LineHas(w, table, "\\CHECK_COUNTER")) {
    CaseJump(w, table, w.script.counter > n ? 1 : 0);
  } else if (LineHas(w, table, "\\LOOP_END")) {
    ScanBack(w, table, "\\LOOP_START");
  }
  // \CASE, \ENDCASE, \LOOP_START and unknown commands do nothing.
  return true;
}

}  // namespace

bool LineHas(const world::World& w, const ScriptTable& table, std::string_view keyword) {
  return FindText(Keyword(LineAt(w, table)), keyword, 0) >= 0;
}

float LineNumber(const world::World& w, const ScriptTable& table, int index) {
  if (index < 0 || index >= kLineNumbers) return 0.0f;
  return static_cast<float>(LineAt(w, table).numbers[index]);
}

void ScanForward(world::World& w, const ScriptTable& table, std::string_view keyword) {
  int c = Cursor(w) + 1;
  if (c > kEndLine) c = kEndLine;
  while (c < kEndLine && FindText(Keyword(table.lines[c]), keyword, 0) < 0) ++c;
  w.script.cursor = c;
}

void ScanBack(world::World& w, const ScriptTable& table, std::string_view keyword) {
  int c = Cursor(w) - 1;
  if (c < 0) c = 0;
  while (c > 0 && FindText(Keyword(table.lines[c]), keyword, 0) < 0) --c;
  w.script.cursor = c;
}

void RunScriptEvent(world::World& w, const ScriptTable& table) {
  const ScriptLine& line = LineAt(w, table);
  auto has = [&](std::string_view keyword) { return LineHas(w, table, keyword); };
  auto number = [&](int index) { return LineNumber(w, table, index); };
  // Every keyword contained fires, in this order.
  for (const SpawnEvent& spawn : kSpawnEvents) {
    if (has(spawn.keyword)) world::SpawnEnemy(w, number(1), number(2), number(3), number(4), spawn.type);
  }
  if (has("EF_CHAPTER")) world::SpawnEffect(w, 0, 0, 0, 0, 0, 0, world::kEffectChapter);
  if (has("EF_BSCAUTION")) world::SpawnEffect(w, 0, 0, 0, 0, 0, 0, world::kEffectBossCaution);
  if (has("EF_CAUTION")) world::SpawnEffect(w, number(1), number(2), 0, 0, 0, 0, world::kEffectCautionMarker);
  if (has("CLEAR")) world::SetStageClear(w);
  if (has("PLAY_MUSIC")) {
    char file[kTextBytes + 1] = {};
    const std::string_view name = TextOf(line.texts[1]);
    name.copy(file, name.size());
    if (!world::AreSoundsSilenced()) platform::PlayMusic(file);
  }
  if (has("STOP_MUSIC") && !world::AreSoundsSilenced()) platform::StopMusic();
  if (has("BG_VX")) world::SetScrollX(w, number(1) / 100.0f, number(2) / 100.0f);
  if (has("BG_VZ")) world::SetScrollZ(w, number(1) / 100.0f, number(2) / 100.0f);
}

StepEnd StepScript(world::World& w, const ScriptTable& table) {
  world::ScriptState& s = w.script;
  if (s.cursor < 0) s.cursor = 0;
  if (s.cursor >= kEndLine) {
    s.cursor = kEndLine;
    return StepEnd::kEnded;
  }
  // Capped at 65000; compared before adding, so that a counter set to the
  // largest 32-bit value by \SET_COUNTER is capped instead of overflowing.
  s.counter = s.counter >= kCounterCap ? kCounterCap : s.counter + 1;

  for (int handled = 0; s.cursor < kEndLine; ++handled) {
    if (handled == kMaxLinesPerStep) return StepEnd::kBounded;
    const ScriptLine& line = table.lines[s.cursor];
    const std::string_view keyword = Keyword(line);
    if (!keyword.empty() && keyword[0] == '\\') {
      if (!RunCommand(w, table)) return StepEnd::kWaiting;
    } else if (!keyword.empty() && keyword[0] == '@') {
      // passed over
    } else {
      // A timed line. Pure delay lines do not reset the counter, so a
      // delay after one counts from the last event, not from the pure delay.
      if (s.line_wait < std::numeric_limits<int32_t>::max()) s.line_wait += 1;
      if (line.numbers[0] > s.line_wait) return StepEnd::kWaiting;
      if (!keyword.empty()) {
        RunScriptEvent(w, table);
        s.line_wait = 0;
      }
    }
    s.cursor += 1;
  }
  if (s.cursor > kEndLine) s.cursor = kEndLine;
  return StepEnd::kEnded;
}

}  // namespace script
