// Full tables: the slot choice, and the work a spawn into a full table saves,
// must leave exactly the world the plain rules give.
#include <memory>
#include <random>
#include <utility>

#include "world/bullets.h"
#include "world/effects.h"
#include "world/scenery.h"
#include "world_fixture.h"

namespace {

class FullTablesTest : public world_test::WorldTest {
 protected:
  // Effect slots 0 to 254 taken except the `free` lowest ones.
  void FillEffects(int free) {
    for (int i = 0; i < world::kEffectSlots; ++i) {
      world::Effect& e = w().effects[static_cast<size_t>(i)];
      e = {};
      e.type = i < free ? 0 : world::kEffectRing;
      e.life = 1000 + i;
      e.x = static_cast<float>(i);
    }
  }
  void FillBullets(int free) {
    for (int i = 0; i < world::kBulletSlots; ++i) {
      world::Bullet& b = w().bullets[static_cast<size_t>(i)];
      b = {};
      b.type = i < free ? 0 : world::kBulletRound;
      b.x = static_cast<float>(i);
    }
  }
};

TEST_F(FullTablesTest, BurstsIntoAFullTableLeaveWhatOneSparkAtATimeLeaves) {
  struct Case {
    const char* what;
    int free_slots;
    bool live_index;  // inside a play frame the slot index answers
  };
  const Case cases[] = {
      {"full", 0, false}, {"full, index", 0, true}, {"two free", 2, false}, {"two free, index", 2, true},
  };
  for (const Case& c : cases) {
    SetUp();
    w().random_state = 12345u;
    FillEffects(c.free_slots);
    if (c.live_index) world::OpenSlotIndex(w());
    auto one_by_one = std::make_unique<world::World>(w());
    world::SparkBurst(w(), 10, 20, 6, 30, world::kEffectSpark);
    world::LongSparkBurst(w(), 30, 40, 5, 64);
    world::SparkBurst(w(), 50, 60, 4, 16, world::kEffectRing);  // no random life
    for (int i = 0; i < 6; ++i) world::SparkBurst(*one_by_one, 10, 20, 1, 30, world::kEffectSpark);
    for (int i = 0; i < 5; ++i) world::LongSparkBurst(*one_by_one, 30, 40, 1, 64);
    for (int i = 0; i < 4; ++i) world::SparkBurst(*one_by_one, 50, 60, 1, 16, world::kEffectRing);
    EXPECT_EQ(w().effects, one_by_one->effects) << c.what;
    EXPECT_EQ(w().random_state, one_by_one->random_state) << c.what;
    EXPECT_EQ(w().effects[255].type, world::kEffectRing) << c.what;
    world::CloseSlotIndex(w());
  }
}

TEST_F(FullTablesTest, AFanIntoAFullTableLeavesItsLastBulletInTheLastSlot) {
  for (const bool live : {false, true}) {
    SetUp();
    auto empty = std::make_unique<world::World>(w());
    FillBullets(0);
    const auto before = w().bullets;
    if (live) world::OpenSlotIndex(w());
    world::FireFan(w(), 300, 200, 7, 0.2f, 4.0f, world::kBulletSmall, 1.0f);
    world::FireFan(*empty, 300, 200, 7, 0.2f, 4.0f, world::kBulletSmall, 1.0f);
    EXPECT_EQ(w().bullets[255], empty->bullets[6]) << live;
    for (int i = 0; i < 255; ++i) EXPECT_EQ(w().bullets[static_cast<size_t>(i)], before[static_cast<size_t>(i)]);
    // With two free slots the first two bullets take them.
    FillBullets(2);
    world::CloseSlotIndex(w());
    if (live) world::OpenSlotIndex(w());
    world::FireFan(w(), 300, 200, 7, 0.2f, 4.0f, world::kBulletSmall, 1.0f);
    EXPECT_EQ(w().bullets[0], empty->bullets[0]) << live;
    EXPECT_EQ(w().bullets[1], empty->bullets[1]) << live;
    EXPECT_EQ(w().bullets[255], empty->bullets[6]) << live;
    world::CloseSlotIndex(w());
  }
}

// The quicksort of the scenery written out plainly on whole records.
void ReferenceSort(world::World& w, int lo, int hi) {
  if (lo >= hi) return;
  auto& t = w.scenery;
  const float p = t[static_cast<size_t>((lo + hi) / 2)].z;
  int i = lo, j = hi;
  while (i <= j) {
    while (t[static_cast<size_t>(i)].z > p) ++i;
    while (t[static_cast<size_t>(j)].z < p) --j;
    if (i <= j) std::swap(t[static_cast<size_t>(i++)], t[static_cast<size_t>(j--)]);
  }
  ReferenceSort(w, lo, j);
  ReferenceSort(w, i, hi);
}

TEST_F(FullTablesTest, SceneryOrderIsThatOfTheQuicksortOnWholeRecords) {
  // Tables as the game leaves them (sorted, one object just wrapped to a new
  // depth, equal depths among the free slots) and shuffled ones.
  std::mt19937 rng(5);
  for (int n = 0; n < 600; ++n) {
    auto a = std::make_unique<world::World>();
    const int mode = n % 4;
    const int levels = 1 + static_cast<int>(rng() % 50);
    for (int i = 0; i < world::kScenerySlots; ++i) {
      world::SceneryObject& s = a->scenery[static_cast<size_t>(i)];
      s.x = static_cast<float>(i);  // a tag
      s.z = mode == 0 ? static_cast<float>(rng() % static_cast<unsigned>(levels)) : 40.0f - static_cast<float>(i) * 0.125f;
    }
    if (mode == 2) {
      for (int i = 196; i < world::kScenerySlots; ++i) a->scenery[static_cast<size_t>(i)].z = -1.0f;  // free slots
    }
    if (mode >= 1) a->scenery[2 + rng() % 254].z = static_cast<float>(rng() % 300) * 0.125f;
    if (mode == 3 && n % 8 == 3) a->scenery[2 + rng() % 254].z = static_cast<float>(rng() % 300) * 0.125f;
    auto b = std::make_unique<world::World>(*a);
    world::SortScenery(*a, 2, 255);
    ReferenceSort(*b, 2, 255);
    ASSERT_EQ(a->scenery, b->scenery) << "case " << n;
  }
}

}  // namespace
