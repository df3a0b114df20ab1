#pragma once

// What a GL window's surface and context are asked for. SDL reads the
// surface's attributes (the visual, double buffering, depth, stencil and
// multisample buffers) when it makes a window and the context's (version,
// profile) when it makes a context, so they are set before the window
// exists; a window made before them can refuse the context asked for later.
// The render layer names the kinds it tries, in falling preference; the first
// is the default below, the one the main window is made for.

namespace platform {

struct GlRequest {
  int major = 3, minor = 3;  // the context's version; 0, 0: whatever the system gives
  bool core = true;          // the core profile (with a version)
  int accelerated = 1;       // 1: a GPU's visual required; -1: any visual
  constexpr bool operator==(const GlRequest&) const = default;
};

// Whether a window made for `a` has the surface `b` asks for, so that a
// context of `b` can be made on it without making the window anew.
constexpr bool SameSurface(const GlRequest& a, const GlRequest& b) { return a.accelerated == b.accelerated; }

// Sets SDL's GL attributes for `request`: double buffered, and no depth,
// stencil or multisample buffers (the game draws into a target of its own
// and only presents it on the window). Noted as the step "gl attributes".
void SetGlAttributes(const GlRequest& request);

// For tests: every window made from now on asks for `samples` samples per
// pixel whatever the request says, as a driver that forces antialiasing does
// (0 ends it).
void ForceGlSamplesForTests(int samples);

}  // namespace platform
