#include "shell/pacing.h"

namespace shell {

void StartPacing(FrameClock& clock, uint32_t now) {
  clock.frame_base = now;
  clock.frame_count = 0;
}

uint32_t WaitBeforeDue(double left_ms) {
  const int64_t w = static_cast<int64_t>(left_ms);  // toward zero
  return w >= 2 ? static_cast<uint32_t>(w - 1) : 0;
}

namespace {

// A pass of mode 1 or 2 whose frame is due at `due` ms after the base.
void WaitForDue(double due, double elapsed, const PacingHooks& hooks) {
  if (!hooks.wait) return;
  const uint32_t ms = WaitBeforeDue(due - elapsed);
  if (ms > 0) hooks.wait(ms);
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
      WaitForDue((n + 2) * t, elapsed, hooks);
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
        WaitForDue((n + 1) * t, elapsed, hooks);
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
