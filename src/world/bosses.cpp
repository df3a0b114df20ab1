// The two bosses and the second boss's escorts. Each boss is a small state
// machine over its type's working values (World::boss1, World::boss2): a
// protected entry, then attacks drawn at random with a rest after each, phase
// changes at hit-point thresholds that halt the world with the freeze flash,
// a time limit after which it flees, and a 300-step death.
//
// Every step here is a processed frame: the enemy update calls in only then.
// The order of the random draws inside each step is part of the game: replays
// and golden runs depend on it.
#include "world/bosses.h"

#include <cmath>

#include "platform/sound.h"
#include "world/bullets.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/enemy_types.h"

namespace world {
namespace {

// A target draw or the choice of an attack that finds nothing acceptable in
// this many tries keeps the last one drawn (the type-22 escort's bounds can
// admit no point at all for some placements).
constexpr int kDrawBound = 4096;

constexpr int kStateEntry = -1;
constexpr int kStateChoose = 0;
constexpr int kStateRest = 9;

struct Point {
  float x = 0, y = 0;
};

// Distance of two points: the squared length in float, its root in double.
double Distance(float ax, float ay, float bx, float by) {
  const float dx = ax - bx;
  const float dy = ay - by;
  return std::sqrt(static_cast<double>(dx * dx + dy * dy));
}

// A random point of the play field (128..608, 48..384) between `near` and
// `far` from the enemy and at least `from_player` from the player.
Point DrawTarget(World& w, int slot, double near, double far, double from_player) {
  Point t;
  for (int i = 0; i < kDrawBound; ++i) {
    t.x = RandomFraction(w) * 480.0f + 128.0f;
    t.y = RandomFraction(w) * 336.0f + 48.0f;
    const Enemy& e = w.enemies[slot];
    const double d = Distance(e.x, e.y, t.x, t.y);
    if (d >= near && d <= far && Distance(t.x, t.y, w.player.x, w.player.y) >= from_player) break;
  }
  return t;
}

Point BossTarget(World& w, int slot) { return DrawTarget(w, slot, 128.0, 256.0, 128.0); }

void Stop(Enemy& e) {
  e.vx = 0.0f;
  e.vy = 0.0f;
}

void Slow(Enemy& e, float factor) {
  e.vx *= factor;
  e.vy *= factor;
}

// Velocity toward a point, covering the way in `divisor` frames.
void Head(Enemy& e, Point t, float divisor) {
  e.vx = (t.x - e.x) / divisor;
  e.vy = (t.y - e.y) / divisor;
}

float AimAtPlayer(const World& w, const Enemy& e) {
  return static_cast<float>(std::atan2(static_cast<double>(w.player.y - e.y), static_cast<double>(w.player.x - e.x)));
}

// The point `reach` pixels out from the enemy along `angle`, worked out from
// where the enemy is now.
Point Along(const Enemy& e, float angle, float reach) {
  return {static_cast<float>(e.x + reach * std::cos(static_cast<double>(angle))),
          static_cast<float>(e.y + reach * std::sin(static_cast<double>(angle)))};
}

// The start of a charge-up: two rings at the muzzle and the charging sound.
void StartCharge(World& w, Point m, int ring_size, int ring_life) {
  SpawnEffect(w, m.x, m.y, 0.0f, 0.0f, ring_size, ring_life, kEffectRing);
  SpawnEffect(w, m.x, m.y, 0.0f, 0.0f, ring_size, ring_life, kEffectRing);
  PlaySound(platform::kSoundBcharge);
}

// One particle that gathers into the muzzle: it starts 15 frames out and
// reaches the point as it expires. Three draws: angle, speed, size.
void GatherParticle(World& w, Point m, float speed_range, float speed_base) {
  const float a = RandomFraction(w) * 2.0f * kPi;
  const float s = RandomFraction(w) * speed_range + speed_base;
  const int size = static_cast<int>(RandomFraction(w) * 32.0f) + 16;
  const double ca = std::cos(static_cast<double>(a));
  const double sa = std::sin(static_cast<double>(a));
  const float reach = 15.0f * s;
  SpawnEffect(w, static_cast<float>(m.x - reach * ca), static_cast<float>(m.y - reach * sa),
              static_cast<float>(s * ca), static_cast<float>(s * sa), size, 15, kEffectParticle);
}

// The shared ends of an attack: rest, remembering which attack it was.
template <typename Work>
void EndAttack(Work& b) {
  b.last_attack = b.state;
  b.state = kStateRest;
  b.step = 0;
}

// Choosing: any attack but the last one. The step does nothing else.
template <typename Work>
void ChooseAttack(World& w, Work& b, float attacks) {
  int k = 0;
  for (int i = 0; i < kDrawBound; ++i) {
    k = static_cast<int>(RandomFraction32768(w) * attacks) + 1;
    if (k != b.last_attack) break;
  }
  b.state = k;
  b.step = 0;
}

// An attack drawn outside its phase is dropped on its first step: back to
// choosing, nothing else happens. The check is made while the step counter is
// still 0 (an attack with a cadence can stay there for several steps).
template <typename Work>
bool DroppedOutOfPhase(Work& b, bool may_run) {
  if (b.step != 0 || may_run) return false;
  b.state = kStateChoose;
  return true;
}

void FreeEscorts(World& w) {
  for (int i = 0; i < kEnemySlots; ++i) {
    const Enemy& e = w.enemies[i];
    if (e.type != kEscortFirst && e.type != kEscortSecond) continue;
    SparkBurst(w, e.x, e.y, e.radius / 2, 3 * e.radius + 8, kEffectSpark);
    FreeEnemy(w, i);
  }
}

// The first boss.

void Boss1Rest(World& w, Enemy& e, Boss1Work& b) {
  Stop(e);
  b.step += 1;
  if (b.step == 1) {
    b.rest = static_cast<int>(RandomFraction(w) * 120.0f + 100.0f);
    if (e.hp < 400) b.rest -= 40;
  }
  if (b.step > b.rest) {
    b.state = kStateChoose;
    b.step = 0;
  }
}

// Attack 1: a cross of four bullets turning 1.5 degrees a volley, every fifth step.
void Boss1Cross(World& w, Enemy& e, Boss1Work& b) {
  if (DroppedOutOfPhase(b, e.hp >= 400)) return;
  const bool acts = b.cadence1 == 4;
  b.cadence1 = acts ? 0 : b.cadence1 + 1;
  if (!acts) return;
  Slow(e, 0.9f);
  if (b.step == 0) {
    b.spiral_angle = RandomFraction(w) * 90.0f;
    b.spiral_turn = RandomFraction(w) > 0.5f ? 1.5f : -1.5f;
  }
  const float theta = (static_cast<float>(b.step) * b.spiral_turn + b.spiral_angle) * 2.0f * kPi / 180.0f;
  const float a = static_cast<float>(4.0 * std::cos(static_cast<double>(theta)));
  const float c = static_cast<float>(4.0 * std::sin(static_cast<double>(theta)));
  FireBullet(w, e.x, e.y, -c, a, kBulletSmall2);
  FireBullet(w, e.x, e.y, a, c, kBulletSmall);
  FireBullet(w, e.x, e.y, c, -a, kBulletSmall2);
  FireBullet(w, e.x, e.y, -a, -c, kBulletSmall);
  PlaySound(platform::kSoundShot2);
  b.step += 1;
  if (b.step > 45) EndAttack(b);
}

// Attack 2: four wide aimed fans at once; when raging, two narrow ones later.
void Boss1Burst(World& w, Enemy& e, Boss1Work& b) {
  Stop(e);
  if (b.step == 0) {
    FireAimedFan(w, e.x, e.y, 11, kPi / 5.0f, 6.0f, kBulletSmall);
    FireAimedFan(w, e.x, e.y, 10, kPi / 5.0f, 4.8f, kBulletSmall2);
    FireAimedFan(w, e.x, e.y, 11, kPi / 5.0f, 3.6f, kBulletSmall);
    FireAimedFan(w, e.x, e.y, 10, kPi / 5.0f, 2.4f, kBulletSmall2);
    PlaySound(platform::kSoundShot2);
  }
  if (b.step == 60 && e.hp < 400) {
    FireAimedFan(w, e.x, e.y, 5, kPi / 48.0f, 5.0f, kBulletRound2);
    FireAimedFan(w, e.x, e.y, 5, kPi / 48.0f, 2.5f, kBulletRound2);
    PlaySound(platform::kSoundShot2);
  }
  b.step += 1;
  if (b.step > 80) EndAttack(b);
}

// Attack 3 of both bosses: fly to a random point.
template <typename Work>
void Relocate(World& w, int slot, Work& b, float divisor) {
  if (b.step == 0) {
    const Point t = BossTarget(w, slot);
    b.target_x = t.x;
    b.target_y = t.y;
  }
  Enemy& e = w.enemies[slot];
  const double d = Distance(b.target_x, b.target_y, e.x, e.y);
  Head(e, {b.target_x, b.target_y}, divisor);
  b.step += 1;
  if (d < 16.0) {
    Stop(e);
    EndAttack(b);
  }
}

// Attack 4: aimed five-way fans, every sixth step.
void Boss1AimedFans(World& w, Enemy& e, Boss1Work& b) {
  if (DroppedOutOfPhase(b, e.hp < 400)) return;
  const bool acts = b.cadence4 == 5;
  b.cadence4 = acts ? 0 : b.cadence4 + 1;
  if (!acts) return;
  Stop(e);
  FireAimedFan(w, e.x, e.y, 5, kPi / 4.0f, 4.5f, kBulletSmall);
  PlaySound(platform::kSoundShot2);
  b.step += 1;
  if (b.step > 30) EndAttack(b);
}

// Attack 5: one aimed ring of sixteen turning bullets.
void Boss1Ring(World& w, Enemy& e, Boss1Work& b) {
  if (DroppedOutOfPhase(b, e.hp >= 400)) return;
  Stop(e);
  if (b.step == 0) {
    FireAimedFan(w, e.x, e.y, 16, kPi / 8.0f, 5.0f, kBulletBrake);
    PlaySound(platform::kSoundShot2);
  }
  b.step += 1;
  if (b.step > 60) EndAttack(b);
}

// Attack 6: a four-way fan that closes in on the first aim, with fast aimed pairs.
void Boss1ClosingFan(World& w, Enemy& e, Boss1Work& b) {
  if (DroppedOutOfPhase(b, e.hp < 400)) return;
  Slow(e, 0.95f);
  const int n = b.step;
  if (n == 0) b.aim6 = AimAngle(w, e.x, e.y);
  if (n % 5 == 0 && n > 30) {
    const float closing = static_cast<float>(n - 30) / 120.0f * 2.7f + 1.3f;
    FireFan(w, e.x, e.y, 4, kPi / closing, 6.0f, kBulletSmall2, b.aim6);
    PlaySound(platform::kSoundShot2);
  }
  if (n % 40 == 0 && n < 120) {
    FireAimedFan(w, e.x, e.y, 2, 2.0f * kPi / 3.0f, 9.0f, kBulletBrake);
    PlaySound(platform::kSoundShot2);
  }
  b.step += 1;
  if (b.step > 150) EndAttack(b);
}

// Attack 7 of the first boss and attack 6 of the second: three charged
// beams, one every 50 steps, each aimed afresh; `aim` is the boss's stored
// aim angle.
template <typename Work>
void Beams(World& w, Enemy& e, Work& b, float& aim) {
  Slow(e, 0.95f);
  const int p = b.step % 50;
  if (b.step < 150) {
    if (p == 0) {
      aim = AimAtPlayer(w, e);
      StartCharge(w, Along(e, aim, 64.0f), 256, 50);
    } else if (p <= 34) {
      GatherParticle(w, Along(e, aim, 64.0f), 16.0f, 8.0f);
    } else if (p == 49) {
      FireLine(w, e.x, e.y, aim, kBulletBeamWide);
      PlaySound(platform::kSoundBeam);
    }
  }
  b.step += 1;
}

void Boss1Beams(World& w, Enemy& e, Boss1Work& b) {
  if (DroppedOutOfPhase(b, e.hp < 400)) return;
  Beams(w, e, b, b.aim7);
  if (b.step >= 180) EndAttack(b);
}

void StepBoss1(World& w, int slot) {
  Enemy& e = w.enemies[slot];
  Boss1Work& b = w.boss1;
  if (e.hp < 1) return;  // the death sequence runs instead
  if (b.state == kStateEntry) {
    e.vx = -0.5f;
    b.step += 1;
    e.age = 7200;
    if (b.step > 350) {
      b.state = kStateChoose;
      b.step = 0;
      e.dying = 0;
    }
    return;
  }
  const int age_before = e.age;
  e.age -= 1;
  if (age_before < 0) {  // time is up: it flees to the left, unrewarded
    e.vx -= 0.1f;
    e.dying = 1;
    return;
  }
  if (b.rage == 0 && e.hp < 400) {
    b.rage = 1;
    PlaySound(platform::kSoundFlash);
    StartFreezeFlash(w);
    ClearEnemyBullets(w);
    b.state = 4;
    b.step = 0;
  }
  switch (b.state) {
    case kStateChoose: ChooseAttack(w, b, 7.0f); break;
    case kStateRest: Boss1Rest(w, e, b); break;
    case 1: Boss1Cross(w, e, b); break;
    case 2: Boss1Burst(w, e, b); break;
    case 3: Relocate(w, slot, b, e.hp < 300 ? 24.0f : 48.0f); break;
    case 4: Boss1AimedFans(w, e, b); break;
    case 5: Boss1Ring(w, e, b); break;
    case 6: Boss1ClosingFan(w, e, b); break;
    case 7: Boss1Beams(w, e, b); break;
    default: break;
  }
}

// The second boss.

void Boss2Rest(World& w, Enemy& e, Boss2Work& b) {
  Stop(e);
  b.step += 1;
  if (b.step == 1) b.rest = static_cast<int>(RandomFraction(w) * 120.0f + 80.0f);
  if (b.step > b.rest) {
    b.state = kStateChoose;
    b.step = 0;
  }
}

// Attack 1: a six-way fan sweeping back and forth, two steps in three.
void Boss2SweepingFan(World& w, Enemy& e, Boss2Work& b) {
  if (DroppedOutOfPhase(b, e.hp >= 400)) return;
  Slow(e, 0.9f);
  b.cadence1 += 1;
  if (b.cadence1 > 2) b.cadence1 = 0;
  if (b.cadence1 == 0) return;
  if (b.step == 0) b.spiral_angle = RandomFraction(w) * 2.0f * kPi;
  const int p = b.step % 60;
  if (p < 15) {
    FireFan(w, e.x, e.y, 6, kPi / 3.0f, 5.0f, kBulletSmall2, b.spiral_angle);
    PlaySound(platform::kSoundShot2);
  } else if (p >= 30 && p <= 44) {
    FireFan(w, e.x, e.y, 6, kPi / 3.0f, 5.0f, kBulletSmall, b.spiral_angle);
    PlaySound(platform::kSoundShot2);
  }
  if (p <= 29) {
    b.spiral_angle -= kPi / 108.0f;
  } else {
    b.spiral_angle += kPi / 108.0f;
  }
  b.step += 1;
  if (b.step >= 120) EndAttack(b);
}

// Attack 2: a long charge at the player that ends in one slow bullet. Rare:
// on its first step a draw lets it go on only one time in nine.
void Boss2FakeShot(World& w, Enemy& e, Boss2Work& b) {
  if (DroppedOutOfPhase(b, e.hp >= 800 || e.hp < 400)) return;
  const int r = Rand(w);  // drawn on every step, looked at only on the first
  if (b.step == 0 && r > 3640) {
    b.state = kStateChoose;
    return;
  }
  Stop(e);
  if (b.step == 0) {
    b.aim2 = AimAtPlayer(w, e);
    StartCharge(w, Along(e, b.aim2, 64.0f), 256, 50);
  } else if (b.step <= 34) {
    GatherParticle(w, Along(e, b.aim2, 64.0f), 16.0f, 8.0f);
  } else if (b.step == 49) {
    const Point muzzle = Along(e, b.aim2, 48.0f);
    FireFan(w, muzzle.x, muzzle.y, 1, 0.0f, 3.0f, kBulletRound2, b.aim2);
    PlaySound(platform::kSoundFakeShot);
  }
  b.step += 1;
  if (b.step > 49) EndAttack(b);
}

// Attack 4: a random spray, on every other step.
void Boss2Spray(World& w, Enemy& e, Boss2Work& b) {
  Stop(e);
  b.parity = b.parity == 0 ? 1 : 0;
  if (b.parity != 1) return;
  const float a = RandomFraction(w) * 2.0f * kPi;
  const float s = RandomFraction(w) * 5.0f + 2.0f;
  FireBullet(w, e.x, e.y, static_cast<float>(s * std::cos(static_cast<double>(a))),
             static_cast<float>(s * std::sin(static_cast<double>(a))), s > 4.0f ? kBulletSmall2 : kBulletSmall);
  PlaySound(platform::kSoundShot2);
  b.step += 1;
  if (b.step > 120) EndAttack(b);
}

// Attacks 5 and 8: hops to random points, firing at the end of each hop.
void Boss2Hops(World& w, int slot, Boss2Work& b, bool rings) {
  Enemy& e = w.enemies[slot];
  if (DroppedOutOfPhase(b, rings ? e.hp < 400 : e.hp < 800)) return;
  Slow(e, 0.95f);
  const int n = b.step;
  if (n % 50 == 0) {
    const Point t = BossTarget(w, slot);
    b.target_x = t.x;
    b.target_y = t.y;
    Head(w.enemies[slot], t, 24.0f);
  }
  if (n % 50 == 49) {
    const Enemy& at = w.enemies[slot];
    PlaySound(platform::kSoundShot2);
    if (rings) {
      FireAimedFan(w, at.x, at.y, 16, kPi / 6.0f, 5.0f, kBulletBrake);
    } else if (n % 100 == 49) {
      FireAimedFan(w, at.x, at.y, 17, kPi / 6.0f, 5.0f, kBulletSmall);
      FireAimedFan(w, at.x, at.y, 17, kPi / 6.0f, 3.0f, kBulletSmall);
    } else {
      FireAimedFan(w, at.x, at.y, 16, kPi / 6.0f, 5.0f, kBulletSmall2);
      FireAimedFan(w, at.x, at.y, 16, kPi / 6.0f, 3.0f, kBulletSmall2);
    }
  }
  b.step += 1;
  if (b.step >= 200) EndAttack(b);
}

void Boss2Beams(World& w, Enemy& e, Boss2Work& b) {
  if (DroppedOutOfPhase(b, e.hp >= 800 || e.hp < 400)) return;
  Beams(w, e, b, b.aim6);
  if (b.step > 149) EndAttack(b);
}

// Attack 7: aimed six-way fans whose speed rises through each pulse.
void Boss2PulsingFans(World& w, Enemy& e, Boss2Work& b) {
  if (DroppedOutOfPhase(b, e.hp < 400)) return;
  Slow(e, 0.95f);
  const int n = b.step;
  if (n % 4 == 0 && n % 90 < 50) {
    const float speed = static_cast<float>(n % 90) / 60.0f * 8.0f + 3.0f;
    FireAimedFan(w, e.x, e.y, 6, kPi / 3.0f, speed, kBulletSmall2);
    PlaySound(platform::kSoundShot2);
  }
  b.step += 1;
  if (b.step > 269) EndAttack(b);
}

int CountType(const World& w, int type) {
  int n = 0;
  for (const Enemy& e : w.enemies) n += e.type == type ? 1 : 0;
  return n;
}

// Summons: once the timer has passed 600 steps while choosing. Returns true
// when the step is used up by it.
bool Boss2Summons(World& w, int slot, Boss2Work& b) {
  const int before = b.summon_timer;
  b.summon_timer += 1;
  if (before <= 600 || b.state != kStateChoose) return false;
  Enemy& e = w.enemies[slot];
  if (e.hp > 800) {
    b.summon_timer = 0;
    b.state = kStateChoose;
    return true;
  }
  if (b.step == 0) {
    // Counted once, so that a full table (where a spawn takes the last slot
    // again) can never keep the loop going.
    const int seconds = CountType(w, kEscortSecond);
    const int firsts = CountType(w, kEscortFirst);
    const float x = e.x;
    const float y = e.y;
    const bool low = e.hp < 400;
    if (low) {
      for (int i = seconds; i < 2; ++i) SpawnEnemy(w, x, y, 0.0f, 0.0f, kEscortSecond);
    }
    for (int i = firsts; i < 2; ++i) SpawnEnemy(w, x, y, 0.0f, 0.0f, kEscortFirst);
  }
  b.step += 1;
  if (b.step > 20) b.summon_timer = 0;
  return true;
}

void StepBoss2(World& w, int slot) {
  Enemy& e = w.enemies[slot];
  Boss2Work& b = w.boss2;
  if (e.hp < 1) {
    FreeEscorts(w);  // every step of the death sequence; escorts pay nothing
    return;
  }
  if (b.state == kStateEntry) {
    e.vx = (512.0f - e.x) / 40.0f;
    b.step += 1;
    e.age = 9000;
    if (b.step > 180) {
      b.state = kStateChoose;
      b.step = 0;
      e.dying = 0;
    }
    return;
  }
  e.age -= 1;
  if (e.age < 0) {  // time is up: it flees, and its escorts go with it once
    e.vx -= 0.1f;
    e.dying = 1;
    if (e.age == -1) FreeEscorts(w);
    return;
  }
  if (Boss2Summons(w, slot, b)) return;
  Enemy& boss = w.enemies[slot];
  const bool to_one = b.phase == 0 && boss.hp < 800;
  const bool to_two = !to_one && b.phase == 1 && boss.hp < 400;
  if (to_one || to_two) {
    b.phase = to_one ? 1 : 2;
    PlaySound(platform::kSoundFlash);
    StartFreezeFlash(w);
    b.summon_timer = 9999;  // the next step in choosing summons
  }
  switch (b.state) {
    case kStateChoose: ChooseAttack(w, b, 8.0f); break;
    case kStateRest: Boss2Rest(w, boss, b); break;
    case 1: Boss2SweepingFan(w, boss, b); break;
    case 2: Boss2FakeShot(w, boss, b); break;
    case 3: Relocate(w, slot, b, boss.hp >= 800 ? 24.0f : 20.0f); break;
    case 4: Boss2Spray(w, boss, b); break;
    case 5: Boss2Hops(w, slot, b, false); break;
    case 6: Boss2Beams(w, boss, b); break;
    case 7: Boss2PulsingFans(w, boss, b); break;
    case 8: Boss2Hops(w, slot, b, true); break;
    default: break;
  }
}

// The escorts: a hop away, a pause, one attack, and round again. The age is
// tested before it is counted up.

void StepEscortFirst(World& w, int slot) {
  Enemy& e = w.enemies[slot];
  const int a = e.age;
  if (a == 0) {
    const Point t = DrawTarget(w, slot, 128.0, 384.0, 256.0);
    Head(w.enemies[slot], t, 32.0f);
  } else if (a < 120) {
    Slow(e, 0.97f);
  } else if (a == 120) {
    Stop(e);
  } else if (a == 180) {
    FireAimedFan(w, e.x, e.y, 3, kPi / 64.0f, 6.0f, kBulletRound);
    FireAimedFan(w, e.x, e.y, 3, kPi / 64.0f, 4.0f, kBulletRound);
    PlaySound(platform::kSoundShot2);
    e.age = -1;
  }
  w.enemies[slot].age += 1;
}

void StepEscortSecond(World& w, int slot) {
  Enemy& e = w.enemies[slot];
  const int a = e.age;
  if (a == 0) {
    const Point t = BossTarget(w, slot);
    Head(w.enemies[slot], t, 32.0f);
  } else if (a < 120) {
    Slow(e, 0.97f);
  } else if (a == 120) {
    Stop(e);
  } else if (a == 150) {
    e.aim_angle = AimAngle(w, e.x, e.y);
    const Point m = Along(e, e.aim_angle, 32.0f);
    SpawnEffect(w, m.x, m.y, 0.0f, 0.0f, 128, 60, kEffectRing);
    SpawnEffect(w, m.x, m.y, 0.0f, 0.0f, 128, 60, kEffectRing);
    PlaySound(platform::kSoundBcharge);
  } else if (a > 150 && a < 195) {
    GatherParticle(w, Along(e, e.aim_angle, 32.0f), 8.0f, 4.0f);
  } else if (a == 210) {
    if (Rand(w) >= 3276) {
      FireLine(w, e.x, e.y, e.aim_angle, kBulletBeam);
      PlaySound(platform::kSoundBeam);
    } else {
      const Point muzzle = Along(e, e.aim_angle, 24.0f);
      FireFan(w, muzzle.x, muzzle.y, 1, 0.0f, 3.0f, kBulletRound2, e.aim_angle);
      PlaySound(platform::kSoundFakeShot);
    }
  } else if (a == 240) {
    e.age = -1;
  }
  w.enemies[slot].age += 1;
}

}  // namespace

void SetUpBoss(World& w, int slot) {
  Enemy& e = w.enemies[slot];
  if (!IsBossOrEscortType(e.type)) return;
  // Hit points, radius and score as the type table gives them.
  const EnemyFacts& facts = FactsOfEnemy(e.type);
  e.hp = facts.hp;
  e.radius = facts.radius;
  e.score = facts.score;
  switch (e.type) {
    case kBossFirst:
      e.x = 704.0f;
      e.y = 240.0f;
      e.dying = 1;
      w.boss1.state = kStateEntry;
      w.boss1.step = 0;
      w.boss1.last_attack = -1;
      w.boss1.rage = 0;
      break;
    case kBossSecond:
      e.x = -64.0f;
      e.y = 240.0f;
      e.dying = 1;
      w.boss2.state = kStateEntry;
      w.boss2.step = 0;
      w.boss2.last_attack = -1;
      w.boss2.phase = 0;
      break;
    case kEscortFirst:
      e.dying = 0;
      break;
    case kEscortSecond:
      e.dying = 0;
      break;
    default:
      break;
  }
}

void StepBoss(World& w, int slot) {
  switch (w.enemies[slot].type) {
    case kBossFirst: StepBoss1(w, slot); break;
    case kBossSecond: StepBoss2(w, slot); break;
    case kEscortFirst: StepEscortFirst(w, slot); break;
    case kEscortSecond: StepEscortSecond(w, slot); break;
    default: break;
  }
}

void StepBossDeath(World& w, int slot) {
  Enemy& e = w.enemies[slot];
  e.death_timer += 1;
  const int d = e.death_timer;
  if (d == 1) {
    const float drift = RandomFraction(w) * 2.0f * kPi;
    e.vx = static_cast<float>(6.0 * std::cos(static_cast<double>(drift)));
    e.vy = static_cast<float>(6.0 * std::sin(static_cast<double>(drift)));
    SpawnEffect(w, 0.0f, 0.0f, 0.0f, 0.0f, 0, 8, kEffectFlash);
    SpawnEffect(w, e.x + 8.0f * e.vx, e.y + 8.0f * e.vy, 0.0f, 0.0f, 320, 300, kEffectRing);
  } else if (d < 240) {
    // Implosion: a spark from farther out each step, reaching the boss as it expires.
    const float a1 = RandomFraction(w) * 2.0f * kPi;
    const float a2 = RandomFraction(w) * 2.0f * kPi;
    const float h = static_cast<float>(d / 2);
    const float t = RandomFraction(w) * h;
    const int life = static_cast<int>(RandomFraction(w) * 32.0f) + 24;
    const float s = h - t;
    const double sin2 = std::sin(static_cast<double>(a2));
    const float vx = static_cast<float>(sin2 * std::sin(static_cast<double>(a1)) * s / 5.0);
    const float vy = static_cast<float>(sin2 * std::cos(static_cast<double>(a1)) * s / 5.0);
    const float lf = static_cast<float>(life);
    SpawnEffect(w, e.x - lf * vx, e.y - lf * vy, vx, vy, static_cast<int>(t), life, kEffectSpark);
  } else if (d == 300) {
    SpawnEffect(w, e.x, e.y, 0.0f, 0.0f, 1024, 45, kEffectBlast);
    SpawnEffect(w, e.x, e.y, 0.0f, 0.0f, 480, 16, kEffectSpark);
    LongSparkBurst(w, e.x, e.y, 40, 256);
    LongSparkBurst(w, e.x, e.y, 20, 128);
    SpawnEffect(w, 0.0f, 0.0f, 0.0f, 0.0f, 0, 15, kEffectFlash);
    w.player.score += e.score;
    SpawnScorePopup(w, e.x, e.y, e.score);
    FreeEnemy(w, slot);
    PlaySound(platform::kSoundExplode3);
  }
  if (d == 240) {
    SpawnEffect(w, 0.0f, 0.0f, 0.0f, 0.0f, 0, 61, kEffectFade);
    PlaySound(platform::kSoundExplode2);
  }
  Slow(e, 0.9f);
}

}  // namespace world
