#include "world/effects.h"

#include <cmath>

#include "platform/sound.h"

namespace world {
namespace {

int AllocateEffect(World& w) { return FindFreeSlot(w.effects, EffectSlotMap(w)); }

// Random lives fill 24 to 56 frames; the long sparks three times that.
constexpr int kRandomLifeBase = 24;
constexpr float kRandomLifeSpan = 32.0f;

// The shared part of both spark bursts: speed, direction in the screen plane,
// and a second angle that shortens the flight as if seen on a sphere.
struct Spark {
  float vx, vy;
  int size;
};

Spark DrawSpark(World& w, int spread) {
  const float speed = RandomFraction(w) * static_cast<float>(spread) + 8.0f;
  const float theta = RandomFraction(w) * 2.0f * kPi;
  const float phi = RandomFraction(w) * 2.0f * kPi;
  Spark s;
  s.vx = static_cast<float>(std::sin(static_cast<double>(phi)) * std::cos(static_cast<double>(theta)) * speed / 8.0);
  s.vy = static_cast<float>(std::sin(static_cast<double>(phi)) * std::sin(static_cast<double>(theta)) * speed / 8.0);
  s.size = spread + 12 - static_cast<int>(speed);
  return s;
}

}  // namespace

void ClearEffects(World& w) {
  for (Effect& e : w.effects) e.type = 0;
  if (w.slots.live) BuildSlotMap(w.slots.effects, w.effects);
}

void SpawnEffect(World& w, float x, float y, float vx, float vy, int size, int life, int type) {
  const int slot = AllocateEffect(w);
  Effect& e = w.effects[slot];
  e.x = x;
  e.y = y;
  e.vx = vx;
  e.vy = vy;
  e.size = size;
  e.life = life;
  e.type = type;
  if (FactsOfEffect(type).random_life && life == 0) {
    e.life = static_cast<int>(RandomFraction(w) * kRandomLifeSpan) + kRandomLifeBase;
  }
  e.initial_life = e.life;
  NoteSlot(EffectSlotMap(w), slot, e);
}

void RemoveEffect(World& w, int slot) {
  if (slot < 0 || slot >= kEffectSlots) return;
  w.effects[slot].type = 0;
  NoteSlot(EffectSlotMap(w), slot, w.effects[slot]);
}

namespace {

// With every slot before the last one taken, a burst's sparks all land in
// the last slot, each overwriting the one before: only the last spark's
// values stay. The others still draw their random numbers, in the same
// order, but skip the trigonometry.
bool IsOverwrittenAtOnce(World& w, int index, int count) {
  return index + 1 < count && AllocateEffect(w) == kEffectSlots - 1;
}

}  // namespace

void SparkBurst(World& w, float x, float y, int count, int spread, int type) {
  const bool random_life = FactsOfEffect(type).random_life;
  for (int i = 0; i < count; ++i) {
    if (IsOverwrittenAtOnce(w, i, count)) {
      for (int k = 0; k < (random_life ? 4 : 3); ++k) (void)Rand(w);
      continue;
    }
    const Spark s = DrawSpark(w, spread);
    SpawnEffect(w, x, y, s.vx, s.vy, s.size, 0, type);
  }
}

void LongSparkBurst(World& w, float x, float y, int count, int spread) {
  for (int i = 0; i < count; ++i) {
    if (IsOverwrittenAtOnce(w, i, count)) {
      for (int k = 0; k < 4; ++k) (void)Rand(w);  // three for the spark, one for its life
      continue;
    }
    const Spark s = DrawSpark(w, spread);
    const int life = static_cast<int>(RandomFraction(w) * kRandomLifeSpan + static_cast<float>(kRandomLifeBase)) * 3;
    SpawnEffect(w, x, y, s.vx, s.vy, s.size, life, kEffectSpark);
  }
}

void SpawnScorePopup(World& w, float x, float y, int value) {
  // 32768 here, not 32767: the angle stays below 90 degrees.
  const float t = RandomFraction32768(w) * kPi / 3.0f + kPi / 6.0f;
  SpawnEffect(w, x, y, static_cast<float>(2.0 * std::cos(static_cast<double>(t))),
              static_cast<float>(-2.0 * std::sin(static_cast<double>(t))), value * 10, 90,
              kEffectScorePopup);
}

void UpdateEffects(World& w) {
  const float tf = TimeFactor(w);
  const bool skipped = IsSkippedFrame(w);
  for (int i = 0; i < kEffectSlots; ++i) {
    Effect& e = w.effects[i];
    if (e.type == 0) continue;
    e.x += e.vx * tf;
    e.y += e.vy * tf;
    if (skipped) continue;
    const EffectFacts& facts = FactsOfEffect(e.type);
    switch (facts.life_rule) {
      case EffectLife::kCountDown:
        e.life -= 1;
        if (e.life <= 0) RemoveEffect(w, i);  // a ring given life 0 must not live forever
        break;
      case EffectLife::kCountUp:
        e.life += 1;
        if (facts.caution_sound && (e.life == 1 || e.life == 60 || e.life == 120 || e.life == 180 || e.life == 240)) {
          PlaySound(platform::kSoundCaution);
        }
        if (e.life > facts.up_limit) RemoveEffect(w, i);
        break;
      case EffectLife::kNone:
        break;
    }
  }
}

}  // namespace world
