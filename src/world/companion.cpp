/*
 * Moves the companion on by one frame: throw or catch on the button, then speed cap,
 * second-controller steering, flight or carrying, screen edges and the worn-out face. The order
 * matters, since the later steps work on the velocity and position the earlier ones left. The
 * cooldown and idle counters run on processed frames only, while motion goes on in every frame,
 * scaled by the time factor. A throw restarts the bounce count and the chain that the collision
 * pass reads; a catch leaves both alone.
 */
#include "world/companion.h"

#include <cmath>

#include "platform/sound.h"
#include "world/player.h"

namespace world {
namespace {

constexpr int kCooldown = 15;
constexpr float kThrowSpeed = 12.0f;
constexpr float kGravity = 0.035f;
constexpr int kIdleLimit = 300;
constexpr int kFaceThrown = 2;
constexpr int kFaceSpent = 3;

bool IsThrowHeld(const World& w) {
  return w.play.two_controllers ? IsHeld(w, kButtonThrow, 1) : IsHeld(w, kButtonThrow, 0);
}

void Throw(World& w) {
  Companion& c = w.companion;
  Player& p = w.player;
  c.held = false;
  if (w.play.two_controllers) {
    double dx = IsLeft(w, 1) ? -1.0 : IsRight(w, 1) ? 1.0 : 0.0;
    double dy = IsUp(w, 1) ? -1.0 : IsDown(w, 1) ? 1.0 : 0.0;
    // With no direction held the throw goes right, which also keeps len above zero. A diagonal is
    // normalised to about 8.5 per axis, so the speed stays 12.
    if (dx == 0.0 && dy == 0.0) dx = 1.0;
    const double len = std::sqrt(dx * dx + dy * dy);
    c.vx = static_cast<float>(dx / len * kThrowSpeed);
    c.vy = static_cast<float>(dy / len * kThrowSpeed);
  } else if (p.steer_x == 0.0f && p.steer_y == 0.0f) {
    c.vx = kThrowSpeed;
    c.vy = 0.0f;
  } else {
    // A steer of 5 on an axis gives the full 12, a steer of 2.5 gives 6.
    c.vx = p.steer_x / 5.0f * kThrowSpeed;
    c.vy = p.steer_y / 5.0f * kThrowSpeed;
  }
  // Recoil against the throw, with a small random bias right and down.
  const float r1 = RandomFraction(w);
  const float r2 = RandomFraction(w);
  p.push_x -= (c.vx / 1.3f - 2.0f) + r1;
  p.push_y -= (c.vy / 1.3f - 2.0f) + r2;
  c.cooldown = kCooldown;
  c.face = kFaceThrown;
  c.bounces = 0;
  c.chain = 1;
  c.idle = 0;
  PlaySound(platform::kSoundJump);
}

bool IsAtCatchSpot(const World& w) {
  const Companion& c = w.companion;
  const Player& p = w.player;
  const float reach = static_cast<float>(p.hit_radius + c.radius);
  // Truncating each difference before a strict test is the same as testing
  // the float difference against the integer reach.
  return std::fabs(p.x + 20.0f - c.x) < reach && std::fabs(p.y - c.y) < reach;
}

void Catch(World& w) {
  Companion& c = w.companion;
  Player& p = w.player;
  p.push_x = c.vx / 1.3f;
  p.push_y = c.vy / 1.3f;
  c.held = true;
  c.cooldown = kCooldown;
  // The factor 1.99 keeps the cast at 0 or 1 even for a draw of 1, so a catch can't pick
  // kFaceThrown.
  c.face = static_cast<int>(RandomFraction(w) * 1.99f);
  c.spin = 0.0f;
  PlaySound(platform::kSoundJump);
}

void Bounce(Companion& c) {
  c.bounces += 1;
  if (c.bounces < 4) PlaySound(platform::kSoundJump);
}

}  // namespace

void ResetCompanion(World& w) {
  Companion& c = w.companion;
  c.x = w.player.x;
  c.y = w.player.y;
  c.vx = c.vy = 0.0f;
  c.radius = 24;
  c.held = true;
  c.cooldown = kCooldown;
  c.face = 0;
  c.bounces = 0;
  c.spin = 0.0f;
}

void UpdateCompanion(World& w) {
  Companion& c = w.companion;
  const Player& p = w.player;
  const float tf = TimeFactor(w);
  const bool processed = !IsSkippedFrame(w);
  const bool throw_held = IsThrowHeld(w);

  // A throw needs the button down and a catch needs it up, so the two can't share a frame. Both
  // also wait for the cooldown that either one sets.
  if (throw_held && IsPlayerActive(w) && c.held && c.cooldown <= 0) Throw(w);
  if (!throw_held && !c.held && IsAtCatchSpot(w) && c.cooldown <= 0) Catch(w);
  if (c.cooldown > 0 && processed) c.cooldown -= 1;

  const float speed_sq = c.vx * c.vx + c.vy * c.vy;
  if (speed_sq > 400.0f) {
    const double len = std::sqrt(static_cast<double>(speed_sq));
    c.vx = static_cast<float>(c.vx / len * 20.0);
    c.vy = static_cast<float>(c.vy / len * 20.0);
  }

  if (w.play.two_controllers) {
    if (IsLeft(w, 1)) c.vx += -0.1f * tf;
    if (IsRight(w, 1)) c.vx += 0.1f * tf;
    if (IsUp(w, 1)) c.vy += -0.1f * tf;
    if (IsDown(w, 1)) c.vy += 0.1f * tf;
    if (processed) {
      // Counts on while the companion is held too; Throw sets it back to 0. The 301st processed
      // frame forces the bounce.
      c.idle += 1;
      if (c.idle > kIdleLimit) {
        c.idle = 0;
        c.bounces += 1;  // a forced bounce makes no sound
      }
    }
  }

  if (c.held) {
    c.x = p.x + 40.0f;
    c.y = p.y;
  } else {
    c.x += c.vx * tf;
    c.y += c.vy * tf;
    c.vy += kGravity * tf;
    // The squared length in float, its root in double.
    const float s = static_cast<float>(std::sqrt(static_cast<double>(c.vx * c.vx + c.vy * c.vy)) / 30.0);
    if (c.vx >= 0.0f) {
      c.spin += s * tf;
    } else {
      c.spin -= s * tf;
    }
  }

  if (c.vx * c.vx < 0.01f) c.vx = 0.0f;

  const float r = static_cast<float>(c.radius);
  // Setting the centre exactly on the limit ends the overlap, so the strict tests count this
  // contact again only if the companion moves outwards once more.
  if (c.x > kScreenWidth - r) {
    c.vx *= -0.7f;
    c.x = kScreenWidth - r;
    Bounce(c);
  } else if (c.x < r) {
    c.vx *= -0.7f;
    c.x = r;
    Bounce(c);
  }
  if (c.y > kScreenHeight - r) {
    c.vy *= -0.7f;
    c.vx *= 0.97f;
    c.y = kScreenHeight - r;
    Bounce(c);
  } else if (c.y < r) {
    c.vy *= -0.7f;
    c.y = r;
    Bounce(c);
  }

  if (c.bounces >= 4) {
    c.bounces = 4;
    if (!c.held) c.face = kFaceSpent;
  }
}

}  // namespace world
