#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A scripted player for trying stages: it plays a stage script through the
// real world and script interpreter, frame by frame, with no drawing. It looks
// at the same records krv-sim's dump shows (the craft, the enemy bullets, the
// enemies, with their positions and velocities) and answers with the keys a
// player would hold.

namespace pilot {

enum class Style {
  kReactive,  // holds fire; steers away from whatever would touch the craft in the next frames
  kStill,     // holds fire and never moves
  kWeave,     // holds fire; a fixed up-and-down weave, blind to the field
};

struct Figures {
  int frames = 0;                 // frames played (to the clear, or the limit)
  bool cleared = false;           // the stage's CLEAR ran
  std::vector<int> deaths;        // the frame of each life lost
  std::vector<std::string> causes;  // for each death, what was nearest the craft
  int first_enemy_bullet = -1;    // the first frame with an enemy bullet in the field
  int boss_frame = -1;            // the first frame with a boss in the field
  int most_enemies_first_minute = 0;
  int most_bullets_first_minute = 0;
  int empty_frames_first_minute = 0;  // frames with no enemy and no enemy bullet in the field
  int first_aimed_bullet = -1;    // the first frame with a round (aimed) enemy bullet
  std::vector<int> extends;       // for each death, the extra lives earned by then
  // The smallest distance between the rows of two enemy beams in the field at
  // once before the boss comes (-1 when there were never two).
  int closest_beam_rows = -1;
  uint32_t enemy_kinds = 0;  // bit t set when an enemy of type t (1 to 31) came into the field
  // Enemy bullets in the field summed over the frames before the boss, by
  // minute: how the stage builds towards its boss.
  std::vector<long> bullets_by_minute;
  // Lives lost in [from, to) (to < 0: to the end).
  int DeathsBetween(int from, int to) const {
    int n = 0;
    for (int d : deaths) n += d >= from && (to < 0 || d < to);
    return n;
  }
  // True when the play would have reached the clear starting with `lives`
  // spare lives (the option's value), extra lives earned by score included.
  bool ClearedWith(int lives) const {
    if (!cleared) return false;
    for (size_t d = 0; d < deaths.size(); ++d)
      if (static_cast<int>(d) + 1 > lives + extends[d]) return false;
    return true;
  }
  // The frame on which the play would have ended with `lives` spare lives
  // (the lives+1-th death), -1 when it would not have.
  int GameOverFrame(int lives) const {
    return static_cast<int>(deaths.size()) > lives ? deaths[static_cast<size_t>(lives)] : -1;
  }
};

constexpr int kFirstMinute = 60 * 60;

// Plays `script` as stage `stage` (1 to 3) with the play's generator seeded
// from `clock`, for at most max_frames frames. The craft has lives enough
// never to reach game over, so the figures cover the whole stage; each death
// is counted. Headless: call platform::UseBackend(Headless) first.
Figures PlayStage(std::string_view script, int stage, Style style, int max_frames, uint32_t clock = 0);

// The chapter banner crosses the craft's start point a little after the
// start's invulnerability: from 1.9 s (frame 114) until the banner's picture
// has passed the craft's column (banner age 175), nothing may reach a craft
// held at the start point (120, 240), nor come within 40 pixels above or
// below it. Plays the first frames of `script` with the craft held there
// (firing or not) and returns what first broke that, or "" when nothing did.
constexpr int kBannerWindowFirst = 114;
constexpr int kBannerWindowLast = 175;
constexpr int kBannerLane = 40;
std::string BannerWindowThreat(std::string_view script, int stage, uint32_t clock, bool fire);

}  // namespace pilot
