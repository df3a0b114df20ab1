/*
 * Plays a stage script in the real world code with a simulated player and measures what happens.
 * On each frame PlayStage asks Decide for the keys, steps the world with them, then compares the
 * world with values saved before the step to find deaths and script progress. The reactive style
 * turns the field into a list of threats, projects nine possible moves against it and takes the
 * best score. BannerWindowThreat steps the same kind of world with fixed keys and stops at the
 * first thing that comes too close. Both feed the script through TextScript, which only views the
 * caller's text.
 */
#include "pilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "script/interpreter.h"
#include "script/loader.h"
#include "world/area.h"
#include "world/bullets.h"
#include "world/effects.h"
#include "world/enemy_types.h"
#include "world/play.h"
#include "platform/input.h"
#include "world/world.h"

namespace pilot {
namespace {

// The look-ahead is only as good as this figure: if the world moves the craft at another speed,
// the predicted positions drift from the real ones.
constexpr float kSpeed = 5.0f;      // the craft's steering speed, pixels a frame
// At 5 pixels a frame, 18 frames cover 90 pixels along one axis.
constexpr int kLookAhead = 18;      // frames looked ahead for each move
constexpr int kMargin = 5;          // extra reach kept from every threat
constexpr int kLives = 99;          // never reach game over: count every death

// The number of opening frames to trace; unset or not a number gives 0, which turns the trace off.
// Both switches are read once at program start.
const int g_trace = std::getenv("KRV_PILOT_TRACE") ? std::atoi(std::getenv("KRV_PILOT_TRACE")) : 0;
const bool g_events = std::getenv("KRV_PILOT_EVENTS") != nullptr;

// The script under trial, whatever file name the play asks for, on a table
// of its own.
class TextScript final : public world::StageScript {
 public:
  explicit TextScript(std::string_view text) : text_(text), table_(std::make_unique<script::ScriptTable>()) {}
  void Load(world::World& w, const char*) override { script::LoadScriptBytes(w, *table_, text_); }
  void Step(world::World& w) override { script::StepScript(w, *table_); }
  const script::ScriptTable& Table() const { return *table_; }

 private:
  // A view, not a copy: the text must outlive this object.
  std::string_view text_;
  std::unique_ptr<script::ScriptTable> table_;
};

struct Move {
  int x, y;
};
// Staying put comes first, and Decide replaces its choice only on a strictly better score, so
// equal scores go to the earlier entry.
constexpr std::array<Move, 9> kMoves{{{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

struct Threat {
  float x, y, vx, vy;
  // Half the side of a square around the threat, with the craft's own hit radius and kMargin
  // already added, so the craft can be tested as a point.
  int reach;
  bool row = false;  // a beam about to fire: everything left of x along the row
};

std::vector<Threat> ThreatsOf(const world::World& w) {
  std::vector<Threat> out;
  const int hit = w.player.hit_radius + kMargin;
  for (const world::Bullet& b : w.bullets)
    if (b.type != 0 && !world::IsPlayerShot(b.type)) out.push_back({b.x, b.y, b.vx, b.vy, b.radius + hit});
  for (const world::Enemy& e : w.enemies)
    if (e.type != 0 && e.dying == 0) {
      out.push_back({e.x, e.y, e.vx, e.vy, e.radius + hit});
      // The beam craft's charge (rings and gathering sparks) shows where its
      // beam will lie: along its own row, to the left.
      const int phase = e.age % 240;
      // Age 290 gives phase 50, inside the charge. The row threat is added besides the enemy's own
      // body and follows its vertical speed only.
      if (e.type == world::kDownpage2 && phase >= 40 && phase <= 150)
        out.push_back({e.x, e.y, 0.0f, e.vy, 12 + hit, true});
    }
  return out;
}

// How the craft would fare holding `m`, threats going straight on: the first
// frame (1..kLookAhead) on which it would touch one (kLookAhead + 1 when it
// never does) and how many of the frames looked at it would be touching.
struct Outlook {
  int first = kLookAhead + 1;
  int touching = 0;
};

Outlook LookAhead(const world::World& w, const std::vector<Threat>& threats, Move m) {
  Outlook out;
  // A diagonal step is split so that its length stays 5 pixels: about 3.54 on each axis.
  const float len = (m.x != 0 && m.y != 0) ? kSpeed / std::sqrt(2.0f) : kSpeed;
  float px = w.player.x, py = w.player.y;
  for (int t = 1; t <= kLookAhead; ++t) {
    // Clamping on each frame makes a push against the edge count as standing still on that axis,
    // so the look-ahead never escapes a threat by leaving the area.
    px = std::clamp(px + static_cast<float>(m.x) * len, world::kPlayerArea.left, world::kPlayerArea.right);
    py = std::clamp(py + static_cast<float>(m.y) * len, world::kPlayerArea.top, world::kPlayerArea.bottom);
    const float ft = static_cast<float>(t);
    bool touch = false;
    for (const Threat& th : threats) {
      const float reach = static_cast<float>(th.reach);
      const float ty = th.y + th.vy * ft;
      if (th.row) {
        touch = px < th.x && std::fabs(ty - py) < reach;
      } else {
        touch = std::fabs(th.x + th.vx * ft - px) < reach && std::fabs(ty - py) < reach;
      }
      // One touch settles the frame, so touching counts frames and not threats. Going on would
      // also let a later threat overwrite the result.
      if (touch) break;
    }
    if (touch) {
      out.touching += 1;
      // first still holds 19 until the first touch, so later touches leave it alone.
      if (out.first > kLookAhead) out.first = t;
    }
  }
  return out;
}

// Where the craft would like to be when nothing threatens it: a little way in
// from the left, level with the nearest enemy ahead so that its shots land.
void Goal(const world::World& w, float& gx, float& gy) {
  gx = 150.0f;
  gy = 240.0f;
  float best = 1e9f;
  for (const world::Enemy& e : w.enemies) {
    // Only enemies at least 40 pixels ahead and no further right than 640 count. With the craft at
    // x 120 that is 160 to 640. If none qualifies, the height stays 240.
    if (e.type == 0 || e.dying != 0 || e.x < w.player.x + 40.0f || e.x > 640.0f) continue;
    const float d = e.x - w.player.x;
    if (d < best) {
      best = d;
      gy = e.y;
    }
  }
}

platform::InputRow Decide(const world::World& w, Style style, int frame) {
  platform::InputRow row;
  row.held[0] = 1;  // fire, always
  switch (style) {
    case Style::kStill:
      break;
    case Style::kWeave:
      // Up for 60 frames, then down for 60, judged from the frame number alone.
      row.y = (frame / 60) % 2 == 0 ? -1 : 1;
      break;
    case Style::kReactive: {
      const std::vector<Threat> threats = ThreatsOf(w);
      float gx, gy;
      Goal(w, gx, gy);
      float best = -1e30f;
      for (const Move& m : kMoves) {
        const float len = (m.x != 0 && m.y != 0) ? kSpeed / std::sqrt(2.0f) : kSpeed;
        const float nx = w.player.x + static_cast<float>(m.x) * len;
        const float ny = w.player.y + static_cast<float>(m.y) * len;
        const Outlook o = LookAhead(w, threats, m);
        // Danger comes first. A move first touching at frame 10 and for 4 frames scores 10000 -
        // 1200 = 8800 before the goal terms, while a clear one scores 19000. Danger scores differ
        // in steps of 100, but one step shifts the goal distance by about 7 pixels at most, so the
        // goal only decides between moves of equal danger. The last 0.5 favours staying put when
        // moving gains nothing.
        const float score = static_cast<float>(o.first) * 1000.0f - static_cast<float>(o.touching) * 300.0f -
                            std::fabs(nx - gx) -
                            std::fabs(ny - gy) - (m.x != 0 || m.y != 0 ? 0.5f : 0.0f);
        if (score > best) {
          best = score;
          row.x = m.x;
          row.y = m.y;
        }
      }
      break;
    }
  }
  return row;
}

}  // namespace

Figures PlayStage(std::string_view script, int stage, Style style, int max_frames, uint32_t clock) {
  TextScript text(script);
  auto w = std::make_unique<world::World>();
  world::StartPlay(*w, stage, clock, kLives, &text);
  Figures fig;
  platform::InputState input;
  for (int frame = 0; frame < max_frames; ++frame) {
    platform::InputRow next = Decide(*w, style, frame);
    // The keys held last frame must be taken over before the row is overwritten.
    next.previous = input.rows[0].held;
    input.rows[0] = next;
    // These values, and the nearest object below, are taken before the step, because a death is
    // only noticed after it, when the craft and the field may have changed.
    const int invuln_before = w->player.invuln;
    const float px = w->player.x, py = w->player.y;
    std::string nearest;
    float near = 1e9f;
    for (const world::Bullet& b : w->bullets)
      if (b.type != 0 && !world::IsPlayerShot(b.type) && std::max(std::fabs(b.x - px), std::fabs(b.y - py)) < near) {
        near = std::max(std::fabs(b.x - px), std::fabs(b.y - py));
        nearest = "bullet " + std::to_string(b.type);
      }
    for (const world::Enemy& e : w->enemies)
      if (e.type != 0 && std::max(std::fabs(e.x - px), std::fabs(e.y - py)) - static_cast<float>(e.radius) < near) {
        near = std::max(std::fabs(e.x - px), std::fabs(e.y - py)) - static_cast<float>(e.radius);
        nearest = "enemy " + std::to_string(e.type) + " age " + std::to_string(e.age);
      }
    const int cursor_before = w->script.cursor;
    (void)world::UpdatePlay(*w, input, &text);
    fig.frames = frame + 1;
    if (g_events && w->script.cursor != cursor_before) {
      // The event line the step was waiting on ran, and so did the lines of
      // delay 0 or 1 after it, up to the first command (which may jump).
      for (int c = cursor_before; c < script::kScriptLines - 1; ++c) {
        const script::ScriptLine& l = text.Table().lines[static_cast<size_t>(c)];
        if (l.texts[0][0] == '\\' || (c > cursor_before && l.numbers[0] > 1)) break;
        if (l.texts[0][0] != '\0' && l.texts[0][0] != '@')
          std::printf("%7.2f s  line %3d  %s:%d:%d\n", frame / 60.0, c, l.texts[0].data(), l.numbers[1], l.numbers[2]);
      }
    }
    // One line every 15 frames, which is four a second.
    if (g_trace > 0 && frame < g_trace && frame % 15 == 0) {
      std::printf("%5d p(%d,%d)", frame, static_cast<int>(w->player.x), static_cast<int>(w->player.y));
      for (const world::Enemy& e : w->enemies)
        if (e.type != 0) std::printf(" e%d(%d,%d)", e.type, static_cast<int>(e.x), static_cast<int>(e.y));
      for (const world::Bullet& b : w->bullets)
        if (b.type != 0 && !world::IsPlayerShot(b.type))
          std::printf(" b%d(%d,%d)", b.type, static_cast<int>(b.x), static_cast<int>(b.y));
      std::printf("\n");
    }
    // A death is recognised by invulnerability jumping up by more than 1 in a single step.
    // Anything else that raised it so would be counted as a death too.
    if (w->player.invuln > invuln_before + 1) {  // a fresh craft
      fig.deaths.push_back(frame);
      // The death was pushed just above, so the size includes it. 98 lives left at the first death
      // gives 98 + 1 - 99 = 0 extra lives; 99 left gives 1.
      fig.extends.push_back(w->player.lives + static_cast<int>(fig.deaths.size()) - kLives);
      fig.causes.push_back(nearest + " at (" + std::to_string(static_cast<int>(px)) + "," +
                           std::to_string(static_cast<int>(py)) + ")");
    }
    int enemies = 0, bullets = 0;
    bool boss = false;
    for (const world::Enemy& e : w->enemies) {
      if (e.type == 0) continue;
      ++enemies;
      // The range check keeps the shift within the 32 bits of enemy_kinds.
      if (e.type > 0 && e.type < 32) fig.enemy_kinds |= 1u << e.type;
      boss = boss || e.type == world::kBossFirst || e.type == world::kBossSecond;
    }
    for (const world::Bullet& b : w->bullets) bullets += b.type != 0 && !world::IsPlayerShot(b.type);
    if (bullets > 0 && fig.first_enemy_bullet < 0) fig.first_enemy_bullet = frame;
    if (fig.first_aimed_bullet < 0)
      for (const world::Bullet& b : w->bullets)
        if (b.type == world::kBulletRound) fig.first_aimed_bullet = frame;
    // Set before the test below, so the boss's first frame is already left out of the bullet sums
    // and beam gaps.
    if (boss && fig.boss_frame < 0) fig.boss_frame = frame;
    if (fig.boss_frame < 0) {
      const size_t minute = static_cast<size_t>(frame / kFirstMinute);
      if (fig.bullets_by_minute.size() <= minute) fig.bullets_by_minute.resize(minute + 1, 0);
      fig.bullets_by_minute[minute] += bullets;
      // One beam is a line of segments on one row: rows more than a segment's
      // height apart belong to different beams.
      std::vector<float> rows;
      for (const world::Bullet& b : w->bullets)
        if (b.type == world::kBulletBeam || b.type == world::kBulletBeamWide) rows.push_back(b.y);
      std::sort(rows.begin(), rows.end());
      // Sorting puts the closest rows side by side, so neighbours are enough. Rows 100, 102 and
      // 150 give gaps of 2, which is skipped as one beam, and 48.
      for (size_t i = 1; i < rows.size(); ++i) {
        const int gap = static_cast<int>(rows[i] - rows[i - 1]);
        if (gap >= 4 && (fig.closest_beam_rows < 0 || gap < fig.closest_beam_rows)) fig.closest_beam_rows = gap;
      }
    }
    if (frame < kFirstMinute) {
      fig.most_enemies_first_minute = std::max(fig.most_enemies_first_minute, enemies);
      fig.most_bullets_first_minute = std::max(fig.most_bullets_first_minute, bullets);
      if (enemies == 0 && bullets == 0) fig.empty_frames_first_minute += 1;
    }
    if (w->play.state == world::kStageClear) {
      fig.cleared = true;
      break;
    }
    // Any other end of play stops the run with cleared left false, as does reaching max_frames.
    if (w->play.state != world::kPlaying) break;
  }
  return fig;
}

std::string BannerWindowThreat(std::string_view script, int stage, uint32_t clock, bool fire) {
  TextScript text(script);
  auto w = std::make_unique<world::World>();
  world::StartPlay(*w, stage, clock, kLives, &text);
  platform::InputState input;
  std::string found;
  // The frames before the window are played but not checked, since the field at frame 114 depends
  // on them.
  for (int frame = 0; frame <= kBannerWindowLast && found.empty(); ++frame) {
    platform::InputRow next;
    next.held[0] = fire ? 1 : 0;
    next.previous = input.rows[0].held;
    input.rows[0] = next;
    (void)world::UpdatePlay(*w, input, &text);
    if (frame < kBannerWindowFirst) continue;
    const float px = w->player.x, py = w->player.y;
    const int hit = w->player.hit_radius;
    // The box is taller than it is wide. With radius 3 and hit radius 2, an object counts when
    // less than 5 pixels away across and less than 45 up or down.
    auto reaches = [&](float x, float y, int radius) {
      return std::fabs(x - px) < static_cast<float>(radius + hit) &&
             std::fabs(y - py) < static_cast<float>(radius + hit + kBannerLane);
    };
    for (const world::Bullet& b : w->bullets)
      if (b.type != 0 && !world::IsPlayerShot(b.type) && reaches(b.x, b.y, b.radius) && found.empty())
        found = "bullet " + std::to_string(b.type) + " at (" + std::to_string(static_cast<int>(b.x)) + "," +
                std::to_string(static_cast<int>(b.y)) + ")";
    for (const world::Enemy& e : w->enemies)
      if (e.type != 0 && reaches(e.x, e.y, e.radius) && found.empty())
        found = "enemy " + std::to_string(e.type) + " at (" + std::to_string(static_cast<int>(e.x)) + "," +
                std::to_string(static_cast<int>(e.y)) + ")";
    // The frame number is added last, as the tests above rely on found being empty. A filled
    // string also ends the loop.
    if (!found.empty()) found = "frame " + std::to_string(frame) + ": " + found;
  }
  return found;
}

}  // namespace pilot
