// krv-pilot: the scripted player's figures for stage scripts.
//   krv-pilot STAGE FILE [SEEDS]
// plays FILE as stage STAGE with each style and each seed (0..SEEDS-1, the
// play's clock value) and prints how long each survives and what it loses.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "pilot.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: krv-pilot STAGE FILE [SEEDS]\n");
    return 2;
  }
  const int stage = std::atoi(argv[1]);
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "krv-pilot: cannot read %s\n", argv[2]);
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  const int seeds = argc > 3 ? std::atoi(argv[3]) : 1;
  platform::UseBackend(platform::Backend::Headless);
  const char* names[] = {"reactive", "still", "weave"};
  for (int s = 0; s < 3; ++s) {
    for (int seed = 0; seed < seeds; ++seed) {
      const pilot::Figures f = pilot::PlayStage(text.str(), stage, static_cast<pilot::Style>(s), 30000,
                                                static_cast<uint32_t>(seed * 37));
      std::printf("%-8s seed %3d: %s at %6.1f s (%s with 2 spare lives), %2zu deaths, game over (3 lives) at %6.1f s, first death %6.1f s,"
                  " first enemy bullet %5.1f s (aimed %5.1f s), empty %4.1f s of the first minute, boss %6.1f s, first minute at most %d enemies / %d bullets\n",
                  names[s], seed * 37, f.cleared ? "cleared" : "stopped", f.frames / 60.0, f.ClearedWith(2) ? "clear" : "game over", f.deaths.size(),
                  f.GameOverFrame(2) / 60.0, f.deaths.empty() ? -1.0 : f.deaths[0] / 60.0,
                  f.first_enemy_bullet / 60.0, f.first_aimed_bullet / 60.0, f.empty_frames_first_minute / 60.0, f.boss_frame / 60.0, f.most_enemies_first_minute,
                  f.most_bullets_first_minute);
      if (std::getenv("KRV_PILOT_CAUSES") != nullptr)
        for (size_t d = 0; d < f.deaths.size() && d < 12; ++d)
          std::printf("    death at %6.1f s: %s\n", f.deaths[d] / 60.0, f.causes[d].c_str());
      if (s > 0) break;  // the blind styles do not depend much on the seed
    }
  }
  return 0;
}
