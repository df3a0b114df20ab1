// How logic frames reach the screen on displays of common rates, through the
// main loop's real pacing against a modelled display (shell/display_model.h):
// for each rate, each pacing mode and each way of presenting, over three
// minutes of play, the pictures shown for one, two, three or more refreshes,
// those presented but never shown, the states left undrawn, the logic rate,
// and the spread of the intervals at which new pictures reach the screen.
//
//   krv-bench-display_pacing [SECONDS] [DRAW_MS]
#include <cstdio>
#include <cstdlib>

#include "shell/display_model.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 180.0;
  const double draw_ms = argc > 2 ? std::atof(argv[2]) : 2.0;
  std::printf("%.0f s of play per row, %.1f ms to draw a frame; queue: vertical sync with a queue of two "
              "(the game's present), block: a queue of one, none: no wait\n",
              seconds, draw_ms);
  std::printf("%7s %4s %-5s %9s %8s %8s %8s %8s %6s %6s %9s %7s %7s %7s %7s\n", "display", "mode", "wait",
              "updates/s", "pictures", "held 1", "held 2", "held 3", "4+", "never", "undrawn", "mean", "sd",
              "min", "max");
  for (double hz : {59.94, 60.0, 75.0, 120.0, 144.0}) {
    for (int mode : {1, 0, 2}) {
      for (shell::PresentWait wait :
           {shell::PresentWait::kQueued, shell::PresentWait::kVerticalSync, shell::PresentWait::kNone}) {
        shell::DisplayModel model;
        model.hz = hz;
        model.wait = wait;
        model.draw_ms = draw_ms;
        const shell::PacingFigures f = shell::RunPacingModel(model, mode, seconds);
        std::printf("%7.2f %4d %-5s %9.3f %8lld %8lld %8lld %8lld %6lld %6lld %9lld %7.2f %7.2f %7.2f %7.2f\n", hz,
                    mode, wait == shell::PresentWait::kQueued ? "queue" : wait == shell::PresentWait::kVerticalSync ? "block" : "none", f.UpdatesPerSecond(),
                    static_cast<long long>(f.pictures_presented), static_cast<long long>(f.held[1]),
                    static_cast<long long>(f.held[2]), static_cast<long long>(f.held[3]),
                    static_cast<long long>(f.held[4]), static_cast<long long>(f.pictures_never_shown),
                    static_cast<long long>(f.states_not_drawn), f.interval_mean_ms, f.interval_sd_ms,
                    f.interval_min_ms, f.interval_max_ms);
      }
    }
  }
  return 0;
}
