#include "world/bullets.h"

#include <cmath>

#include "world/effects.h"
#include "world/enemies.h"

namespace world {
namespace {

int AllocateBullet(World& w) { return FindFreeSlot(w.bullets, BulletSlotMap(w)); }

constexpr int kBeamLife = 45;

// Homing: steer toward the target enemy, or to far right at mid-height with
// no target, or straight on along the heading once the target was lost.
void StepHoming(World& w, Bullet& b) {
  b.timer += 1;
  float ax, ay;
  if (b.target < -1) {
    ax = b.x + b.vx;
    ay = b.y + b.vy;
  } else if (b.target == -1) {
    ax = 6400.0f;
    ay = 240.0f;
  } else {
    if (!IsEnemyTargetable(w, b.target)) {
      b.target = b.timer < 30 ? -1 : -10;
      return;
    }
    ax = w.enemies[b.target].x;
    ay = w.enemies[b.target].y;
  }
  // d and its squared length in float; the root in double, and the terms
  // that use it go on in double until the velocity is stored.
  const float dx = ax - b.x;
  const float dy = ay - b.y;
  double dist = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  if (dist == 0.0) dist = 0.0001;
  b.vx = static_cast<float>(b.vx * 0.98f + dx / dist * 0.5);
  b.vy = static_cast<float>(b.vy * 0.98f + dy / dist * 0.5);
}

void StepBrake(const World& w, Bullet& b) {
  b.timer += 1;
  if (b.timer < 90) {
    b.vx *= 0.97f;
    b.vy *= 0.97f;
  } else if (b.timer == 90) {
    const float dx = w.player.x - b.x;
    const float dy = w.player.y - b.y;
    const double len = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    if (len == 0.0) {
      // Sitting exactly on the player: no direction to take, so leave to the left.
      b.vx = -2.0f;
      b.vy = 0.0f;
    } else {
      b.vx = static_cast<float>(2.0 * dx / len);
      b.vy = static_cast<float>(2.0 * dy / len);
    }
  } else if (b.timer < 150) {
    b.vx *= 1.03f;
    b.vy *= 1.03f;
  }
}

}  // namespace

void ClearBullets(World& w) {
  for (Bullet& b : w.bullets) {
    b.type = 0;
    b.radius = 6;
  }
  if (w.slots.live) BuildSlotMap(w.slots.bullets, w.bullets);
}

void SpawnBullet(World& w, float x, float y, float vx, float vy, int type, int damage) {
  const int slot = AllocateBullet(w);
  Bullet& b = w.bullets[slot];
  b.x = x;
  b.y = y;
  b.vx = vx;
  b.vy = vy;
  b.type = type;
  b.damage = damage;
  b.timer = 0;
  b.radius = FactsOfBullet(type).radius;
  NoteSlot(BulletSlotMap(w), slot, b);
}

void FireBullet(World& w, float x, float y, float vx, float vy, int type) { SpawnBullet(w, x, y, vx, vy, type, 1); }

void SpawnHomingShot(World& w, float x, float y, float angle) {
  const int slot = AllocateBullet(w);
  Bullet& b = w.bullets[slot];
  b.x = x;
  b.y = y;
  b.vx = static_cast<float>(std::cos(static_cast<double>(angle)) * 6.0 - 3.0);
  b.vy = static_cast<float>(std::sin(static_cast<double>(angle)) * 6.0);
  b.type = kBulletHoming;
  b.damage = 2;
  b.timer = 0;
  b.radius = FactsOfBullet(kBulletHoming).radius;
  NoteSlot(BulletSlotMap(w), slot, b);
  if (HasTargetableEnemy(w)) {
    PickRandomTarget(w, b);
  } else {
    b.target = -1;
  }
}

void PickRandomTarget(World& w, Bullet& b) {
  // Guard against a caller with no candidate: the draw loop would never end.
  if (!HasTargetableEnemy(w)) {
    b.target = -1;
    return;
  }
  for (;;) {
    const int k = static_cast<int>(RandomFraction(w) * 64.0f);
    if (IsEnemyTargetable(w, k)) {
      b.target = k;
      return;
    }
  }
}

void FireFan(World& w, float x, float y, int n, float spread, float speed, int type, float base) {
  if (n <= 0) return;
  const bool odd = n % 2 == 1;
  const float first = odd ? static_cast<float>(-(n / 2)) : static_cast<float>(-n / 2) + 0.5f;
  for (int i = 0; i < n; ++i) {
    // With slots 0 to 254 taken every bullet of the fan lands in slot 255
    // and the next one overwrites it at once: only the last one is worked out.
    if (i + 1 < n && AllocateBullet(w) == kBulletSlots - 1) continue;
    const float k = first + static_cast<float>(i);
    const float angle = spread * k + base;
    FireBullet(w, x, y, static_cast<float>(std::cos(static_cast<double>(angle)) * speed),
               static_cast<float>(std::sin(static_cast<double>(angle)) * speed), type);
  }
}

float AimAngle(const World& w, float x, float y) {
  const float dx = w.player.x - x;
  float dy = w.player.y - y;
  if (dx == 0.0f && dy == 0.0f) dy = 0.00001f;
  return static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
}

void FireAimedFan(World& w, float x, float y, int n, float spread, float speed, int type) {
  FireFan(w, x, y, n, spread, speed, type, AimAngle(w, x, y));
}

void FireLine(World& w, float x, float y, float angle, int type) {
  const float ux = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float uy = static_cast<float>(std::sin(static_cast<double>(angle)));
  // The box is tested on the point before the step, so the last segment may
  // lie up to 32 pixels outside it.
  while (kBeamArea.Holds(x, y)) {
    x += 32.0f * ux;
    y += 32.0f * uy;
    FireBullet(w, x, y, ux, uy, type);
    const int spread = 16 + static_cast<int>(RandomFraction(w) * 16.0f);
    SparkBurst(w, x, y, 4, spread, kEffectParticle);
  }
}

void RemoveBullet(World& w, int slot) {
  if (slot < 0 || slot >= kBulletSlots) return;
  w.bullets[slot].type = 0;
  NoteSlot(BulletSlotMap(w), slot, w.bullets[slot]);
}

void ClearEnemyBullets(World& w) {
  for (int i = 0; i < kBulletSlots; ++i) {
    const Bullet& b = w.bullets[i];
    if (b.type == 0 || IsPlayerShot(b.type)) continue;
    SparkBurst(w, b.x, b.y, 4, 30, kEffectSpark);
    RemoveBullet(w, i);
  }
}

void UpdateBullets(World& w) {
  const float tf = TimeFactor(w);
  const bool skipped = IsSkippedFrame(w);
  for (int i = 0; i < kBulletSlots; ++i) {
    Bullet& b = w.bullets[i];
    if (b.type == 0) continue;
    b.x += b.vx * tf;
    b.y += b.vy * tf;
    if (skipped) continue;
    switch (FactsOfBullet(b.type).motion) {
      case BulletMotion::kHoming:
        StepHoming(w, b);
        break;
      case BulletMotion::kBrake:
        StepBrake(w, b);
        break;
      case BulletMotion::kBeam:
        b.timer += 1;
        if (b.timer > kBeamLife) {
          RemoveBullet(w, i);
          continue;
        }
        break;
      case BulletMotion::kStraight:
        break;
    }
    if (kBulletArea.Leaves(b.x, b.y)) {
      if (b.type == kBulletShot) {
        // A straight shot that misses breaks the hit chain.
        w.player.hit_count = 0;
        w.player.chain_level = 0;
      }
      RemoveBullet(w, i);
    }
  }
}

}  // namespace world
