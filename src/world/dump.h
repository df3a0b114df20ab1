#pragma once
#include <cstdint>
#include <string>

#include "world/world.h"

// The world's part of a krv-sim dump line and the whole-world hash.

namespace world {

// Appends the world's fields as JSON members (no surrounding braces), each
// with a leading comma. With brief, tables are given as counts by type
// instead of slot lists.
void AppendWorldJson(const World& w, std::string& out, bool brief);

// Every field of every record and of every slot of every table, free slots
// included, named as the game's design tables name them; floats in the
// shortest form that reads back to the same bits.
void AppendWorldJsonFull(const World& w, std::string& out);

// A hash of the whole world, equal for equal worlds (field by field, so
// padding bytes never count).
uint64_t HashWorld(const World& w);

}  // namespace world
