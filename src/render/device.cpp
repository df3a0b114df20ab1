#include "render/device.h"

namespace render {
namespace {
std::unique_ptr<Device> g_device;
}

Device* GetDevice() { return g_device.get(); }
void SetDevice(std::unique_ptr<Device> device) { g_device = std::move(device); }
void ReleaseDevice() { g_device.reset(); }

}  // namespace render
