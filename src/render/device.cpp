/*
 * Owns the process's one graphics device and numbers texture makers.
 */
#include "render/device.h"

#include <atomic>

#include "platform/steps.h"

namespace render {
namespace {
std::unique_ptr<Device> g_device;
std::atomic<uint64_t> g_makers{0};
}  // namespace

// Increments before returning, so the first number is 1 and 0 stays for untagged textures.
uint64_t NewTextureMaker() { return ++g_makers; }

Device* GetDevice() { return g_device.get(); }
void SetDevice(std::unique_ptr<Device> device) {
  g_device = std::move(device);
  if (g_device) platform::NoteStep("device");
}

void ReleaseDevice() {
  // Must precede the reset, which leaves g_device null.
  if (g_device) platform::NoteStep("device released");
  g_device.reset();
}

}  // namespace render
