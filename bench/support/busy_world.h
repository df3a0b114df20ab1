#pragma once
// The busiest play the benchmarks measure: stage 1 with every table full.
// 64 enemies of the nine ordinary types on a grid, each one step before it
// fires; the scenery filled to its last slot; 256 bullets of mixed types, the
// homing ones locked on an enemy; 256 effects; the companion free; a craft
// that cannot die. Positions and speeds carry fractions, so that no number of
// a dump of it comes out round.
#include <memory>

#include "world/bullets.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/play.h"
#include "world/scenery.h"
#include "world/world.h"

namespace krv_bench {

inline std::unique_ptr<world::World> BusyWorld() {
  constexpr int kBulletTypes[] = {1, 2, 3, 4, 6, 10, 11, 98, 99};
  auto w = std::make_unique<world::World>();
  world::StartPlay(*w, 1, 1234, 2);
  w->player.invuln = 0;
  w->player.lives = 1000;
  w->companion.held = false;
  w->companion.x = 320.125f;
  w->companion.y = 200.5f;
  w->companion.vx = 3.3f;
  w->companion.vy = -2.1f;
  // Every enemy one step before it fires, so that in a frame from this state
  // all of them fire together but those of type 2, which never fire.
  constexpr int kAgeBeforeFire[10] = {0, 59, 59, 90, 149, 44, 104, 119, 119, 59};
  for (int i = 0; i < world::kEnemySlots; ++i) {
    const int type = 1 + i % 9;
    const float x = 360.3f + static_cast<float>(i % 8) * 34.7f;
    const float y = 40.1f + static_cast<float>(i / 8) * 52.9f;
    const int slot = world::SpawnEnemy(*w, x, y, -0.01f, 0.01f, type);
    world::Enemy& e = w->enemies[slot];
    e.x = x;  // one type starts at an edge otherwise
    e.y = y;
    e.age = kAgeBeforeFire[type];
    e.hp = 1000000;
  }
  // The scenery filled up to its last slot, with depths drawn the game's way.
  // In a frame from this state the two pictures the layout puts at the left
  // edge wrap, about the rate at which a full table wraps in a steady scroll.
  for (int i = 74; i < world::kScenerySlots; ++i) {
    const float x = -39.0f + static_cast<float>((i * 29) % 79);
    const float z = world::RandomFraction(*w) * 30.0f + 5.0f;
    world::SpawnScenery(*w, x, static_cast<float>(i % 20), z, i % 2 == 0 ? -0.2f : 0.0f, 0.0f, 0.0f,
                        world::kSceneryUpright, i % 2 == 0 ? world::kSceneryHigh : world::kSceneryLow);
  }
  for (int i = 0; i < world::kBulletSlots; ++i) {
    const int type = kBulletTypes[i % 9];
    const float x = 20.0f + static_cast<float>((i * 37) % 600) + 0.3f;
    const float y = 20.0f + static_cast<float>((i * 53) % 440) + 0.7f;
    world::SpawnBullet(*w, x, y, 0.01f * static_cast<float>(i % 5), 0.013f, type, 1);
    if (type == 2) w->bullets[i].target = i % 64;
  }
  for (int i = 0; i < world::kEffectSlots; ++i) {
    world::SpawnEffect(*w, static_cast<float>(i) * 2.3f, 100.7f, 0.1f, 0.1f, 8, 10000, 1 + i % 7);
  }
  return w;
}

}  // namespace krv_bench
