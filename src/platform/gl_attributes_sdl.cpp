// SDL's GL attributes for a window and its context.
#include <SDL.h>

#include <string>

#include "platform/gl_attributes.h"
#include "platform/steps.h"

namespace platform {
namespace {
int g_forced_samples = 0;
}  // namespace

void SetGlAttributes(const GlRequest& request) {
  // Clears what an earlier request set. A request with version 0 or accelerated -1 sets nothing
  // for those attributes, so without the reset a fallback after 3.3 core would still ask for 3.3
  // core.
  SDL_GL_ResetAttributes();
  if (request.major > 0) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
    if (request.core) SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  }
  if (request.accelerated >= 0) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, request.accelerated);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // Both attributes follow the forced count: 0 asks for no multisample buffer, 4 for one buffer of
  // 4 samples.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, g_forced_samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, g_forced_samples);
  if (IsWatchingSteps()) {
    // The default request is noted as "3.3 core, gpu".
    std::string kind = request.major > 0 ? std::to_string(request.major) + "." + std::to_string(request.minor) +
                                               (request.core ? " core" : "")
                                         : "any version";
    kind += request.accelerated == 1 ? ", gpu" : ", any visual";
    NoteStep("gl attributes", kind.c_str());
  }
}

// A negative count is stored as 0, so it also ends the forcing.
void ForceGlSamplesForTests(int samples) { g_forced_samples = samples > 0 ? samples : 0; }

}  // namespace platform
