#include "world/enemies.h"

#include <cmath>

#include "platform/sound.h"
#include "world/bosses.h"
#include "world/bullets.h"
#include "world/effects.h"

namespace world {
namespace {

// Every angle of the patterns is a fraction of the game's own pi.
constexpr float kQuarterTurn = kPi / 4.0f;
constexpr float kMidHeight = 240.0f;  // entries above and below it mirror each other
constexpr float kMidWidth = 320.0f;

void ShotSound() { PlaySound(platform::kSoundShot2); }

// The set-up of the ordinary types. A script line without velocity fields
// gives (0, 0): then the type picks its own entry.
void SetUpOrdinary(Enemy& e) {
  const bool no_velocity = e.vx == 0.0f && e.vy == 0.0f;
  switch (e.type) {
    case kTohu1:
    case kTohu2:
      if (no_velocity) {
        e.x = 664.0f;
        e.vx = -9.0f;
        e.vy = e.y > kMidHeight ? -2.0f : 2.0f;
      }
      break;
    case kHaniwa2:
      if (no_velocity) {
        e.x = -32.0f;
        e.vx = 2.0f;
        e.vy = 0.0f;
      }
      break;
    case kDownpage1:
    case kDownpage2:
      if (no_velocity) {
        e.vx = 6.0f;
        if (e.y > kMidHeight) {
          e.y = 528.0f;
          e.vy = -12.0f;
        } else {
          e.y = -48.0f;
          e.vy = 12.0f;
        }
      }
      break;
    case kDaikon1:
    case kDaikon2:
      // Always from the top or bottom edge, whatever the script gave; its vx stays.
      if (e.y >= kMidHeight) {
        e.y = 504.0f;
        e.vy = -1.0f;
      } else {
        e.y = -24.0f;
        e.vy = 1.0f;
      }
      break;
    case kPanda1:
      if (no_velocity) {
        if (e.x > kMidWidth) {
          e.vx = -4.0f;
        } else if (e.x < kMidWidth) {
          e.vx = 4.0f;
        }
      }
      break;
    default:
      break;
  }
}

void StepTohu(World& w, Enemy& e) {
  const int t = ++e.age;
  if (t < 40) {
    e.vx *= 0.96f;
    e.vy *= 0.96f;
  } else if (t > 180) {
    e.vx *= 1.05f;
    e.vy *= 1.05f;
  }
  if (t == 60 && e.type == kTohu1) {
    FireAimedFan(w, e.x, e.y, 1, 0.0f, 5.0f, kBulletRound);
    ShotSound();
  }
}

void FireSideways(World& w, const Enemy& e) {
  FireBullet(w, e.x, e.y, 5.0f, 0.0f, kBulletSmall2);
  FireBullet(w, e.x, e.y, -5.0f, 0.0f, kBulletSmall2);
  ShotSound();
}

void StepHaniwa1(World& w, Enemy& e) {
  const int t = ++e.age;
  if (t < 90) {
    // A slide to the left that slows from about 6.9 to 1.8 pixels a frame.
    e.vx = static_cast<float>(120 - t) * -7.0f / 120.0f;
    e.vy = 0.0f;
  }
  if (t == 90) {
    e.vx = 2.0f;
    e.vy = e.y > kMidHeight ? -2.0f : 2.0f;
  }
  if (t > 90 && t < 300 && t % 90 == 1) FireSideways(w, e);
}

void StepHaniwa2(World& w, Enemy& e) {
  const int t = ++e.age;
  if (t == 135) {
    e.vx = 2.0f;
    e.vy = e.y > kMidHeight ? -0.05f : 0.05f;
  }
  if (t > 135) {
    if (e.vy > 0.0f) {
      e.vy += 0.04f;
    } else {
      e.vy -= 0.04f;
    }
    if (t % 30 == 0) FireSideways(w, e);
  }
}

// Two fans straight to the left.
void FireVolleyLeft(World& w, const Enemy& e) {
  FireFan(w, e.x, e.y, 4, kQuarterTurn, 6.0f, kBulletSmall, kPi);
  FireFan(w, e.x, e.y, 5, kQuarterTurn, 4.0f, kBulletSmall, kPi);
}

// One particle of the beam's charge: it starts out on a circle and flies in
// to the muzzle 32 pixels left of the centre, arriving as it expires.
void SpawnChargeParticle(World& w, const Enemy& e) {
  const float a = RandomFraction(w) * 2.0f * kPi;
  const float s = RandomFraction(w) * 8.0f + 4.0f;
  const int size = static_cast<int>(RandomFraction(w) * 32.0f) + 16;
  const double ca = std::cos(static_cast<double>(a));
  const double sa = std::sin(static_cast<double>(a));
  SpawnEffect(w, static_cast<float>(e.x - 32.0f - 15.0f * s * ca), static_cast<float>(e.y - 15.0f * s * sa),
              static_cast<float>(s * ca), static_cast<float>(s * sa), size, 15, kEffectParticle);
}

void StepDownpage(World& w, Enemy& e) {
  const int t = ++e.age;
  if (t <= 60) {
    e.vx *= 0.95f;
    e.vy *= 0.95f;
    if (t == 60) {
      e.vx = 0.0f;
      e.vy = e.y > kMidHeight ? -0.4f : 0.4f;
    }
  }
  if (t == 400) {
    e.vx = -1.0f;
    if (e.vy > 0.0f) {
      e.vy = 2.0f;
    } else if (e.vy < 0.0f) {
      e.vy = -2.0f;
    }
  }
  if (t > 400) {
    e.vx *= 1.01f;
    e.vy *= 1.01f;
  }

  const int p = t % 240;
  if (e.type == kDownpage1) {
    if (p == 45 || p == 135) {
      FireVolleyLeft(w, e);
      ShotSound();
    }
    if (p == 90 && w.play.stage > 1) {
      FireAimedFan(w, e.x, e.y, 5, kPi / 48.0f, 5.0f, kBulletRound2);
      FireAimedFan(w, e.x, e.y, 5, kPi / 48.0f, 2.7f, kBulletRound2);
      ShotSound();
    }
  } else {
    if (p == 45) {
      FireVolleyLeft(w, e);
      ShotSound();
      SpawnEffect(w, e.x - 24.0f, e.y, 0.0f, 0.0f, 128, 60, kEffectRing);
      SpawnEffect(w, e.x - 24.0f, e.y, 0.0f, 0.0f, 128, 60, kEffectRing);
      PlaySound(platform::kSoundBcharge);
    }
    if (p >= 46 && p <= 89) SpawnChargeParticle(w, e);
    if (p == 105) {
      FireLine(w, e.x, e.y, kPi, kBulletBeam);
      PlaySound(platform::kSoundBeam);
    }
  }
  if (t == 140) e.score = 100;  // late kills are worth less
}

void StepDaikon(World& w, Enemy& e) {
  const int t = ++e.age;
  // The move comes before this step, so the enemy has travelled 49 pixels
  // from its edge when it stops.
  if (t > 48) e.vy = 0.0f;
  if (t % 120 == 0 && t <= 480) {
    if (e.type == kDaikon1) {
      FireAimedFan(w, e.x, e.y, 4, kPi / 64.0f, 5.0f, kBulletRound2);
      FireAimedFan(w, e.x, e.y, 4, kPi / 64.0f, 2.7f, kBulletRound2);
    } else {
      FireAimedFan(w, e.x, e.y, 3, kPi / 8.0f, 5.0f, kBulletBrake);
    }
    ShotSound();
  }
  if (t <= 480) {
    // Follow the player sideways, with a dead zone of 24 pixels either side.
    if (w.player.x + 24.0f < e.x) {
      e.vx = -1.5f;
    } else if (w.player.x - 24.0f > e.x) {
      e.vx = 1.5f;
    }
  }
  if (t > 480 && e.vx > -4.0f) e.vx -= 0.1f;
}

void StepPanda(World& w, Enemy& e) {
  const int t = ++e.age;
  if (t > 60 && t < 320 && t % 4 == 0) {
    // Turn toward the player by pi/32, the shorter way round, at speed 4.
    const float target = AimAngle(w, e.x, e.y);
    float heading = static_cast<float>(std::atan2(static_cast<double>(e.vy), static_cast<double>(e.vx)));
    float d = target - heading;
    if (d < 0.0f) d += 2.0f * kPi;
    if (d < kPi) {
      heading += kPi / 32.0f;
    } else if (d > kPi) {
      heading -= kPi / 32.0f;
    }
    e.vx = static_cast<float>(std::cos(static_cast<double>(heading)) * 4.0f);
    e.vy = static_cast<float>(std::sin(static_cast<double>(heading)) * 4.0f);
  }
  if (t % 150 == 60) {
    FireAimedFan(w, e.x, e.y, 1, 0.0f, 5.0f, kBulletRound);
    ShotSound();
  }
}

void StepBehaviour(World& w, int slot) {
  Enemy& e = w.enemies[slot];
  switch (e.type) {
    case kTohu1:
    case kTohu2:
      StepTohu(w, e);
      break;
    case kHaniwa1:
      StepHaniwa1(w, e);
      break;
    case kHaniwa2:
      StepHaniwa2(w, e);
      break;
    case kDownpage1:
    case kDownpage2:
      StepDownpage(w, e);
      break;
    case kDaikon1:
    case kDaikon2:
      StepDaikon(w, e);
      break;
    case kPanda1:
      StepPanda(w, e);
      break;
    case kBossFirst:
    case kBossSecond:
    case kEscortFirst:
    case kEscortSecond:
      StepBoss(w, slot);
      break;
    default:
      break;  // types 10 to 19 only move and animate
  }
}

void Animate(Enemy& e) {
  const EnemyFacts& facts = FactsOfEnemy(e.type);
  e.frame_tick += 1;
  if (e.frame_tick > facts.tick_limit) {
    e.frame += 1;
    e.frame_tick = 0;
    if (e.frame >= facts.frames) e.frame = 0;
  }
}

}  // namespace

void ClearEnemies(World& w) {
  for (Enemy& e : w.enemies) {
    e.type = 0;
    e.dying = 0;
  }
  if (w.slots.live) BuildSlotMap(w.slots.enemies, w.enemies);
}

int SpawnEnemy(World& w, float x, float y, float vx, float vy, int type) {
  const int slot = FindFreeSlot(w.enemies, EnemySlotMap(w));
  Enemy& e = w.enemies[slot];
  // Hit points are not reset here: every type that is ever spawned sets its own.
  e.x = x;
  e.y = y;
  e.vx = vx;
  e.vy = vy;
  e.type = type;
  e.aim_angle = 0.0f;
  e.age = 0;
  e.death_timer = 0;
  e.frame = 0;
  e.frame_tick = 0;
  e.radius = 16;
  e.score = 100;
  e.dying = 0;
  const bool ordinary = type >= kTohu1 && type <= kPanda1;
  if (ordinary || IsBossOrEscortType(type)) {
    // The boss set-up gives the same three values again; having them here
    // keeps a boss whole even before its own set-up runs.
    const EnemyFacts& facts = FactsOfEnemy(type);
    e.hp = facts.hp;
    e.score = facts.score;
    e.radius = facts.radius;
  }
  if (ordinary) SetUpOrdinary(e);
  NoteSlot(EnemySlotMap(w), slot, e);
  if (IsBossOrEscortType(type)) SetUpBoss(w, slot);
  return slot;
}

void FreeEnemy(World& w, int slot) {
  if (slot < 0 || slot >= kEnemySlots) return;
  w.enemies[slot].type = 0;
  NoteSlot(EnemySlotMap(w), slot, w.enemies[slot]);
}

bool IsBoss(const World& w, int slot) {
  if (slot < 0 || slot >= kEnemySlots) return false;
  const int type = w.enemies[slot].type;
  return type == kBossFirst || type == kBossSecond;
}

bool HasBoss(const World& w) {
  for (int slot = 0; slot < kEnemySlots; ++slot)
    if (IsBoss(w, slot)) return true;
  return false;
}

int CountEnemies(const World& w) {
  int n = 0;
  for (const Enemy& e : w.enemies) n += e.type != 0 ? 1 : 0;
  return n;
}

bool IsEnemyTargetable(const World& w, int slot) {
  return slot >= 0 && slot < kEnemySlots && w.enemies[slot].type != 0 && w.enemies[slot].dying == 0;
}

bool HasTargetableEnemy(const World& w) {
  for (int i = 0; i < kEnemySlots; ++i) {
    if (IsEnemyTargetable(w, i)) return true;
  }
  return false;
}

void UpdateEnemies(World& w) {
  const float tf = TimeFactor(w);
  const bool skipped = IsSkippedFrame(w);
  for (int i = 0; i < kEnemySlots; ++i) {
    Enemy& e = w.enemies[i];
    if (e.type == 0) continue;
    e.x += e.vx * tf;
    e.y += e.vy * tf;
    if (kEnemyArea.Leaves(e.x, e.y)) {
      // Gone without score, effect or sound, and nothing more this frame.
      FreeEnemy(w, i);
      continue;
    }
    if (skipped) continue;
    Animate(e);
    StepBehaviour(w, i);
    if (IsBoss(w, i) && w.enemies[i].hp < 1) StepBossDeath(w, i);
  }
}

}  // namespace world
