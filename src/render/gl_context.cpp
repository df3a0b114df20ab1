// The GL context and the choice of device kind.
#include <cstdlib>
#include <cstring>

#include "platform/gl_attributes.h"
#include "platform/window.h"
#include "render/gl_device.h"

namespace render {
namespace {

// In falling preference: 3.3 core on a GPU's visual, 3.3 core on any
// visual, and any context that offers 3.3, which accepts whatever the
// system has, the software renderer included.
constexpr platform::GlRequest kKinds[] = {
    {},
    {.accelerated = -1},
    {.major = 0, .minor = 0, .core = false, .accelerated = -1},
};
static_assert(kKinds[0] == platform::GlRequest{}, "the main window is made for the first kind");

int g_failing_kinds = 0;
GlPresent g_present = GlPresent::kAuto;

// Mesa's software rasterisers name themselves so; a GPU driver never does.
bool IsSoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (name == nullptr) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, soft) != nullptr) return true;
  return false;
}

bool WantsCopyPresent() {
  GlPresent how = g_present;
  if (how == GlPresent::kAuto) {
    const char* asked = std::getenv("KRV_PRESENT");
    if (asked != nullptr && std::strcmp(asked, "gl") == 0) how = GlPresent::kGl;
    else if (asked != nullptr && std::strcmp(asked, "copy") == 0) how = GlPresent::kCopy;
  }
  if (how == GlPresent::kAuto) return IsSoftwareRenderer();
  return how == GlPresent::kCopy;
}

}  // namespace

void ChooseGlPresent(GlPresent how) { g_present = how; }

void FailNextGlDeviceKinds(int count) { g_failing_kinds = count > 0 ? count : 0; }

namespace {

// The first of the kinds that can be made, or nullptr with SDL's error
// naming why the last one could not.
std::unique_ptr<Device> MakeGlDevice() {
  // The game's window is the platform's; without one (the tests, the
  // headless runner) the device makes a hidden one of its own.
  const bool own = platform::NativeWindow() == nullptr;
  if (own && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  for (const platform::GlRequest& kind : kKinds) {
    // The attributes go before the window: the main window is made anew
    // when this kind needs another surface than it was made for.
    SDL_Window* window = nullptr;
    if (own) {
      platform::SetGlAttributes(kind);
      window = SDL_CreateWindow("Project-KRV", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                kBackBufferWidth, kBackBufferHeight,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    } else if (platform::PrepareMainWindowGl(kind).Ok()) {
      window = static_cast<SDL_Window*>(platform::NativeWindow());
    }
    if (!window) continue;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context && epoxy_gl_version() >= 33) {
      // Vertical sync where the display allows it, on every refresh rate: a
      // driver queues the swap and returns, so the loop keeps its own pace
      // and each refresh shows the next picture in line. The display model
      // (shell/display_model.h, bench/display_pacing.cpp) shows it keeps
      // every picture at 59.94, 60 and 120 Hz and gives 75 and 144 Hz their
      // even cadence, where no wait loses pictures at 59.94 Hz (and tears).
      SDL_GL_SetSwapInterval(1);
      auto device = std::make_unique<GlDevice>(window, own, context);
      bool ok = device->Init();
      if (g_failing_kinds > 0) {
        --g_failing_kinds;
        ok = false;
      }
      if (ok) {
        if (WantsCopyPresent()) device->UseCopyPresent();
        return device;
      }
      // The device's destructor frees the context, and the window and the
      // video start when they were its own; the next kind starts afresh.
      device.reset();
      SDL_SetError("the OpenGL device could not be set up on this context");  // the failure's cause
      if (own && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
      continue;
    }
    if (context) {
      const int version = epoxy_gl_version();
      SDL_GL_DeleteContext(context);
      SDL_SetError("the OpenGL context offers version %d.%d; 3.3 is needed", version / 10, version % 10);
    }
    if (own) SDL_DestroyWindow(window);
  }
  if (own) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return nullptr;
}

}  // namespace

platform::Status CreateGlDevice(std::unique_ptr<Device>& device) {
  SDL_ClearError();  // a cause left by an earlier step is not this one's
  device = MakeGlDevice();
  if (device != nullptr) return {};
  const char* error = SDL_GetError();
  return platform::Status::Fail(error != nullptr && error[0] != '\0' ? error : "no OpenGL device could be made");
}

}  // namespace render
