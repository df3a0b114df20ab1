#pragma once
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
