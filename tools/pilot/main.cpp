// krv-pilot: the scripted player's figures for stage scripts.
//   krv-pilot STAGE FILE [SEEDS]
// plays FILE as stage STAGE with each style and each seed (clock values 0,
// 37, 74, ...) and prints how long each survives and what it loses, the
// reactive player's deaths by section and clears out of the seeds, and
// whether anything reaches the start point under the chapter banner.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "pilot.h"
#include "platform/backend.h"

// Reads the whole script once, then replays it from the start for every run, so no run inherits
// state from another. A missing argument or unreadable file exits with 2. Deaths, failed clears
// and banner clashes are reported only in the text, and the exit code stays 0.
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
  // A count of 0, or text that is not a number, gives 0 seeds: the style loops then play nothing,
  // but the banner check still runs.
  const int seeds = argc > 3 ? std::atoi(argv[3]) : 1;
  platform::UseBackend(platform::Backend::Headless);
  const char* names[] = {"reactive", "still", "weave"};
  // s picks the printed name and is also cast to pilot::Style, so names must keep the order of
  // that enum.
  for (int s = 0; s < 3; ++s) {
    int sections[3] = {0, 0, 0}, cleared = 0, closest_beams = -1;
    for (int seed = 0; seed < seeds; ++seed) {
      // The limit of 30000 frames is 500 s at 60 frames a second. The temporary string from
      // text.str() outlives the call, which matters because PlayStage only views it.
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
      // With no boss, the frame count stands in for the boss's frame, so no death falls in the
      // last section. With a boss at frame 3000, the sections are 0 to 2999, an empty middle, and
      // 3000 onwards.
      const int boss = f.boss_frame < 0 ? f.frames : f.boss_frame;
      sections[0] += f.DeathsBetween(0, std::min(pilot::kFirstMinute, boss));
      sections[1] += f.DeathsBetween(std::min(pilot::kFirstMinute, boss), boss);
      sections[2] += f.DeathsBetween(boss, -1);
      cleared += f.ClearedWith(2);
      // Keeps the smallest gap over the seeds; -1 means no gap was measured and must not win as
      // the minimum.
      if (f.closest_beam_rows >= 0 && (closest_beams < 0 || f.closest_beam_rows < closest_beams))
        closest_beams = f.closest_beam_rows;
      if (s == 0 && seed == 0) {
        std::printf("reactive seed   0: enemy bullets in the field on average, minute by minute before the boss:");
        for (size_t m = 0; m < f.bullets_by_minute.size(); ++m) {
          // The last minute is usually cut short by the boss, so its sum is divided by the frames
          // it really had: a boss at frame 9000 gives 3600, 3600 and 1800.
          const int frames = std::min(pilot::kFirstMinute, (f.boss_frame < 0 ? f.frames : f.boss_frame) - static_cast<int>(m) * pilot::kFirstMinute);
          std::printf(" %.1f", frames > 0 ? static_cast<double>(f.bullets_by_minute[m]) / frames : 0.0);
        }
        std::printf("\n");
      }
      if (s > 0) break;  // the blind styles do not depend much on the seed
    }
    if (s == 0)
      std::printf("reactive: cleared with 2 spare lives in %d of %d seeds; deaths: %d in the first minute, %d in the middle,"
                  " %d at the boss; closest two beams before the boss %d px apart\n",
                  cleared, seeds, sections[0], sections[1], sections[2], closest_beams);
  }
  int banner_clashes = 0;
  std::string first_clash;
  for (uint32_t clock = 0; clock < 256; ++clock)
    for (bool fire : {false, true}) {
      const std::string threat = pilot::BannerWindowThreat(text.str(), stage, clock, fire);
      if (threat.empty()) continue;
      // The count is tested before it goes up, so only the first clash is described.
      if (banner_clashes++ == 0) first_clash = "clock " + std::to_string(clock) + (fire ? " firing" : " still") + ", " + threat;
    }
  std::printf("under the banner: %s%s\n", banner_clashes == 0 ? "nothing reaches the start point" : "reached in ",
              banner_clashes == 0 ? "" : (std::to_string(banner_clashes) + " of 512 starts, first " + first_clash).c_str());
  return 0;
}
