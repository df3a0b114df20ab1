// Placeholder until the OpenGL device lands.
#include "render/device.h"

namespace render {
std::unique_ptr<Device> CreateGlDevice() { return nullptr; }
}  // namespace render
