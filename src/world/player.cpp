/*
 * Moves the craft through one frame in a fixed order: timers and rewards first, then steering and
 * push, then firing, charge and slow motion. Everything is kept in the world's player record, so
 * the helpers pass results on through its counters. In slow motion, continuous quantities advance
 * by a fifth each frame while counted steps run on one frame in five, which keeps both at the same
 * pace. Death goes through the same respawn that starts a play.
 */
#include "world/player.h"

#include <cmath>

#include "platform/sound.h"
#include "world/bullets.h"
#include "world/companion.h"
#include "world/effects.h"
#include "world/play.h"

namespace world {
namespace {

constexpr int kInvulnAfterRespawn = 180;
constexpr int kInvulnAtPlayStart = 120;
// IsPlayerActive in the header spells out the same 120, so the two must change together. A
// respawn's 180 freezes the craft for 59 updates; the play start's 120 does not freeze it at all.
constexpr int kFrozenAbove = 120;
constexpr float kSteerSpeed = 5.0f;
constexpr int kBurstLength = 30;
constexpr int kChargedAttackSteps = 64;  // the attack ends once the counter passes this

// Twin shots from the two muzzles at shot timer 2, 6 and 10.
struct BurstPair {
  int timer;
  float vx, vy;
  int damage;
};
constexpr std::array<BurstPair, 3> kBurst{{
    {.timer = 2, .vx = 12.0f, .vy = 0.0f, .damage = 2},
    {.timer = 6, .vx = 11.5f, .vy = 1.2f, .damage = 1},
    {.timer = 10, .vx = 11.0f, .vy = 2.4f, .damage = 1},
}};

// Timer and shots stop together on skipped frames, otherwise a pair would fire again while the
// timer stood on its value.
void StepBurst(World& w) {
  if (IsSkippedFrame(w)) return;
  Player& p = w.player;
  for (const BurstPair& pair : kBurst) {
    if (p.shot_timer != pair.timer) continue;
    SpawnBullet(w, p.x + 8.0f, p.y - 8.0f, pair.vx, -pair.vy, kBulletShot, pair.damage);
    SpawnBullet(w, p.x + 8.0f, p.y + 8.0f, pair.vx, pair.vy, kBulletShot, pair.damage);
    PlaySound(platform::kSoundShot);
  }
  p.shot_timer += 1;
  if (p.shot_timer > kBurstLength) p.shot_timer = kBurstLength;
}

// Seven pairs of homing shots backwards, opening by 15 degrees each time.
void StepChargedAttack(World& w) {
  if (IsSkippedFrame(w)) return;
  Player& p = w.player;
  // The counter passes 1, 11, 21 up to 61, so k runs from 1 to 7 and the pairs leave at 15 to 105
  // degrees either side of straight back.
  if (p.charged_shots % 10 == 1) {
    const int k = p.charged_shots / 10 + 1;
    const float a = static_cast<float>(k) * 0.26179934f;
    SpawnHomingShot(w, p.x - 16.0f, p.y, kPi + a);
    SpawnHomingShot(w, p.x - 16.0f, p.y, kPi - a);
  }
  p.charged_shots += 1;
}

// The limits are the true 0.2 and 0.04, so the work is done in double: with
// float limits a push of exactly 0.2f (what 0.4f decays to) is neither above
// 0.2f nor squared at most 0.04f, and the craft would drift for ever.
float DecayPush(float v) {
  if (v > 0.2) {
    v = static_cast<float>(v - 0.2);
  } else if (v < -0.2) {
    v = static_cast<float>(v + 0.2);
  }
  // Whatever is left within 0.2 of zero is dropped: a push of 0.5 goes to 0.3, then to 0.1, which
  // becomes 0 in the same call.
  if (static_cast<double>(v) * v <= 0.04) v = 0.0f;
  return v;
}

void UpdateCharge(World& w) {
  Player& p = w.player;
  const float tf = TimeFactor(w);
  const bool shooting = IsHeld(w, kButtonShot);
  // Three tests in order, each on the state the one before left: on the
  // frame a full charge turns into the attack, the attack's first step runs
  // too, so its 65 steps count from that frame.
  if (shooting && p.charge > 0.0f && !p.charged) {
    if (p.charge > 127.0f) {
      p.charged = true;
      p.charge = 128.0f;
      PlaySound(platform::kSoundPassive);
    } else {
      p.charge -= 0.2f * tf;
    }
  }
  if (!shooting && !p.charged) {
    p.charge += 0.4f * tf;
    if (p.charge > 128.0f) {
      p.charge = 128.0f;
      // The flag limits the sound to the frame the charge fills, since a full charge exceeds 128
      // and is clamped again on every later frame.
      if (!p.charge_full) PlaySound(platform::kSoundCharge2);
      p.charge_full = true;
    } else {
      p.charge_full = false;
    }
  }
  if (p.charged) {
    // At full speed the 65 steps take 130 from a charge of 128, so it ends near -2 and must be
    // rebuilt with the button released.
    p.charge -= 2.0f * tf;
    StepChargedAttack(w);
    if (p.charged_shots > kChargedAttackSteps) {
      p.charged = false;
      p.charged_shots = 0;
    }
  }
}

void UpdateSlowMotion(World& w) {
  Player& p = w.player;
  // The first controller needs a fresh press, so holding the button on an empty gauge does not
  // restart slow motion; the second controller's held button asks again every frame.
  const bool wants = IsPressed(w, kButtonSlow) || (w.play.two_controllers && IsHeld(w, kButtonSlow, 1));
  if (wants && p.gauge > 0.0f) {
    SetSlowMotion(w, true);
    p.slow_release = 0;
  } else if (!IsHeld(w, kButtonSlow)) {
    p.slow_release += 1;
    // Slow motion outlasts the release by 15 frames and ends on the 16th.
    if (p.slow_release > 15) SetSlowMotion(w, false);
  }
  if (IsSlowMotion(w)) {
    p.gauge -= 0.4f;  // every frame, skipped or not
    if (!IsSkippedFrame(w) && p.score > 0) p.score -= 1;
    if (p.gauge <= 0.0f) SetSlowMotion(w, false);
  }
}

}  // namespace

void ResetPlayerForPlay(World& w, int start_lives) {
  Player& p = w.player;
  p.hit_radius = 8;
  p.graze_radius = 40;
  p.lives = start_lives;
  p.score = 0;
  p.extend_index = 0;
  RespawnPlayer(w);
  // Must follow the respawn, which sets the longer timer.
  p.invuln = kInvulnAtPlayStart;
}

void RespawnPlayer(World& w) {
  Player& p = w.player;
  p.x = 120.0f;
  p.y = 240.0f;
  p.steer_x = p.steer_y = 0.0f;
  p.push_x = p.push_y = 0.0f;
  p.invuln = kInvulnAfterRespawn;
  p.charge = 0.0f;
  p.charged = false;
  p.gauge = 64.0f;
  p.hit_count = 0;
  p.chain_level = 0;
  p.bank = 0.0f;
  p.shot_timer = 0;
  p.charged_shots = 0;
  ResetCompanion(w);
}

void UpdatePlayer(World& w) {
  Player& p = w.player;
  if (p.invuln > 0) p.invuln -= 1;
  if (p.invuln > kFrozenAbove) return;

  // The index never goes back during a play, so a score that slow motion drains below a threshold
  // cannot earn the same life twice.
  if (p.extend_index < static_cast<int>(kExtendScores.size()) && p.score > kExtendScores[p.extend_index]) {
    p.extend_index += 1;
    p.lives += 1;
    PlaySound(platform::kSoundExtend);
  }

  // Six hits give level 1 and 1 point, 12 give level 2 and 2 points, 54 give level 9 and 256. At
  // 60 the level is held at 9 and the count drops to 54, so every further six hits pay 256 again.
  if (p.hit_count / 6 > p.chain_level) {
    p.chain_level += 1;
    if (p.chain_level > 9) {
      p.chain_level = 9;
      p.hit_count -= 6;
    }
    const int bonus = 1 << (p.chain_level - 1);
    p.score += bonus;
    SpawnScorePopup(w, p.x, p.y, bonus);
  }

  if (p.gauge >= 128.0f) {
    p.gauge = 128.0f;
    if (!p.gauge_full) PlaySound(platform::kSoundCharge1);
    p.gauge_full = true;
  } else {
    p.gauge_full = false;
  }

  float sx = 0.0f, sy = 0.0f;
  if (IsLeft(w)) sx = -1.0f;
  if (IsRight(w)) sx = 1.0f;
  if (IsUp(w)) sy = -1.0f;
  if (IsDown(w)) sy = 1.0f;
  p.bank = p.bank * 0.7f + (sx + sy) / 20.0f;
  if (sx != 0.0f || sy != 0.0f) {
    // A diagonal is scaled to about 3.54 per axis, keeping the speed at 5.
    const double len = std::sqrt(static_cast<double>(sx * sx + sy * sy));
    sx = static_cast<float>(sx / len * kSteerSpeed);
    sy = static_cast<float>(sy / len * kSteerSpeed);
  }
  p.steer_x = sx;
  p.steer_y = sy;
  const float tf = TimeFactor(w);
  p.x += p.steer_x * tf;
  p.y += p.steer_y * tf;

  if (!IsSkippedFrame(w)) {
    p.push_x = DecayPush(p.push_x);
    p.push_y = DecayPush(p.push_y);
  }
  p.x += p.push_x * tf;
  p.y += p.push_y * tf;

  if (p.x < kPlayerArea.left) p.x = kPlayerArea.left;
  if (p.x > kPlayerArea.right) p.x = kPlayerArea.right;
  if (p.y < kPlayerArea.top) p.y = kPlayerArea.top;
  if (p.y > kPlayerArea.bottom) p.y = kPlayerArea.bottom;

  // Stepping before starting means a new burst first advances on the next frame. The reset comes
  // last, so a held button starts a burst every 30 frames at full speed.
  if (p.shot_timer > 0) StepBurst(w);
  if (IsHeld(w, kButtonShot) && p.shot_timer == 0) p.shot_timer = 1;
  if (p.shot_timer >= kBurstLength) p.shot_timer = 0;

  UpdateCharge(w);
  UpdateSlowMotion(w);
}

void KillPlayer(World& w) {
  Player& p = w.player;
  if (p.invuln > 0) return;
  // The effects need the place of death, so they come before the respawn moves the craft.
  SparkBurst(w, p.x, p.y, 20, 128, kEffectSpark);
  SpawnEffect(w, p.x, p.y, 0.0f, 0.0f, 384, 32, kEffectBlast);
  // Lives count the spares: starting with 2, the third death ends the play. The respawn's timer
  // makes further hits in the same frame return early.
  if (p.lives == 0) SetGameOver(w);
  p.lives -= 1;
  PlaySound(platform::kSoundExplode3);
  RespawnPlayer(w);
}

}  // namespace world
