// Random and damaged scripts through the loader and thousands of steps: the
// table and the cursor stay in bounds (the sanitizer build checks every
// access), every step ends, and every text keeps its zero byte.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "platform/backend.h"
#include "platform/music.h"
#include "platform/music_headless.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "support/files.h"
#include "world/enemies.h"

namespace {

// Picks are uniform over these 48 entries, so a repeated entry is a weight: the colon stands three
// times and comes up in 3 of 48 picks. The last number is too long for a 64-bit integer, which
// brings overflow into the number parsing.
const char* const kTokens[] = {
    "\\RND",      "\\BREAK",    "\\EN_WAIT",   "\\SET_COUNTER", "\\CHECK_COUNTER", "\\LOOP_END",  "\\CASE",
    "\\ENDCASE",  "\\LOOP_START", "@",         "TOHU_1",        "TOHU_2",          "HANIWA_1",    "HANIWA_2",
    "DOWNPAGE_1", "DOWNPAGE_2", "DAIKON_1",    "DAIKON_2",      "PANDA_1",         "BOSS_1",      "BOSS_2",
    "EF_CHAPTER", "EF_BSCAUTION", "EF_CAUTION", "CLEAR",        "PLAY_MUSIC",      "STOP_MUSIC",  "BG_VX",
    "BG_VZ",      ":",          ":",           ":",             "\n",              "\n",          "\r\n",
    "#",          "#/*",        "#*/",         "-",             " ",               "\t",          "0",
    "1",          "2",          "60",          "-32",           "640",             "99999999999999999999999999999999999999999",
};

// A script from the language's own words, numbers and separators, with some
// bytes of anything mixed in.
std::string RandomScript(std::mt19937& rng) {
  std::string s;
  // A count of zero is allowed and gives an empty script.
  const int tokens = std::uniform_int_distribution<int>(0, 2000)(rng);
  for (int i = 0; i < tokens; ++i) {
    const int pick = std::uniform_int_distribution<int>(0, 99)(rng);
    // Of 100 picks, 0 to 79 add a listed word, 80 to 94 a number and 95 to 99 one raw byte. That
    // byte can be zero; the string keeps its length, so the text after it is still part of the
    // script.
    if (pick < 80) {
      s += kTokens[std::uniform_int_distribution<size_t>(0, std::size(kTokens) - 1)(rng)];
    } else if (pick < 95) {
      s += std::to_string(std::uniform_int_distribution<int>(-700, 700)(rng));
    } else {
      s += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    }
  }
  return s;
}

// A sound script with bytes flipped, dropped, doubled and cut.
std::string Damaged(std::string s, std::mt19937& rng) {
  const int damage = std::uniform_int_distribution<int>(1, 40)(rng);
  // The check for an empty string guards the range below, where size() - 1 would wrap round to the
  // largest size_t.
  for (int i = 0; i < damage && !s.empty(); ++i) {
    const size_t at = std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng);
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0: s[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng)); break;
      case 1: s.erase(at, 1); break;
      // Inserts a copy of up to 64 bytes in front of the original: "abcd" at 2 becomes "abcdcd".
      // Near the end substr copies only what is left.
      case 2: s.insert(at, s.substr(at, 64)); break;
      // Cuts from this position on. Position 0 empties the script, which also ends the loop.
      default: s.resize(at); break;
    }
  }
  return s;
}

// Damaged takes its string by value, so each odd round starts from this whole text and damage does
// not build up.
const char kSoundScript[] =
    "# a small stage\n"
    "60:PLAY_MUSIC:stage1.ogg\n"
    "0:EF_CHAPTER\n"
    "\\SET_COUNTER:0\n"
    "\\LOOP_START\n"
    "30:TOHU_1:0:100\n"
    "30:HANIWA_2:0:300\n"
    "\\RND:3\n"
    "\\CASE:0\n10:DAIKON_1:200:100\n\\BREAK\n"
    "\\CASE:1\n10:PANDA_1:400:100\n\\BREAK\n"
    "\\CASE:2\n10:DOWNPAGE_1:300:100\n\\BREAK\n"
    "\\ENDCASE\n"
    "\\CHECK_COUNTER:900\n"
    "\\CASE:0\n\\LOOP_END\n"
    "\\CASE:1\n"
    "\\EN_WAIT:0\n"
    "60:EF_BSCAUTION\n"
    "240:BOSS_1:600:240\n"
    "#/*\n100:CLEAR\n#*/\n"
    "0:BG_VX:60:1\n";

// The search is limited to the size of the text, so a missing zero byte is reported and not run
// past. ASSERT returns from this helper only; the calling test goes on, already marked as failed.
void CheckTable(const script::ScriptTable& table) {
  for (const script::ScriptLine& line : table.lines) {
    for (const script::ScriptText& text : line.texts) ASSERT_NE(std::memchr(text.data(), 0, text.size()), nullptr);
  }
}

TEST(ScriptRobustness, RandomAndDamagedScriptsLoadAndStepInBounds) {
  platform::UseBackend(platform::Backend::Headless);
  // One generator with a fixed seed feeds all rounds, so a change to the draws of one round
  // changes the scripts of the rounds after it.
  std::mt19937 rng(20261218);
  auto w = std::make_unique<world::World>();
  // The world is made new for each round but this table is loaded over again, so a short script
  // follows the remains of a longer one.
  auto table = std::make_unique<script::ScriptTable>();
  for (int round = 0; round < 400; ++round) {
    const std::string bytes = round % 2 == 0 ? RandomScript(rng) : Damaged(kSoundScript, rng);
    *w = world::World{};
    w->play.state = world::kPlaying;
    const int kept = script::LoadScriptBytes(*w, *table, bytes);
    ASSERT_GE(kept, 0);
    ASSERT_LE(kept, script::kScriptLines);
    CheckTable(*table);
    for (int step = 0; step < 30; ++step) {
      const script::StepEnd end = script::StepScript(*w, *table);
      ASSERT_GE(w->script.cursor, 0);
      ASSERT_LE(w->script.cursor, script::kEndLine);
      // Checks both directions: an ended step leaves the cursor on kEndLine, and no other result
      // may. The loop does not stop at the end, so later steps must go on reporting it.
      ASSERT_EQ(end == script::StepEnd::kEnded, w->script.cursor == script::kEndLine);
      // Steps 6, 13, 20 and 27 empty the enemy slots, so the script is stepped both with enemies
      // left standing and with room for new ones.
      if (step % 7 == 6) {
        for (int slot = 0; slot < world::kEnemySlots; ++slot) world::FreeEnemy(*w, slot);
      }
    }
  }
  // Takes the recorded music commands out of the headless platform, so that they do not reach a
  // later test in this process.
  platform::headless::TakeMusicCommands();
}

TEST(ScriptRobustness, BinaryJunkFilesLoadAsFiles) {
  krv_test::InTempDir here;
  std::mt19937 rng(7);
  auto w = std::make_unique<world::World>();
  auto table = std::make_unique<script::ScriptTable>();
  for (int round = 0; round < 8; ++round) {
    std::string junk(static_cast<size_t>(std::uniform_int_distribution<int>(1, 200000)(rng)), '\0');
    for (char& c : junk) c = static_cast<char>(rng());
    krv_test::WriteFile("junk.txt", junk);
    const int kept = script::LoadScript(*w, *table, "junk.txt");
    ASSERT_GE(kept, 0);
    ASSERT_LE(kept, script::kScriptLines);
    CheckTable(*table);
    // The file and the same bytes in memory load alike.
    script::ScriptTable from_bytes = *table;
    EXPECT_EQ(script::LoadScriptBytes(*w, from_bytes, junk), kept);
    EXPECT_EQ(from_bytes, *table);
    // Nothing is compared here; the check is that each step returns.
    for (int step = 0; step < 200; ++step) script::StepScript(*w, *table);
  }
}

}  // namespace
