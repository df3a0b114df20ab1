#pragma once
#include <cstdint>
#include <functional>

// The main loop's frame pacing: one logic update per FramePeriod on average,
// measured with the millisecond timer. Drawing comes before updating and is
// the part left out when the loop falls behind; updates are never skipped.
//
// Pacing modes (the PacingMode option):
//   0  one update per period, sleeping until 5 ms before the next is due;
//   2  updates in pairs, at most one draw per two periods, busy waiting;
//   any other value (1 normally)  one update per period, busy waiting.
// Every 300 frames the base is taken afresh, forgiving any lag or lead.

namespace shell {

constexpr double kFramePeriod = 16.66;  // ms per logic frame; exactly this, not 1000/60
constexpr int32_t kRebaseFrameCount = 299;  // re-base once FrameCount is above this

struct FrameClock {
  uint32_t frame_base = 0;  // timer value frames are counted from
  int32_t frame_count = 0;  // logic frames since frame_base
};

// What a pass needs from the outside: the timer, the sleep, and the two
// actions of a frame.
struct PacingHooks {
  std::function<uint32_t()> now;
  std::function<void(uint32_t)> sleep;
  std::function<void()> draw;
  std::function<void()> update;
};

// Sets the base to `now` and the count to 0, as the loop does on entry.
void StartPacing(FrameClock& clock, uint32_t now);

// One pass of the main loop when no window event waits: either returns at
// once (not yet due; mode 0 sleeps first), or draws (unless behind) and runs
// the update(s) of one step.
void RunPacedPass(FrameClock& clock, int32_t pacing_mode, const PacingHooks& hooks);

}  // namespace shell
