#pragma once
#include <memory>

#include "render/device.h"

// The recording device for tests and the headless runner: keeps every call
// with its arguments so a test can check what a frame drew.

namespace render {

std::unique_ptr<Device> CreateRecordingDevice();

}  // namespace render
