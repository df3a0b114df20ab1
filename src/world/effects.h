#pragma once
#include <array>
#include <cstdint>

#include "world/world.h"

// Effects: sparks, rings, blasts, flashes, score popups and the script's
// banners. They are shown but touch nothing. 256 slots; a spawn never fails
// (a full table gives its last slot to the newest effect).

namespace world {

enum EffectType : int32_t {
  kEffectSpark = 1,
  kEffectGrazeSpark = 2,
  kEffectParticle = 3,
  kEffectRing = 4,
  kEffectBlast = 5,
  kEffectFade = 6,
  kEffectFlash = 7,
  kEffectCautionMarker = 8,
  kEffectBossCaution = 9,
  kEffectChapter = 10,
  kEffectScorePopup = 11,
};

enum class EffectLife : uint8_t {
  kNone,       // not an effect type: moves and stays
  kCountDown,  // life -1 per processed frame, removed at 0
  kCountUp,    // life +1 per processed frame, removed once above up_limit
};

struct EffectFacts {
  EffectLife life_rule;
  bool random_life;   // a given life of 0 becomes 24 to 56 at random
  int32_t up_limit;   // counting up: removed once the life is above this
  bool caution_sound; // the caution sound at life 1, 60, 120, 180 and 240
};

constexpr int kEffectTypeCount = 12;  // type numbers 0 to 11
constexpr EffectFacts kNoEffect{.life_rule = EffectLife::kNone, .random_life = false, .up_limit = 0, .caution_sound = false};
constexpr EffectFacts kFadingEffect{.life_rule = EffectLife::kCountDown, .random_life = true, .up_limit = 0, .caution_sound = false};
constexpr EffectFacts kTimedEffect{.life_rule = EffectLife::kCountDown, .random_life = false, .up_limit = 0, .caution_sound = false};

constexpr std::array<EffectFacts, kEffectTypeCount> kEffectFacts = {{
    kNoEffect,
    kFadingEffect,  // spark
    kFadingEffect,  // graze spark
    kFadingEffect,  // gathering particle, beam spark
    kTimedEffect,   // ring
    kTimedEffect,   // blast
    kFadingEffect,  // screen fade
    kFadingEffect,  // screen flash
    {.life_rule = EffectLife::kCountUp, .random_life = false, .up_limit = 60, .caution_sound = false},   // caution marker
    {.life_rule = EffectLife::kCountUp, .random_life = false, .up_limit = 240, .caution_sound = true},   // boss caution
    {.life_rule = EffectLife::kCountUp, .random_life = false, .up_limit = 240, .caution_sound = false},  // chapter banner
    kTimedEffect,   // score popup, from 90
}};

constexpr const EffectFacts& FactsOfEffect(int type) {
  return type >= 0 && type < kEffectTypeCount ? kEffectFacts[static_cast<size_t>(type)] : kNoEffect;
}

void ClearEffects(World& w);
// Types 1, 2, 3, 6 and 7 given life 0 get a random life of 24 to 56 frames.
void SpawnEffect(World& w, float x, float y, float vx, float vy, int size, int life, int type);
void RemoveEffect(World& w, int slot);
// count sparks of the given type flying out at random; three draws per spark.
void SparkBurst(World& w, float x, float y, int count, int spread, int type);
// As SparkBurst with type 1, plus a fourth draw per spark for a long life.
void LongSparkBurst(World& w, float x, float y, int count, int spread);
// A number rising for 90 frames, showing value x 10 (the score display's scale).
void SpawnScorePopup(World& w, float x, float y, int value);
void UpdateEffects(World& w);

}  // namespace world
