// Placeholder until frame read-back lands.
#include "render/screenshot.h"

namespace render {
bool SaveFramePng(const char*) { return false; }
}  // namespace render
