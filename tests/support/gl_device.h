#pragma once
// The real OpenGL device for tests and benchmarks that only need one or
// none (a machine without a usable context skips them): the cause of a
// failure goes to standard error.
#include <cstdio>
#include <memory>

#include "render/device.h"

namespace krv_test {

inline std::unique_ptr<render::Device> GlDeviceOrNone() {
  std::unique_ptr<render::Device> device;
  if (const platform::Status made = render::CreateGlDevice(device); !made.Ok())
    std::fprintf(stderr, "no OpenGL device: %s\n", made.Why().c_str());
  return device;
}

}  // namespace krv_test
