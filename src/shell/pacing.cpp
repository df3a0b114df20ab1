#include "shell/pacing.h"

#include <cmath>

namespace shell {

void StartPacing(FrameClock& clock, uint32_t now) {
  clock.frame_base = now;
  clock.frame_count = 0;
}

uint32_t DueReading(const FrameClock& clock, double due_ms) {
  // elapsed is a whole number of milliseconds: it reaches due_ms when it
  // reaches due_ms rounded up.
  return clock.frame_base + static_cast<uint32_t>(std::ceil(due_ms));
}

namespace {

// A pass of mode 1 or 2 whose frame is due at `due` ms after the base.
void WaitForDue(const FrameClock& clock, double due, const PacingHooks& hooks) {
  if (hooks.wait_until) hooks.wait_until(DueReading(clock, due));
}

}  // namespace

void RunPacedPass(FrameClock& clock, int32_t pacing_mode, const PacingHooks& hooks) {
  // Unsigned difference: a wrap of the timer between base and now still
  // gives the small true difference.
  const double elapsed = static_cast<double>(static_cast<uint32_t>(hooks.now() - clock.frame_base));
  const double n = clock.frame_count;
  const double t = kFramePeriod;

  if (pacing_mode == 2) {
    if (elapsed < (n + 2) * t) {
      WaitForDue(clock, (n + 2) * t, hooks);
      return;
    }
    if (elapsed < (n + 4) * t) hooks.draw();
    clock.frame_count += 2;
    hooks.update();
    hooks.update();
  } else {
    if (elapsed < (n + 1) * t) {
      if (pacing_mode == 0) {
        const int64_t w = static_cast<int64_t>((n + 1) * t - elapsed);  // toward zero
        hooks.sleep(w >= 5 ? static_cast<uint32_t>(w - 5) : 0);
      } else {
        WaitForDue(clock, (n + 1) * t, hooks);
      }
      return;
    }
    if (elapsed < (n + 2) * t) hooks.draw();
    clock.frame_count += 1;
    hooks.update();
  }

  if (clock.frame_count > kRebaseFrameCount) StartPacing(clock, hooks.now());
}

}  // namespace shell
