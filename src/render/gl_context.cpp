// The GL context and the choice of device kind.
#include <cstdlib>
#include <cstring>

#include "platform/window.h"
#include "render/gl_device.h"

namespace render {
namespace {

struct ContextRequest {
  int accelerated;  // 1: required, -1: don't care
  bool core_33;     // false: any context, accepted when it offers 3.3
};

// In falling preference; the last accepts whatever the system has, the
// software renderer included.
constexpr ContextRequest kContextRequests[] = {
    {.accelerated = 1, .core_33 = true},
    {.accelerated = -1, .core_33 = true},
    {.accelerated = -1, .core_33 = false},
};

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

void SetAttributes(const ContextRequest& r) {
  SDL_GL_ResetAttributes();
  if (r.core_33) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  }
  if (r.accelerated >= 0) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, r.accelerated);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

void ChooseGlPresent(GlPresent how) { g_present = how; }

void FailNextGlDeviceKinds(int count) { g_failing_kinds = count > 0 ? count : 0; }

std::unique_ptr<Device> CreateGlDevice() {
  auto* window = static_cast<SDL_Window*>(platform::NativeWindow());
  bool own = window == nullptr;
  if (own && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  for (const ContextRequest& request : kContextRequests) {
    SetAttributes(request);
    if (own) {
      window = SDL_CreateWindow("Project-KRV", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                kBackBufferWidth, kBackBufferHeight,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (!window) continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context && epoxy_gl_version() >= 33) {
      SDL_GL_SetSwapInterval(1);  // vertical sync where the display allows it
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
      if (own && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
      continue;
    }
    if (context) SDL_GL_DeleteContext(context);
    if (own) SDL_DestroyWindow(window);
  }
  if (own) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return nullptr;
}

}  // namespace render
