/*
 * Looks up a script's enemy name by a case-sensitive linear search of the facts table, giving
 * kEnemyNone without a match.
 */
#include "world/enemy_types.h"

#include <cstring>

namespace world {

int EnemyTypeByName(const char* name) {
  if (name == nullptr) return kEnemyNone;
  for (int type = 1; type < kEnemyTypeCount; ++type) {
    const char* known = kEnemyFacts[static_cast<size_t>(type)].script_name;
    if (known != nullptr && std::strcmp(known, name) == 0) return type;
  }
  return kEnemyNone;
}

}  // namespace world
