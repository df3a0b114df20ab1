// Placeholder until the world lands.
#include "world/dump.h"

namespace world {
void AppendWorldJson(std::string&, bool) {}
uint64_t HashWorld() { return 0; }
}  // namespace world
