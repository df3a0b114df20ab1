#pragma once
#include <cstdint>
#include <functional>

// The main loop's frame pacing: one logic update per FramePeriod on average,
// measured with the millisecond timer. Drawing comes before updating and is
// the part left out when the loop falls behind; updates are never skipped.
//
// Pacing modes (the PacingMode option):
//   0  one update per period, sleeping until 5 ms before the next is due;
//   2  updates in pairs, at most one draw per two periods;
//   any other value (1 normally)  one update per period.
// In modes 1 and 2 a pass that finds its frame not yet due returns for the
// next pass at once; with a wait hook it first waits for a window event, at
// most until the timer shows the reading at which the frame falls due, so
// the loop neither spins through the period nor wakes with nothing to do.
// Either way the same frames are drawn and the same updates run at the same
// clock readings.
// Every 300 frames the base is taken afresh, forgiving any lag or lead.

namespace shell {

constexpr double kFramePeriod = 16.66;  // ms per logic frame; exactly this, not 1000/60
constexpr int32_t kRebaseFrameCount = 299;  // re-base once FrameCount is above this

struct FrameClock {
  uint32_t frame_base = 0;  // timer value frames are counted from
  int32_t frame_count = 0;  // logic frames since frame_base
};

// What a pass needs from the outside: the timer, the sleep, the wait, and
// the two actions of a frame.
struct PacingHooks {
  std::function<uint32_t()> now;
  std::function<void(uint32_t)> sleep;
  std::function<void()> draw;
  std::function<void()> update;
  // Waits until `now` would return the given reading, returning earlier when
  // a window event arrives (the event is left for the loop). Empty: passes
  // that are not due return at once (busy waiting).
  std::function<void(uint32_t)> wait_until;
};

// The first timer reading at which a frame `due_ms` after the base is due:
// the pass then finds elapsed >= due_ms.
uint32_t DueReading(const FrameClock& clock, double due_ms);

// Sets the base to `now` and the count to 0, as the loop does on entry.
void StartPacing(FrameClock& clock, uint32_t now);

// One pass of the main loop when no window event waits: either returns at
// once (not yet due; mode 0 sleeps first), or draws (unless behind) and runs
// the update(s) of one step.
void RunPacedPass(FrameClock& clock, int32_t pacing_mode, const PacingHooks& hooks);

}  // namespace shell
