#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "world/play.h"
#include "world/scenery.h"
#include "world_fixture.h"

namespace {

// The game's generator, written out again so that the test can predict the
// layout's draws.
struct Lcg {
  uint32_t state;
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
  }
};

class SceneryTest : public world_test::WorldTest {
 protected:
  // Tags records by their x so that a test can read back the order.
  void Place(int slot, char tag, float z) {
    world::SceneryObject& s = w().scenery[static_cast<size_t>(slot)];
    s = {};
    s.x = static_cast<float>(tag);
    s.z = z;
    s.active = world::kSceneryUpright;
    s.kind = world::kSceneryLow;
  }
  std::string Tags(int lo, int hi) {
    std::string out;
    for (int i = lo; i <= hi; ++i) out += static_cast<char>(w().scenery[static_cast<size_t>(i)].x);
    return out;
  }
};

TEST_F(SceneryTest, ResetLaysOut74ObjectsFarthestFirst) {
  w().random_state = 987654321u;
  Lcg lcg{w().random_state};
  struct Expected {
    float x, y, z;
    int kind;
    float vx;
  };
  std::vector<Expected> expected;
  for (int x = -40; x < 40; x += 3) {
    const int r1 = lcg.Next(), r2 = lcg.Next(), r3 = lcg.Next();
    expected.push_back({static_cast<float>(x), r3 / 32767.0f * 20.0f, r2 / 32767.0f * 30.0f + 5.0f,
                        r1 < 10923 ? 7 : 6, -0.2f});
  }
  int low = 0;
  for (float x = -40.0f; x < 40.0f; x += 1.8f, ++low) {
    const int r1 = lcg.Next(), r2 = lcg.Next(), r3 = lcg.Next();
    expected.push_back({x, -(r3 / 32767.0f * 8.0f) - 5.0f, r2 / 32767.0f * 30.0f + 5.0f, r1 >= 16383 ? 3 : 2, 0.0f});
  }
  ASSERT_EQ(expected.size(), 72u);
  ASSERT_EQ(low, 45);
  std::stable_sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) { return a.z > b.z; });

  world::ResetScenery(w());
  EXPECT_EQ(w().random_state, lcg.state);  // 216 draws, nothing more
  const world::SceneryObject& ground = w().scenery[0];
  EXPECT_EQ(ground.kind, world::kSceneryGround);
  EXPECT_EQ(ground.active, world::kSceneryFlat);
  EXPECT_EQ(ground.y, -10.0f);
  EXPECT_EQ(ground.z, 10.0f);
  EXPECT_EQ(ground.vx, 0.3f);
  EXPECT_EQ(ground.w, 85.0f);
  EXPECT_EQ(w().scenery[1].kind, world::kScenerySky);
  EXPECT_EQ(w().scenery[1].z, 40.0f);
  int active = 0;
  for (const world::SceneryObject& s : w().scenery) active += s.active != 0 ? 1 : 0;
  EXPECT_EQ(active, 74);
  // A fresh world's free slots hold depth 0, so the 72 pictures take slots 2 to 73.
  for (size_t k = 0; k < expected.size(); ++k) {
    const world::SceneryObject& s = w().scenery[k + 2];
    const Expected& e = expected[k];
    EXPECT_EQ(s.active, world::kSceneryUpright) << k;
    EXPECT_EQ(s.x, e.x) << k;
    EXPECT_EQ(s.y, e.y) << k;
    EXPECT_EQ(s.z, e.z) << k;
    EXPECT_EQ(s.kind, e.kind) << k;
    EXPECT_EQ(s.vx, e.vx) << k;
    const bool high = e.kind >= 6;
    EXPECT_EQ(s.w, high ? 8.0f : 10.0f) << k;
    EXPECT_EQ(s.h, high ? 4.0f : 10.0f) << k;
  }
  for (int i = 3; i < world::kScenerySlots; ++i) EXPECT_GE(w().scenery[i - 1].z, w().scenery[i].z) << i;
}

TEST_F(SceneryTest, StartPlayLaysOutOnThePreviousRandomStateThenSeeds) {
  w().random_state = 4242u;
  world::SetScrollX(w(), 0.6f, 0.01f);
  world::SetScrollZ(w(), -0.1f, 0.002f);
  w().scenery[0].vx = 0.55f;
  auto alone = std::make_unique<world::World>(w());
  world::ResetScenery(*alone);
  world::StartPlay(w(), 1, 77, 2);
  EXPECT_EQ(w().scenery, alone->scenery);
  EXPECT_EQ(w().random_state, 77u);
  // The script's targets carry over; the speed itself starts afresh.
  EXPECT_EQ(w().scroll.x_target, 0.6f);
  EXPECT_EQ(w().scroll.x_step, 0.01f);
  EXPECT_EQ(w().scroll.z_target, -0.1f);
  EXPECT_EQ(w().scenery[0].vx, 0.3f);
}

TEST_F(SceneryTest, QuicksortLeavesEqualDepthsInTheOrderItsSwapsGive) {
  struct Case {
    std::vector<float> z;
    const char* expected;
  };
  const Case cases[] = {
      {{5, 5, 5, 5, 5}, "DECAB"},
      {{1, 3, 2, 3, 1}, "BDCEA"},
      {{1, 2, 3, 4, 5}, "EDCBA"},
      {{9, 7, 5, 3, 1}, "ABCDE"},
  };
  for (const Case& c : cases) {
    for (size_t k = 0; k < c.z.size(); ++k) Place(static_cast<int>(2 + k), static_cast<char>('A' + k), c.z[k]);
    world::SortScenery(w(), 2, 6);
    EXPECT_EQ(Tags(2, 6), c.expected);
  }
}

TEST_F(SceneryTest, AWrapDrawsANewDepthResortsAndThePassGoesOnBySlot) {
  // Ground, sky, then A (z 30) and B (z 20); every other slot free and deep
  // behind. A leaves on the left; the depth it gets sends it behind B, so B
  // moves up into slot 2 unmoved this frame and A, now in slot 3, moves again.
  world::ResetScenery(w());
  for (int i = 2; i < world::kScenerySlots; ++i) {
    w().scenery[static_cast<size_t>(i)] = {};
    w().scenery[static_cast<size_t>(i)].z = -1.0f;
  }
  Place(2, 'A', 30);
  Place(3, 'B', 20);
  w().scenery[2].x = -39.9f;
  w().scenery[3].x = 10.0f;
  // A generator state whose next draw gives a depth below 20.
  uint32_t seed = 0;
  for (;; ++seed) {
    Lcg probe{seed};
    if (probe.Next() / 32767.0f * 30.0f + 5.0f < 19.0f) break;
  }
  w().random_state = seed;
  Lcg lcg{seed};
  const float depth = lcg.Next() / 32767.0f * 30.0f + 5.0f;
  w().scroll.ease_divider = 1;  // no easing this frame
  world::UpdateScenery(w());
  EXPECT_EQ(w().random_state, lcg.state);
  const world::SceneryObject& first = w().scenery[2];
  const world::SceneryObject& second = w().scenery[3];
  EXPECT_EQ(first.z, 20.0f);
  EXPECT_EQ(first.x, 10.0f);  // B: passed over
  EXPECT_EQ(second.z, depth);
  EXPECT_EQ(second.x, -39.9f - 0.3f + 80.0f - 0.3f);  // A: wrapped, then moved once more
  EXPECT_EQ(w().scenery[0].x, 0.0f);  // the ground and the sky never move
  EXPECT_EQ(w().scenery[1].x, 0.0f);
}

TEST_F(SceneryTest, RightWrapAndDepthWrap) {
  world::ResetScenery(w());
  for (int i = 2; i < world::kScenerySlots; ++i) w().scenery[static_cast<size_t>(i)] = {};
  Place(2, 'A', 39.9f);
  w().scenery[2].vz = 0.5f;    // past 40 in depth: back to the front
  w().scenery[0].vx = -0.25f;  // the ground runs backwards: A moves right
  w().scenery[2].x = 39.9f;
  w().scroll.ease_divider = 1;
  Lcg lcg{w().random_state};
  const float depth = lcg.Next() / 32767.0f * 30.0f + 5.0f;
  world::UpdateScenery(w());
  const world::SceneryObject& a = w().scenery[2];
  EXPECT_EQ(a.x, 39.9f + 0.25f - 80.0f);
  EXPECT_EQ(a.z, depth);  // the new depth, inside 5..35: no depth wrap after it
  EXPECT_EQ(w().random_state, lcg.state);

  Place(2, 'A', 39.9f);
  w().scenery[2].x = 0;
  w().scenery[2].vz = 0.5f;
  world::UpdateScenery(w());
  EXPECT_FLOAT_EQ(w().scenery[2].z, 39.9f + 0.5f - 40.0f);
  Place(2, 'A', 0.2f);
  w().scenery[2].x = 0;
  w().scenery[2].vz = -0.5f;
  world::UpdateScenery(w());
  EXPECT_FLOAT_EQ(w().scenery[2].z, 0.2f - 0.5f + 40.0f);
}

TEST_F(SceneryTest, ScrollSpeedEasesEveryFifthCall) {
  struct Case {
    const char* what;
    float start, target, step;
    int easings_to_reach;  // -1: never moves
  };
  const Case cases[] = {
      // In float thirty steps of 0.01 leave 0.3 just short of 0.6 (by
      // 3e-7); the 31st easing sets the target itself.
      {"BG_VX 60, 1 from 0.3", 0.3f, 0.6f, 0.01f, 31},
      {"down to 0.1", 0.3f, 0.1f, 0.05f, 5},
      {"a step larger than the distance", 0.3f, 0.32f, 0.5f, 1},
      {"step 0 holds", 0.3f, 0.0f, 0.0f, -1},
  };
  for (const Case& c : cases) {
    Reset();
    world::ResetScenery(w());
    w().scenery[0].vx = c.start;
    world::SetScrollX(w(), c.target, c.step);
    w().scroll.ease_divider = 0;
    int reached = -1;
    float last = c.start;
    for (int call = 1; call <= 250; ++call) {
      world::UpdateScenery(w());
      const float vx = w().scenery[0].vx;
      if (call % 5 != 0) {
        EXPECT_EQ(vx, last) << c.what << " call " << call;
      } else if (vx != c.target) {
        EXPECT_NEAR(std::fabs(vx - last), c.step, 1e-6) << c.what << " call " << call;
      }
      if (vx == c.target && reached < 0) reached = call / 5;
      last = vx;
    }
    EXPECT_EQ(reached, c.easings_to_reach) << c.what;
    if (c.easings_to_reach >= 0) {
      EXPECT_EQ(last, c.target) << c.what;
    }
    // The z speed with its default step of 0 stays put.
    EXPECT_EQ(w().scenery[0].vz, 0.0f) << c.what;
  }
}

TEST_F(SceneryTest, SlowMotionScalesTheScrollButNotTheEasingPace) {
  world::ResetScenery(w());
  auto slow = std::make_unique<world::World>(w());
  slow->slow.on = true;
  world::SetScrollX(*slow, 0.6f, 0.01f);
  world::SetScrollX(w(), 0.6f, 0.01f);
  // A picture well inside the wrap edges, found again by its height.
  auto find = [](const world::World& w, float y) -> const world::SceneryObject* {
    for (const world::SceneryObject& s : w.scenery) {
      if (s.active != 0 && s.y == y) return &s;
    }
    return nullptr;
  };
  int pick = 2;
  while (std::fabs(w().scenery[static_cast<size_t>(pick)].x) > 30.0f) ++pick;
  const float x = w().scenery[static_cast<size_t>(pick)].x;
  const float y = w().scenery[static_cast<size_t>(pick)].y;
  world::UpdateScenery(w());
  world::UpdateScenery(*slow);
  ASSERT_NE(find(w(), y), nullptr);
  ASSERT_NE(find(*slow, y), nullptr);
  EXPECT_NEAR(find(*slow, y)->x - x, (find(w(), y)->x - x) * 0.2f, 1e-5);
  EXPECT_NE(find(w(), y)->x, x);
  for (int i = 0; i < 24; ++i) {
    world::UpdateScenery(w());
    world::UpdateScenery(*slow);
  }
  EXPECT_EQ(slow->scenery[0].vx, w().scenery[0].vx);
  EXPECT_FLOAT_EQ(w().scenery[0].vx, 0.35f);
}

}  // namespace
