/*
 * Plays a main loop's pacing against a simulated screen and gathers figures on how long pictures
 * stayed up. RunPacingModel hands RunPacedPass hooks that, instead of really sleeping, drawing or
 * updating, move the virtual time `now` forward by the model's costs. Display catches up lazily:
 * refreshes run only when a present or the final Finish asks for them, so each present first
 * settles those already past with the older picture.
 */
#include "shell/display_model.h"

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

// The display: refreshes at k * period; which picture each one shows.
class Display {
 public:
  explicit Display(const DisplayModel& m) : m_(m), period_(1000.0 / m.hz) {}

  double now = 0;

  // Goes through 64 bits so that a reading past 2^32 ms wraps; converting such a double straight
  // to uint32_t is undefined.
  uint32_t Timer() const { return static_cast<uint32_t>(static_cast<uint64_t>(std::floor(now))); }

  // Refreshes up to and including `t` take the picture on hand (the next
  // one in the queue first).
  void RunRefreshesUntil(double t) {
    // Each time is worked out from the refresh's number, not by adding periods, so rounding errors
    // don't build up.
    while (double(next_refresh_) * period_ <= t) {
      if (queued_ >= 0) {
        Replace(queued_);
        queued_ = -1;
      }
      Show(double(next_refresh_) * period_);
      ++next_refresh_;
    }
  }

  void Present(int64_t picture) {
    if (m_.wait == PresentWait::kQueued) {
      RunRefreshesUntil(now);
      if (queued_ >= 0) {
        // Waits for the refresh that takes the waiting picture.
        now = double(next_refresh_) * period_;
        RunRefreshesUntil(now);
      }
      queued_ = picture;
    } else if (m_.wait == PresentWait::kVerticalSync) {
      // Shown from the next refresh on; the present returns then.
      RunRefreshesUntil(now);
      // At 60 Hz, a present at 20 ms finds refresh 1 (16.67) already run, so it returns at refresh
      // 2, 33.33 ms.
      const double refresh = double(next_refresh_) * period_;
      now = refresh;
      Replace(picture);
      RunRefreshesUntil(now);
    } else {
      RunRefreshesUntil(now);
      Replace(picture);
    }
  }

  void Finish(PacingFigures& f) {
    RunRefreshesUntil(now);
    // Replace counts the waiting picture as presented and files the old one's refreshes; the new
    // count of 0 then keeps the next line from filing anything.
    if (queued_ >= 0) Replace(queued_);  // never reached the screen
    if (current_ >= 0 && current_shown_ > 0) Held(f_held_, current_shown_);
    f.refreshes = refreshes_;
    f.pictures_presented = presented_;
    f.pictures_never_shown = never_shown_;
    std::copy(std::begin(f_held_), std::end(f_held_), std::begin(f.held));
    if (!intervals_.empty()) {
      double sum = 0, sq = 0;
      for (double v : intervals_) sum += v, sq += v * v;
      const double n = double(intervals_.size());
      f.interval_mean_ms = sum / n;
      // Rounding can take the variance of equal intervals just below zero, which would make the
      // root NaN.
      f.interval_sd_ms = std::sqrt(std::max(0.0, sq / n - f.interval_mean_ms * f.interval_mean_ms));
      f.interval_min_ms = *std::min_element(intervals_.begin(), intervals_.end());
      f.interval_max_ms = *std::max_element(intervals_.begin(), intervals_.end());
    }
  }

 private:
  // Callers pass at least 1, so held[0] stays 0.
  static void Held(int64_t (&held)[5], int64_t refreshes) { ++held[std::min<int64_t>(refreshes, 4)]; }

  void Replace(int64_t picture) {
    ++presented_;
    if (current_ >= 0) {
      if (current_shown_ == 0) ++never_shown_;
      else Held(f_held_, current_shown_);
    }
    current_ = picture;
    current_shown_ = 0;
  }

  void Show(double t) {
    ++refreshes_;
    if (current_ < 0) return;
    // Only a picture's first refresh gives an interval; repeats just lengthen its stay.
    if (current_shown_ == 0) {
      if (last_first_shown_ >= 0) intervals_.push_back(t - last_first_shown_);
      last_first_shown_ = t;
    }
    ++current_shown_;
  }

  const DisplayModel& m_;
  double period_;
  int64_t next_refresh_ = 1;
  int64_t refreshes_ = 0, presented_ = 0, never_shown_ = 0;
  int64_t current_ = -1, current_shown_ = 0;
  int64_t queued_ = -1;
  double last_first_shown_ = -1;
  int64_t f_held_[5] = {0, 0, 0, 0, 0};
  std::vector<double> intervals_;
};

}  // namespace

PacingFigures RunPacingModel(const DisplayModel& model, int32_t pacing_mode, double seconds) {
  Display display(model);
  PacingFigures figures;
  int64_t updates = 0, drawn_state = -1;
  PacingHooks hooks;
  hooks.now = [&] { return display.Timer(); };
  hooks.sleep = [&](uint32_t ms) { display.now += double(ms) + model.oversleep_ms; };
  hooks.wait_until = [&](uint32_t reading) {
    const double until = double(reading) + model.oversleep_ms;
    display.now = std::max(display.now, until);
  };
  // With state 5 drawn last and 7 updates done, 7 - 5 - 1 = 1 state is counted; redrawing the same
  // state gives -1, held at 0.
  hooks.draw = [&] {
    display.now += model.draw_ms;
    // The states the loop left undrawn since the last picture.
    if (drawn_state >= 0) figures.states_not_drawn += std::max<int64_t>(0, updates - drawn_state - 1);
    drawn_state = updates;
    display.Present(updates);
  };
  hooks.update = [&] {
    display.now += model.update_ms;
    ++updates;
  };
  FrameClock clock;
  StartPacing(clock, hooks.now());
  const double end = seconds * 1000.0;
  while (display.now < end) {
    const int64_t before = updates;
    RunPacedPass(clock, pacing_mode, hooks);
    // Keeps time moving when a pass did no update, so the loop reaches `end`.
    if (updates == before) display.now += model.pass_ms;
  }
  // Must precede the mode 2 correction, which reads pictures_presented.
  display.Finish(figures);
  // In pairs (mode 2) one state between two pictures goes undrawn by design.
  if (pacing_mode == 2)
    figures.states_not_drawn -= std::min(figures.states_not_drawn, std::max<int64_t>(0, figures.pictures_presented - 1));
  // The time really reached, which can overshoot the request.
  figures.seconds = display.now / 1000.0;
  figures.updates = updates;
  return figures;
}


}  // namespace shell
