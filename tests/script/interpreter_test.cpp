// The stage script interpreter: small scripts, and the step in which each
// of their events fires.
#include "script/interpreter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/music.h"
#include "platform/music_headless.h"
#include "script/hooks.h"
#include "support/files.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/play.h"

namespace {

using script::StepEnd;

// A spawn seen after a step: the step's number (from 1) and the enemy type.
struct Spawn {
  int step;
  int type;
  bool operator==(const Spawn&) const = default;
};

void PrintTo(const Spawn& s, std::ostream* os) { *os << "{step " << s.step << ", type " << s.type << "}"; }

class Interpreter : public testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Headless);
    platform::headless::TakeMusicCommands();
    w().play.state = world::kPlaying;
  }

  void Load(const std::string& text) { script::LoadScriptBytes(w(), *table_, text); }

  // Runs `steps` steps; every slot whose record changed in a step counts as a
  // spawn of that step. The enemies never move here: nothing updates them.
  std::vector<Spawn> Run(int steps) {
    std::vector<Spawn> spawns;
    for (int i = 0; i < steps; ++i) {
      const auto before = w().enemies;
      Step();
      for (int slot = 0; slot < world::kEnemySlots; ++slot) {
        if (!(w().enemies[slot] == before[slot])) spawns.push_back({steps_, w().enemies[slot].type});
      }
    }
    return spawns;
  }
  StepEnd Step() {
    ++steps_;
    return script::StepScript(w(), *table_);
  }

  world::World& w() { return *w_; }
  std::unique_ptr<world::World> w_ = std::make_unique<world::World>();
  std::unique_ptr<script::ScriptTable> table_ = std::make_unique<script::ScriptTable>();
  int steps_ = 0;
};

TEST_F(Interpreter, TimedLinesFireInTheStepTheirDelayGives) {
  struct Case {
    const char* name;
    const char* script;
    int steps;
    std::vector<Spawn> spawns;
  } cases[] = {
      {"60 then 30: the second comes 29 steps after the first",
       "60:TOHU_1:320:-32:-3:1\n30:TOHU_2:320:100:-3:1\n", 100, {{60, 1}, {89, 2}}},
      {"delays 0 and 1 run in the step the cursor reaches them",
       "0:TOHU_1:1:1:1:1\n1:TOHU_2:1:1:1:1\n0:HANIWA_1:1:1:1:1\n5:HANIWA_2:1:1:1:1\n", 10,
       {{1, 1}, {1, 2}, {1, 3}, {5, 4}}},
      {"a pure delay line does not reset the wait", "120\n30:TOHU_1:1:1:1:1\n", 130, {{120, 1}}},
      {"every examination counts, a pure delay's too", "50\n80\n90:TOHU_1:1:1:1:1\n", 100, {{88, 1}}},
      {"a line without a keyword still waits and resets the wait",
       "10:NOTHING\n5:TOHU_1:1:1:1:1\n", 20, {{14, 1}}},
      {"@ lines are passed over without delay", "@60:TOHU_1:1:1:1:1\n2:TOHU_2:1:1:1:1\n", 5, {{2, 2}}},
      {"keywords are found inside the keyword field", "3:XTOHU_1Y:1:1:1:1\n", 5, {{3, 1}}},
      {"each keyword contained fires, in the table's order", "1:DAIKON_2 PANDA_1 TOHU_1:1:1:1:1\n", 2,
       {{1, 1}, {1, 8}, {1, 9}}},
      {"the bosses' lines spawn types 20 and 21", "1:BOSS_2:600:240\n1:BOSS_1:600:240\n", 2, {{1, 21}, {1, 20}}},
      {"only the keyword field counts", "1:NOTHING:TOHU_1\n", 3, {}},
      {"a script ends at slot 511 and slot 511 never runs", "", 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *w_ = world::World{};
    w().play.state = world::kPlaying;
    *table_ = script::ScriptTable{};
    steps_ = 0;
    Load(c.script);
    EXPECT_EQ(Run(c.steps), c.spawns);
  }
}

TEST_F(Interpreter, SpawnLinesPassPositionAndVelocityAndTheEventsReachTheirOwners) {
  // HANIWA_1 keeps the position and velocity it is given.
  Load("1:HANIWA_1:320:-32:-3:2\n"
       "0:EF_CHAPTER:5:5\n0:EF_BSCAUTION:5:5\n0:EF_CAUTION:100:200\n"
       "0:BG_VX:60:1\n0:BG_VZ:-25:3\n"
       "0:PLAY_MUSIC:Stage1.ogg:x\n0:STOP_MUSIC\n"
       "2:CLEAR\n");
  Step();
  const world::Enemy& e = w().enemies[0];
  EXPECT_EQ(e.type, 3);
  EXPECT_EQ(e.x, 320.0f);
  EXPECT_EQ(e.y, -32.0f);
  EXPECT_EQ(e.vx, -3.0f);
  EXPECT_EQ(e.vy, 2.0f);

  struct Banner {
    int type;
    float x, y;
  } banners[] = {{world::kEffectChapter, 0, 0}, {world::kEffectBossCaution, 0, 0}, {world::kEffectCautionMarker, 100, 200}};
  for (int i = 0; i < 3; ++i) {
    const world::Effect& f = w().effects[i];
    EXPECT_EQ(f.type, banners[i].type);
    EXPECT_EQ(f.x, banners[i].x);
    EXPECT_EQ(f.y, banners[i].y);
    EXPECT_EQ(f.vx, 0.0f);
    EXPECT_EQ(f.size, 0);
    EXPECT_EQ(f.life, 0);
  }
  EXPECT_EQ(w().scroll.x_target, 60.0f / 100.0f);
  EXPECT_EQ(w().scroll.x_step, 1.0f / 100.0f);
  EXPECT_EQ(w().scroll.z_target, -25.0f / 100.0f);
  EXPECT_EQ(w().scroll.z_step, 3.0f / 100.0f);
  EXPECT_EQ(platform::headless::TakeMusicCommands(),
            (std::vector<std::string>{"open:Stage1.ogg", "play", "stop", "close"}));
  EXPECT_EQ(w().play.state, world::kPlaying);
  Step();
  EXPECT_EQ(w().play.state, world::kStageClear);
}

TEST_F(Interpreter, RandomChoiceRunsOneCaseAndGoesOnAfterEndcase) {
  const char* kScript =
      "\\RND:3\n"
      "\\CASE:0\n0:TOHU_1:1:1:1:1\n\\BREAK\n"
      "\\CASE:1\n0:TOHU_2:1:1:1:1\n\\BREAK\n"
      "\\CASE:2\n0:HANIWA_1:1:1:1:1\n\\BREAK\n"
      "\\ENDCASE\n0:PANDA_1:1:1:1:1\n";
  std::vector<int> seen(3, 0);
  for (uint32_t seed = 0; seed < 60; ++seed) {
    *w_ = world::World{};
    steps_ = 0;
    w().random_state = seed * 7919u;
    world::World draw = w();
    const int r = world::Rand(draw);
    const int k = static_cast<int>(static_cast<float>(r) / 32767.0f * (3.0f - 0.0001f));
    Load(kScript);
    const std::vector<Spawn> spawns = Run(1);
    ASSERT_EQ(spawns, (std::vector<Spawn>{{1, 1 + k}, {1, 9}})) << "seed " << seed;
    EXPECT_EQ(w().random_state, draw.random_state) << "one draw";
    seen[k] += 1;
  }
  for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 0) << "case " << k;

  // The edges of the draw: 32767 picks the last case, N = 0 always case 0.
  // The fraction and the product are floats: 30481 / 32767 x 42.9999 rounds
  // to 40 exactly (39.99998 in double), 9581 / 32767 x 170.9999 to just below
  // 50. Past N = 2048, N - 0.0001 is N itself in float; 32767 still picks N - 1.
  struct Edge {
    int32_t n;
    int r;
    int k;
  } edges[] = {{3, 32767, 2},       {3, 0, 0},     {1, 32767, 0},         {0, 32767, 0},
               {43, 30481, 40},     {171, 9581, 49}, {5000, 32767, 4999}, {2049, 32767, 2048},
               {INT32_MAX, 32767, INT32_MAX - 1}, {-2, 32767, -2}};
  for (const Edge& e : edges) {
    // A generator state whose next draw is e.r.
    uint32_t state = 0;
    auto probe = std::make_unique<world::World>();
    for (;; ++state) {
      probe->random_state = state;
      if (world::Rand(*probe) == e.r) break;
    }
    *w_ = world::World{};
    steps_ = 0;
    w().random_state = state;
    Load(("\\RND:" + std::to_string(e.n) + "\n\\CASE:" + std::to_string(e.k) + "\n0:TOHU_2:1:1:1:1\n").c_str());
    EXPECT_EQ(Run(1), (std::vector<Spawn>{{1, 2}})) << "N " << e.n << " r " << e.r;
  }
}

TEST_F(Interpreter, CaseBlocksFallThroughAndJumpsThatFindNothingEndTheScript) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<Spawn> spawns;
    int cursor;
  } cases[] = {
      {"a body without a break runs on into the next",
       "\\RND:1\n\\CASE:0\n0:TOHU_1:1:1:1:1\n\\CASE:1\n0:TOHU_2:1:1:1:1\n\\BREAK\n\\CASE:2\n0:HANIWA_1:1:1:1:1\n"
       "\\ENDCASE\n50:PANDA_1:1:1:1:1\n",
       {{1, 1}, {1, 2}},
       9},
      {"a case jump lands on the nearest following \\CASE with the value",
       "\\CHECK_COUNTER:0\n\\CASE:0\n0:TOHU_1:1:1:1:1\n\\CASE:1\n0:TOHU_2:1:1:1:1\n\\CASE:1\n0:HANIWA_1:1:1:1:1\n",
       {{1, 2}, {1, 3}},
       511},
      {"no \\CASE with the value ends the script", "\\RND:1\n\\CASE:1\n0:TOHU_1:1:1:1:1\n", {}, 511},
      {"a \\BREAK without \\ENDCASE below ends the script", "\\BREAK\n0:TOHU_1:1:1:1:1\n", {}, 511},
      {"\\ENDCASE inside the keyword is not a \\CASE", "\\CHECK_COUNTER:5\n\\ENDCASE:0\n0:TOHU_1:1:1:1:1\n", {}, 511},
      {"a \\LOOP_END without \\LOOP_START goes on at line 1",
       "2:TOHU_1:1:1:1:1\n3:TOHU_2:1:1:1:1\n\\LOOP_END\n", {{2, 1}, {4, 2}, {6, 2}, {8, 2}}, 1},
      {"unknown commands and the markers do nothing",
       "\\WHATEVER:9\n\\LOOP_START\n\\CASE:4\n\\ENDCASE\n1:TOHU_1:1:1:1:1\n", {{1, 1}}, 511},
      {"the command tested first wins, wherever it stands",
       "\\BREAK \\RND:1\n\\CASE:0\n0:TOHU_1:1:1:1:1\n\\ENDCASE\n0:TOHU_2:1:1:1:1\n", {{1, 1}, {1, 2}}, 511},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *w_ = world::World{};
    *table_ = script::ScriptTable{};
    steps_ = 0;
    Load(c.script);
    EXPECT_EQ(Run(8), c.spawns);
    EXPECT_EQ(w().script.cursor, c.cursor);
  }
}

TEST_F(Interpreter, CounterLoopTakesTheSecondCaseOnceTheCounterPasses600) {
  Load("\\SET_COUNTER:0\n"
       "\\LOOP_START\n"
       "\\CHECK_COUNTER:600\n"
       "\\CASE:0\n"
       "2:NOTHING\n"  // holds each pass of the loop to one step
       "\\LOOP_END\n"
       "\\CASE:1\n"
       "0:TOHU_2:1:1:1:1\n");
  // Step 1 sets the counter to 0; from step 2 on each step adds one and runs
  // the loop once, so the counter is 601 in step 602.
  EXPECT_EQ(Run(700), (std::vector<Spawn>{{602, 2}}));
  EXPECT_EQ(w().script.counter, 601);  // an ended script no longer counts
}

TEST_F(Interpreter, EnemyWaitHoldsWhileMoreEnemiesThanItsArgumentRemain) {
  Load("1:TOHU_1:1:1:1:1\n1:TOHU_1:1:1:1:1\n\\EN_WAIT:1\n1:TOHU_2:1:1:1:1\n\\EN_WAIT:0\n1:HANIWA_1:1:1:1:1\n");
  EXPECT_EQ(Run(3), (std::vector<Spawn>{{1, 1}, {1, 1}}));
  EXPECT_EQ(w().script.cursor, 2);
  world::FreeEnemy(w(), 0);  // one left: \EN_WAIT:1 lets the script go on in the same step
  EXPECT_EQ(Run(1), (std::vector<Spawn>{{4, 2}}));  // slot 0 taken again, by the TOHU_2
  EXPECT_EQ(w().script.cursor, 4);

  // \EN_WAIT:0 holds for any occupied slot, a boss in its death sequence too.
  for (world::Enemy& e : w().enemies) e.type = 0;
  w().enemies[40].type = world::kBossFirst;
  w().enemies[40].dying = 1;
  w().enemies[40].hp = 0;
  EXPECT_EQ(Step(), StepEnd::kWaiting);
  EXPECT_EQ(w().script.cursor, 4);
  w().enemies[40].type = 0;
  EXPECT_EQ(Run(1), (std::vector<Spawn>{{6, 3}}));
}

TEST_F(Interpreter, ScriptCounterCountsStepsUpTo65000) {
  Load("1000000:NOTHING\n");
  struct Case {
    int32_t before, after;
  } cases[] = {{0, 1}, {64999, 65000}, {65000, 65000}, {70000, 65000}, {INT32_MAX, 65000}, {-5, -4}};
  for (const Case& c : cases) {
    w().script.counter = c.before;
    Step();
    EXPECT_EQ(w().script.counter, c.after) << c.before;
  }
  // \SET_COUNTER sets it after the step's own count.
  Load("\\SET_COUNTER:2147483647\n1000000:NOTHING\n");
  Step();
  EXPECT_EQ(w().script.counter, INT32_MAX);
  Step();
  EXPECT_EQ(w().script.counter, 65000);
}

TEST_F(Interpreter, AStepHandlesAtMost4096LinesAndTheNextGoesOnFromThere) {
  // A loop with nothing to wait for: a pure delay of 0 and the loop's end.
  Load("\\LOOP_START\n0\n\\LOOP_END\n");
  // Lines handled: line 0, then 1, 2, 1, 2, ... The 4096th is a line 1.
  EXPECT_EQ(Step(), StepEnd::kBounded);
  EXPECT_EQ(w().script.cursor, 2);
  EXPECT_EQ(w().script.line_wait, 2048);
  EXPECT_EQ(Step(), StepEnd::kBounded);
  EXPECT_EQ(w().script.cursor, 2);
  EXPECT_EQ(w().script.line_wait, 4096);
  // The wait counter stops at the largest value instead of overflowing.
  w().script.line_wait = INT32_MAX - 10;
  EXPECT_EQ(Step(), StepEnd::kBounded);
  EXPECT_EQ(w().script.line_wait, INT32_MAX);

  // A loop that waits somewhere is never bounded.
  Load("\\LOOP_START\n3:NOTHING\n\\LOOP_END\n");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Step(), StepEnd::kWaiting);
  *table_ = script::ScriptTable{};
  Load("");
  EXPECT_EQ(Step(), StepEnd::kEnded);
  EXPECT_EQ(w().script.cursor, script::kEndLine);
}

// The hooks in a play: StartPlay loads stageN.txt from the working folder,
// and UpdatePlay steps it once per processed playing frame.
class ScriptInPlay : public Interpreter {
 protected:
  void SetUp() override { Interpreter::SetUp(); }

  // The frame (from 0) of the first UpdatePlay after which an enemy is in the table.
  int FrameOfFirstEnemy(int frames, bool slow) {
    platform::InputState input;
    for (int frame = 0; frame < frames; ++frame) {
      if (slow) {
        input.rows[0].previous = input.rows[0].held;
        input.rows[0].held[world::kButtonSlow] = 1;
        w().player.gauge = 128;
      }
      (void)world::UpdatePlay(w(), input, &script_);
      if (world::CountEnemies(w()) > 0) return frame;
    }
    return -1;
  }
  krv_test::InTempDir here_;
  script::PlayScript script_;  // the run's stage script
};

TEST_F(ScriptInPlay, ADelayOf60IsSixtyFramesOr300InSlowMotion) {
  krv_test::WriteFile("stage2.txt", "60:HANIWA_1:600:100:-1:0\n");
  world::StartPlay(w(), 2, 1234, 2, &script_);
  EXPECT_EQ(FrameOfFirstEnemy(400, false), 59);

  world::StartPlay(w(), 2, 1234, 2, &script_);
  w().slow.divider = 0;
  const int frame = FrameOfFirstEnemy(400, true);
  EXPECT_TRUE(world::IsSlowMotion(w()));
  EXPECT_EQ(frame, 295);  // steps on frames 0, 5, 10, ...: the 60th on frame 295
}

TEST_F(ScriptInPlay, AMissingScriptLeavesTheLastOneAndStopsNothing) {
  krv_test::WriteFile("stage1.txt", "3:HANIWA_1:600:100:-1:0\n");
  world::StartPlay(w(), 1, 0, 2, &script_);
  EXPECT_EQ(FrameOfFirstEnemy(10, false), 2);
  world::StartPlay(w(), 2, 0, 2, &script_);  // no stage2.txt here: stage 1's script runs again
  EXPECT_EQ(w().script, world::ScriptState{});
  EXPECT_EQ(FrameOfFirstEnemy(10, false), 2);
}

}  // namespace
