#pragma once
// The fullest play frame the drawing sees: every scenery, bullet, effect and
// enemy slot in use, a boss, the banners and a flash. Shared by the frame
// benchmark and the tests that hold the drawing to its limits (no allocation,
// few GL batches).
#include "world/effects.h"
#include "world/world.h"

namespace render::testing {

// Every table full. Bullets: 160 homing shots (nine pictures each, the most a
// slot draws), 48 beam segments (eight glows each) and 48 enemy bullets of
// every kind. Effects: 240 of the five sprite kinds, the caution marker, the
// boss caution, the chapter banner, score popups and a flash. Enemies: a boss
// of stage 1 and 63 of the ordinary kinds.
inline world::World FullLoadWorld(bool slow) {
  world::World w;
  w.play.state = world::kPlaying;
  w.play.stage = 1;
  w.slow.on = slow;
  w.player.x = 200;
  w.player.y = 260;
  w.player.gauge = 50;
  w.player.charge = 80;
  w.player.lives = 5;
  w.player.score = 123456;
  w.companion.held = false;
  w.companion.x = 300;
  w.companion.y = 200;

  // The ground and the sky as a play lays them out, then 254 objects of the
  // two rows where the play puts its 72: across x -40 to 40, 5 to 35 deep,
  // far first.
  w.scenery[0] = {.x = 0, .y = -10, .z = 10, .w = 85, .h = 85, .active = 2, .kind = 1};
  w.scenery[1] = {.x = 0, .y = 0, .z = 40, .w = 85, .h = 85, .active = 1, .kind = 0};
  constexpr int kRowKinds[] = {2, 3, 6, 7};
  for (int i = 2; i < world::kScenerySlots; ++i) {
    int kind = kRowKinds[i % 4];
    bool high = kind >= 6;
    float depth = 35.0f - float(i - 2) * (30.0f / 254.0f);
    float y = high ? float((i * 7) % 20) : -5.0f - float((i * 3) % 8);
    w.scenery[size_t(i)] = {.x = float((i * 29) % 80) - 40.0f, .y = y, .z = depth,
                            .w = high ? 8.0f : 10.0f, .h = high ? 4.0f : 10.0f, .active = 1,
                            .kind = kind};
  }

  constexpr int kEnemyBulletTypes[] = {3, 4, 6, 6, 10, 11};
  for (int i = 0; i < world::kBulletSlots; ++i) {
    world::Bullet& b = w.bullets[size_t(i)];
    b.x = float((i * 37) % 600 + 20);
    b.y = float((i * 53) % 440 + 20);
    if (i < 160) {
      b.type = 2;
      b.vx = 9;
      b.vy = float(i % 7) - 3.0f;
    } else if (i < 208) {
      b.type = i % 2 ? 98 : 99;
      b.vx = 1.5f;
      b.vy = 0.5f;
      b.timer = i % 50;
    } else {
      b.type = kEnemyBulletTypes[i % 6];
      b.vx = -3;
      b.vy = 1;
      b.timer = 60 + (i % 2) * 60;
    }
  }

  for (int i = 0; i < world::kEffectSlots; ++i) {
    world::Effect& e = w.effects[size_t(i)];
    e.x = float((i * 13) % 640);
    e.y = float((i * 31) % 480);
    e.size = 32 + i % 64;
    e.type = 1 + i % 5;
    e.initial_life = 40;
    e.life = 1 + i % 40;
  }
  w.effects[240] = {.x = 320, .y = 120, .type = world::kEffectCautionMarker, .life = 12};
  w.effects[241] = {.type = world::kEffectBossCaution, .life = 100};
  w.effects[242] = {.type = world::kEffectChapter, .life = 60};
  for (int i = 243; i < 255; ++i)
    w.effects[size_t(i)] = {.x = float(i * 2), .y = 300, .size = 100 + i, .type = world::kEffectScorePopup,
                            .life = 45, .initial_life = 90};
  w.effects[255] = {.type = world::kEffectFlash, .life = 10, .initial_life = 20};

  w.enemies[0] = {.x = 500, .y = 240, .hp = 450, .radius = 48, .type = 20, .age = 3000};
  constexpr int kEnemyTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 22, 23};
  for (int i = 1; i < world::kEnemySlots; ++i) {
    world::Enemy& e = w.enemies[size_t(i)];
    e.type = kEnemyTypes[i % 11];
    e.x = float((i * 97) % 640);
    e.y = float((i * 61) % 448);
    e.vx = -2;
    e.vy = 1;
    e.frame = i % 2;
  }
  return w;
}

}  // namespace render::testing
