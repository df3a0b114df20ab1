#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/input.h"
#include "world/world.h"

// A fresh world in a known playing situation, the sounds it makes, and a
// controller that turns "what is held this frame" into input rows with the
// previous frame's buttons, as a poll would.

namespace world_test {

struct Held {
  int x = 0, y = 0;
  bool b0 = false, b1 = false, b2 = false, b3 = false, b4 = false;
};

class Controller {
 public:
  // Input for the next frame: held now, and what was held the frame before.
  const platform::InputState& Next(const Held& row0, const Held& row1 = {}) {
    Apply(state_.rows[0], row0);
    Apply(state_.rows[1], row1);
    return state_;
  }
  const platform::InputState& state() const { return state_; }

 private:
  static void Apply(platform::InputRow& row, const Held& h) {
    row.previous = row.held;
    row.x = h.x;
    row.y = h.y;
    row.held = {h.b0, h.b1, h.b2, h.b3, h.b4};
  }
  platform::InputState state_;
};

inline std::vector<int>& Sounds() {
  static std::vector<int> sounds;
  return sounds;
}
inline void RecordSound(int id) { Sounds().push_back(id); }
inline int CountSound(int id) { return static_cast<int>(std::count(Sounds().begin(), Sounds().end(), id)); }

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // Back to the state each test starts from; case tables call it between
  // their cases.
  virtual void Reset() {
    w_ = std::make_unique<world::World>();
    controller_ = Controller{};
    world::World& w = *w_;
    w.play.state = world::kPlaying;
    w.player.invuln = 0;  // active and vulnerable unless a test says otherwise
    w.player.lives = 2;
    w.companion.x = w.player.x + 40;
    w.companion.y = w.player.y;
    Sounds().clear();
    world::SetSoundListener(&RecordSound);
  }
  void TearDown() override { world::SetSoundListener(nullptr); }

  // Input for the world's next frame, as UpdatePlayer and UpdateCompanion read it.
  void Feed(const Held& row0, const Held& row1 = {}) { w_->input = controller_.Next(row0, row1); }
  // Slow motion on with the divider at a skipped (d != 0) or processed (0) step.
  void SetDivider(bool slow, int divider) {
    w_->slow.on = slow;
    w_->slow.divider = divider;
  }

  world::World& w() { return *w_; }
  std::unique_ptr<world::World> w_;
  Controller controller_;
};

inline int CountBullets(const world::World& w, int type) {
  return static_cast<int>(std::count_if(w.bullets.begin(), w.bullets.end(), [&](const auto& b) { return b.type == type; }));
}
inline int CountEffects(const world::World& w, int type) {
  return static_cast<int>(std::count_if(w.effects.begin(), w.effects.end(), [&](const auto& e) { return e.type == type; }));
}

inline world::Enemy MakeEnemy(float x, float y, int type, int hp, int radius = 16, int score = 10) {
  world::Enemy e;
  e.x = x;
  e.y = y;
  e.type = type;
  e.hp = hp;
  e.radius = radius;
  e.score = score;
  return e;
}

}  // namespace world_test
