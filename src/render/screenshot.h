#pragma once

// Saves the last presented 640 by 480 frame of the current device as a PNG.
// False when the device cannot read its frame back (the recording device) or
// the file cannot be written.

namespace render {

bool SaveFramePng(const char* path);

}  // namespace render
