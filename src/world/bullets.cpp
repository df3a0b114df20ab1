#include "world/bullets.h"

#include <cmath>

#include "world/effects.h"
#include "world/enemies.h"

namespace world {
namespace {

int AllocateBullet(const World& w) {
  for (int i = 0; i < kBulletSlots - 1; ++i) {
    if (w.bullets[i].type <= 0) return i;
  }
  return kBulletSlots - 1;
}

int RadiusOf(int type) {
  switch (type) {
    case kBulletShot:
    case kBulletSmall:
    case kBulletSmall2:
      return 4;
    case kBulletBeamWide:
      return 24;
    case kBulletBeam:
      return 12;
    default:
      return 6;
  }
}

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
}

void SpawnBullet(World& w, float x, float y, float vx, float vy, int type, int damage) {
  Bullet& b = w.bullets[AllocateBullet(w)];
  b.x = x;
  b.y = y;
  b.vx = vx;
  b.vy = vy;
  b.type = type;
  b.damage = damage;
  b.timer = 0;
  b.radius = RadiusOf(type);
}

void FireBullet(World& w, float x, float y, float vx, float vy, int type) { SpawnBullet(w, x, y, vx, vy, type, 1); }

void SpawnHomingShot(World& w, float x, float y, float angle) {
  Bullet& b = w.bullets[AllocateBullet(w)];
  b.x = x;
  b.y = y;
  b.vx = static_cast<float>(std::cos(static_cast<double>(angle)) * 6.0 - 3.0);
  b.vy = static_cast<float>(std::sin(static_cast<double>(angle)) * 6.0);
  b.type = kBulletHoming;
  b.damage = 2;
  b.timer = 0;
  b.radius = 6;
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
  while (x > -32.0f && x < 672.0f && y > -32.0f && y < 512.0f) {
    x += 32.0f * ux;
    y += 32.0f * uy;
    FireBullet(w, x, y, ux, uy, type);
    const int spread = 16 + static_cast<int>(RandomFraction(w) * 16.0f);
    SparkBurst(w, x, y, 4, spread, kEffectParticle);
  }
}

void RemoveBullet(World& w, int slot) {
  if (slot >= 0 && slot < kBulletSlots) w.bullets[slot].type = 0;
}

void ClearEnemyBullets(World& w) {
  for (Bullet& b : w.bullets) {
    if (b.type == 0 || IsPlayerShot(b.type)) continue;
    SparkBurst(w, b.x, b.y, 4, 30, kEffectSpark);
    b.type = 0;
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
    switch (b.type) {
      case kBulletHoming:
        StepHoming(w, b);
        break;
      case kBulletBrake:
        StepBrake(w, b);
        break;
      case kBulletBeamWide:
      case kBulletBeam:
        b.timer += 1;
        if (b.timer > 45) b.type = 0;
        break;
      default:
        break;
    }
    if (b.type == 0) continue;
    if (b.x < -96.0f || b.x > 656.0f || b.y < -64.0f || b.y > 544.0f) {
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
