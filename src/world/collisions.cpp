#include "world/collisions.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/sound.h"
#include "world/bullets.h"
#include "world/companion.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/player.h"

namespace world {
namespace {

constexpr int kBigEnemyRadius = 24;

// Unit vector from b to a, scaled by 1 / distance (0.0001 when they coincide).
struct Away {
  double x, y;
};
Away AwayFrom(float ax, float ay, float bx, float by) {
  const float dx = ax - bx;
  const float dy = ay - by;
  double dist = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  if (dist == 0.0) dist = 0.0001;
  return {dx / dist, dy / dist};
}

void KillBurst(World& w, const Enemy& e, int spread) {
  SparkBurst(w, e.x, e.y, e.radius / 2, spread, kEffectSpark);
  if (e.radius > kBigEnemyRadius) SpawnEffect(w, e.x, e.y, 0.0f, 0.0f, 384, 32, kEffectBlast);
}

// Returns false when the bullet was used up.
bool GrazeStep(World& w, int slot) {
  Bullet& b = w.bullets[slot];
  Player& p = w.player;
  if (IsPlayerShot(b.type) || !Touches(b.x, b.y, b.radius, p.x, p.y, p.graze_radius)) return true;
  if (IsPlayerActive(w) && !IsSkippedFrame(w)) {
    w.graze_cadence = (w.graze_cadence + 1) % 5;
    if (IsBeamSegment(b.type) || w.graze_cadence == 0) {
      SparkBurst(w, (2.0f * b.x + p.x) / 3.0f, (2.0f * b.y + p.y) / 3.0f, 2, 16, kEffectGrazeSpark);
      if (p.charged) {
        p.charge += 8.0f;
        if (p.charge > 128.0f) p.charge = 128.0f;
        p.score += 2;
      } else {
        p.charge += 4.0f;  // the player's own update caps it
        p.score += 1;
      }
    }
  }
  if (Touches(b.x, b.y, b.radius, p.x, p.y, p.hit_radius) && !IsPlayerInvulnerable(w)) {
    KillPlayer(w);
    if (!IsBeamSegment(b.type)) {
      RemoveBullet(w, slot);
      return false;
    }
  }
  return true;
}

void DeflectionStep(World& w, int slot) {
  Bullet& b = w.bullets[slot];
  Companion& c = w.companion;
  if (b.type == 0 || IsPlayerShot(b.type)) return;
  if (c.held || !IsCompanionActive(w) || !Touches(b.x, b.y, b.radius, c.x, c.y, c.radius)) return;
  const Away away = AwayFrom(c.x, c.y, b.x, b.y);
  c.vx = static_cast<float>(c.vx + away.x);
  c.vy = static_cast<float>(c.vy + away.y);
  if (!IsSlowMotion(w)) w.player.gauge += 1.0f;
  const int value = CompanionChainValue(w);
  w.player.score += value;
  SpawnScorePopup(w, b.x, b.y, value);
  SparkBurst(w, b.x, b.y, 4, 30, kEffectSpark);
  if (!IsBeamSegment(b.type)) RemoveBullet(w, slot);
  PlaySound(platform::kSoundHit1);
}

// Nothing moves during the pass, so which enemy boxes a shot's box touches
// is settled once per shot, for all 64 slots at once; whether each of them is
// still there and not dying is asked in slot order as the hits land.
struct EnemyBoxes {
  std::array<float, kEnemySlots> x, y;
  std::array<int32_t, kEnemySlots> radius;
};

EnemyBoxes BoxesOf(const World& w) {
  EnemyBoxes boxes;
  for (int i = 0; i < kEnemySlots; ++i) {
    boxes.x[i] = w.enemies[i].x;
    boxes.y[i] = w.enemies[i].y;
    boxes.radius[i] = w.enemies[i].radius;
  }
  return boxes;
}

// Bit i: the box touches enemy slot i's box (the test of Touches).
uint64_t TouchedBoxes(const EnemyBoxes& boxes, float x, float y, int radius) {
  std::array<uint8_t, kEnemySlots> hit;
  for (int i = 0; i < kEnemySlots; ++i) {
    const float reach = static_cast<float>(radius + boxes.radius[i]);
    hit[i] = static_cast<uint8_t>((std::fabs(x - boxes.x[i]) < reach) & (std::fabs(y - boxes.y[i]) < reach));
  }
  // Eight 0/1 bytes at a time into eight bits: the multiply gathers byte k
  // into bit 56 + k without carries.
  uint64_t mask = 0;
  for (int g = 0; g < kEnemySlots / 8; ++g) {
    uint64_t bytes;
    std::memcpy(&bytes, &hit[static_cast<size_t>(8 * g)], sizeof bytes);
    mask |= ((bytes * 0x0102040810204080ull) >> 56) << (8 * g);
  }
  return mask;
}

void ShotStep(World& w, int slot, const EnemyBoxes& boxes) {
  Bullet& b = w.bullets[slot];
  Player& p = w.player;
  if (!IsPlayerShot(b.type)) return;
  // Once the shot is used up no later enemy can see it.
  for (uint64_t touched = TouchedBoxes(boxes, b.x, b.y, b.radius); touched != 0 && IsPlayerShot(b.type);
       touched &= touched - 1) {
    const int i = std::countr_zero(touched);
    Enemy& e = w.enemies[i];
    if (e.type == 0 || e.dying != 0) continue;
    p.score += 2;
    SparkBurst(w, b.x, b.y, 4, 30, kEffectSpark);
    PlaySound(platform::kSoundHit1);
    if (b.damage > e.hp) {
      b.damage -= e.hp;
      e.hp = 0;  // the shot flies on
    } else {
      e.hp -= b.damage;
      b.damage = 0;
      if (b.type == kBulletShot) p.hit_count += 1;
      RemoveBullet(w, slot);
    }
    if (e.hp < 1) {
      if (IsBoss(w, i)) {
        e.dying = 1;  // the boss's own logic takes over
      } else {
        p.score += e.score;
        SpawnScorePopup(w, e.x, e.y, e.score);
        KillBurst(w, e, 2 * e.radius + 8);
        FreeEnemy(w, i);
        PlaySound(platform::kSoundExplode1);
      }
    }
  }
}

void RamStep(World& w, int slot) {
  Enemy& e = w.enemies[slot];
  const Player& p = w.player;
  if (!Touches(e.x, e.y, e.radius, p.x, p.y, p.hit_radius) || IsPlayerInvulnerable(w) || e.dying != 0) return;
  KillPlayer(w);
  if (!IsBoss(w, slot)) FreeEnemy(w, slot);
}

void CompanionStep(World& w, int slot) {
  Enemy& e = w.enemies[slot];
  Companion& c = w.companion;
  Player& p = w.player;
  if (e.type == 0 || c.held || IsSkippedFrame(w) || !IsCompanionActive(w) || e.dying != 0) return;
  if (!Touches(e.x, e.y, e.radius, c.x, c.y, c.radius)) return;
  const Away away = AwayFrom(c.x, c.y, e.x, e.y);
  c.vx = static_cast<float>(c.vx * 0.91f + away.x / 2.0);
  c.vy = static_cast<float>(c.vy * 0.91f + away.y / 2.0);
  e.hp -= 2;
  if (e.hp < 1) {
    e.hp = 0;
    e.dying = 1;
    if (!IsBoss(w, slot)) {
      const int value = e.score * CompanionChainValue(w);
      p.score += value;
      SpawnScorePopup(w, e.x, e.y, value);
      if (!IsSlowMotion(w)) p.gauge += static_cast<float>(c.chain) * 0.5f + 2.0f;
      if (c.chain < 8) c.chain += 1;
      KillBurst(w, e, 3 * e.radius + 8);
      FreeEnemy(w, slot);
      PlaySound(platform::kSoundExplode1);
    }
  } else {
    p.score += 2;
    if (!IsSlowMotion(w)) p.gauge += 1.0f;
  }
  SparkBurst(w, c.x, c.y, 4, 30, kEffectSpark);
  PlaySound(platform::kSoundHit2);
}

}  // namespace

bool Touches(float ax, float ay, int ra, float bx, float by, int rb) {
  // For an integer reach, trunc(|d|) < reach holds exactly when |d| < reach;
  // testing the float keeps far-off values clear of integer overflow.
  const float reach = static_cast<float>(ra + rb);
  return std::fabs(ax - bx) < reach && std::fabs(ay - by) < reach;
}

void RunCollisions(World& w) {
  const EnemyBoxes boxes = BoxesOf(w);
  for (int i = 0; i < kBulletSlots; ++i) {
    if (w.bullets[i].type == 0) continue;
    if (!GrazeStep(w, i)) continue;
    DeflectionStep(w, i);
    ShotStep(w, i, boxes);
  }
  for (int i = 0; i < kEnemySlots; ++i) {
    if (w.enemies[i].type == 0) continue;
    RamStep(w, i);
    CompanionStep(w, i);
  }
}

}  // namespace world
