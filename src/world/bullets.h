#pragma once
#include <array>
#include <cstdint>

#include "world/world.h"

// Every projectile, the player's shots and the enemies' bullets alike, in one
// table of 256 slots. A spawn never fails: with slots 0 to 254 taken, the
// newest bullet replaces slot 255.
// Angles in radians, 0 to the right and a quarter turn downwards.

namespace world {

enum BulletType : int32_t {
  kBulletNone = 0,     // a free slot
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

enum class BulletMotion : uint8_t {
  kStraight,
  kHoming,  // steers toward its target enemy
  kBrake,   // the turn toward the player
  kBeam,    // drifts, and leaves the table after 45 processed frames
};

// What a bullet type is. Only the listed types are ever spawned; any other
// type number reads as a straight enemy bullet of radius 6.
struct BulletFacts {
  int32_t type;
  int32_t radius;       // half the side of the square hit box
  bool player_shot;     // hits enemies; never grazes, hits or is knocked away
  bool beam;            // grazes on every contact and is not used up by a hit or a knock
  BulletMotion motion;
};

constexpr std::array<BulletFacts, 9> kBulletTypeRows = {{
    {.type = kBulletShot, .radius = 4, .player_shot = true, .beam = false, .motion = BulletMotion::kStraight},
    {.type = kBulletHoming, .radius = 6, .player_shot = true, .beam = false, .motion = BulletMotion::kHoming},
    {.type = kBulletRound, .radius = 6, .player_shot = false, .beam = false, .motion = BulletMotion::kStraight},
    {.type = kBulletRound2, .radius = 6, .player_shot = false, .beam = false, .motion = BulletMotion::kStraight},
    {.type = kBulletBrake, .radius = 6, .player_shot = false, .beam = false, .motion = BulletMotion::kBrake},
    {.type = kBulletSmall, .radius = 4, .player_shot = false, .beam = false, .motion = BulletMotion::kStraight},
    {.type = kBulletSmall2, .radius = 4, .player_shot = false, .beam = false, .motion = BulletMotion::kStraight},
    {.type = kBulletBeamWide, .radius = 24, .player_shot = false, .beam = true, .motion = BulletMotion::kBeam},
    {.type = kBulletBeam, .radius = 12, .player_shot = false, .beam = true, .motion = BulletMotion::kBeam},
}};

constexpr int kBulletTypeCount = 100;  // type numbers 0 to 99
constexpr BulletFacts kOtherBullet{.type = 0, .radius = 6, .player_shot = false, .beam = false, .motion = BulletMotion::kStraight};

// The rows above spread over every type number, for lookup by type.
constexpr std::array<BulletFacts, kBulletTypeCount> kBulletFacts = [] {
  std::array<BulletFacts, kBulletTypeCount> table{};
  for (BulletFacts& f : table) f = kOtherBullet;
  for (const BulletFacts& row : kBulletTypeRows) table[static_cast<size_t>(row.type)] = row;
  return table;
}();

constexpr const BulletFacts& FactsOfBullet(int type) {
  return type >= 0 && type < kBulletTypeCount ? kBulletFacts[static_cast<size_t>(type)] : kOtherBullet;
}
inline bool IsPlayerShot(int type) { return FactsOfBullet(type).player_shot; }
inline bool IsBeamSegment(int type) { return FactsOfBullet(type).beam; }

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
