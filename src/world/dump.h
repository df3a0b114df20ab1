#pragma once
#include <cstdint>
#include <string>

// The world's part of a krv-sim dump line and the whole-world hash.

namespace world {

// Appends the world's fields as JSON members (no surrounding braces). With
// brief, tables are given as counts by type instead of slot lists.
void AppendWorldJson(std::string& out, bool brief);

// A hash of the whole world, equal for equal worlds.
uint64_t HashWorld();

}  // namespace world
