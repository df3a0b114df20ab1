#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "world/fields.h"
#include "world/world.h"

// The world's part of a krv-sim dump line, the whole-world hash and the
// hash bytes of its parts.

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

// One hash byte per top-level part of the world (fields.h's parts), so that
// a difference between two worlds can be named by its part.
using WorldPartHashes = std::array<uint8_t, kWorldParts>;
WorldPartHashes HashWorldParts(const World& w);

}  // namespace world
