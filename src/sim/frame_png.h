#pragma once
#include <cstdint>
#include <vector>

#include "platform/status.h"

// The pictures krv-sim and the tests save: the last presented frame of the
// current device, written as a PNG (8-bit RGB) through libpng.

namespace sim {

// Saves the last presented 640 by 480 frame of the current device as a PNG.
// Fails when the device cannot read its frame back (the recording device) or
// the file cannot be written.
platform::Status SaveFramePng(const char* path);

// Writes 8-bit RGB rows (top first) as a PNG; fails when the file cannot be
// written or the sizes do not match.
platform::Status WritePng(const char* path, const std::vector<uint8_t>& rgb, int width, int height);

}  // namespace sim
