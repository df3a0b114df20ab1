#pragma once
#include "world/world.h"

// Every projectile, the player's shots and the enemies' bullets alike, in one
// table of 256 slots. A spawn never fails: with slots 0 to 254 taken, the
// newest bullet replaces slot 255.
// Angles in radians, 0 to the right and a quarter turn downwards.

namespace world {

enum BulletType : int32_t {
  kBulletShot = 1,     // the player's straight shot
  kBulletHoming = 2,   // the charged attack's homing shot
  kBulletRound = 3,    // enemy bullets 3, 4, 10, 11 fly straight
  kBulletRound2 = 4,
  kBulletBrake = 6,    // brakes, turns toward the player at frame 90, speeds up
  kBulletSmall = 10,
  kBulletSmall2 = 11,
  kBulletBeamWide = 98,  // beam segments, live 45 processed frames
  kBulletBeam = 99,
};

inline bool IsPlayerShot(int type) { return type == kBulletShot || type == kBulletHoming; }
inline bool IsBeamSegment(int type) { return type == kBulletBeamWide || type == kBulletBeam; }

void ClearBullets(World& w);
void SpawnBullet(World& w, float x, float y, float vx, float vy, int type, int damage);
void FireBullet(World& w, float x, float y, float vx, float vy, int type);
void SpawnHomingShot(World& w, float x, float y, float angle);
// n bullets spread around the base angle; an odd fan has one on the base angle.
void FireFan(World& w, float x, float y, int n, float spread, float speed, int type, float base);
// Angle from (x, y) to the player; straight down from the player's own spot.
float AimAngle(const World& w, float x, float y);
void FireAimedFan(World& w, float x, float y, int n, float spread, float speed, int type);
// Beam segments every 32 pixels from (x, y) to beyond the screen edge.
void FireLine(World& w, float x, float y, float angle, int type);
// Draws enemy slots at random until one is in use and not dying.
void PickRandomTarget(World& w, Bullet& b);
void RemoveBullet(World& w, int slot);
// Every enemy bullet becomes a small spark burst and leaves the table.
void ClearEnemyBullets(World& w);
void UpdateBullets(World& w);

}  // namespace world
