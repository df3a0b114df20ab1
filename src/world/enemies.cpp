#include "world/enemies.h"

namespace world {

void ClearEnemies(World& w) {
  for (Enemy& e : w.enemies) {
    e.type = 0;
    e.dying = 0;
  }
}

int SpawnEnemy(World& w, float x, float y, float vx, float vy, int type) {
  int slot = kEnemySlots - 1;
  for (int i = 0; i < kEnemySlots; ++i) {
    if (w.enemies[i].type == 0) {
      slot = i;
      break;
    }
  }
  Enemy& e = w.enemies[slot];
  e = Enemy{};
  e.x = x;
  e.y = y;
  e.vx = vx;
  e.vy = vy;
  e.type = type;
  return slot;
}

void FreeEnemy(World& w, int slot) {
  if (slot >= 0 && slot < kEnemySlots) w.enemies[slot].type = 0;
}

bool IsBoss(const World& w, int slot) {
  if (slot < 0 || slot >= kEnemySlots) return false;
  const int type = w.enemies[slot].type;
  return type == kBossFirst || type == kBossSecond;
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

void UpdateEnemies(World&) {}

}  // namespace world
