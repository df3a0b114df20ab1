// The heads-up display and the freeze flash's pictures, on the recording
// device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock_headless.h"
#include "render/scene_fixture.h"

namespace render::testing {
namespace {

using HudTest = SceneTest;

TEST_F(HudTest, SlowMotionGaugeFillAndGhost) {
  // Draws: frame, then the fill, or (full) the ghost from the second full
  // frame on and the full bar.
  struct Case {
    float gauge;
    int counter_before;
    int counter_after;
    bool ghost;
    float bar_w;
    Cell bar;
  } cases[] = {
      {0, 5, 0, false, 0, LeftPart(cells::kSlowGaugeBar, 0)},
      {126.9f, 5, 0, false, 126, LeftPart(cells::kSlowGaugeBar, 126)},  // a full pixel short
      {127.0f, 0, 1, false, 128, cells::kSlowGaugeBar},                 // full: the first frame has no ghost
      {127.0f, 1, 2, true, 128, cells::kSlowGaugeBar},
      {128.0f, 20, 20, true, 128, cells::kSlowGaugeBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gauge) + " after " + std::to_string(c.counter_before));
    counters_.hud.gauge_flash = c.counter_before;
    w_.player.gauge = c.gauge;
    std::vector<Drawn> all = Record([&] { DrawGauges(w_.player, counters_.hud); });
    std::vector<Drawn> d;
    for (const Drawn& x : all)
      if (x.cy < 440) d.push_back(x);  // the slow-motion gauge's row
    EXPECT_EQ(counters_.hud.gauge_flash, c.counter_after);
    ASSERT_EQ(d.size(), c.ghost ? 3u : 2u);
    EXPECT_TRUE(d[0].Is(cells::kSlowGaugeFrame));
    EXPECT_EQ(d[0].x0, 32);
    EXPECT_EQ(d[0].y0, 408);
    const Drawn& bar = d.back();
    EXPECT_TRUE(bar.Is(c.bar));
    EXPECT_EQ(bar.x0, 32);
    EXPECT_EQ(bar.y0, 408);
    EXPECT_EQ(bar.w, c.bar_w);
    EXPECT_EQ(bar.h, 24);
    if (c.ghost) {
      // Grows to twice the bar and fades out over 20 drawn frames.
      float s = float(c.counter_after) / 20.0f + 1.0f;
      const Drawn& ghost = d[1];
      EXPECT_TRUE(ghost.Is(cells::kSlowGaugeBar));
      EXPECT_EQ(ghost.cx, 96);
      EXPECT_EQ(ghost.cy, 420);
      EXPECT_NEAR(ghost.w, 128 * s, 1e-4);
      EXPECT_NEAR(ghost.h, 24 * s, 1e-4);
      EXPECT_EQ(ghost.color >> 24, uint32_t(int((1.0f - float(c.counter_after) / 20.0f) * 255.0f)));
    }
  }
  // Over 25 full frames the counter stops at 20, where the ghost is gone.
  counters_.hud.gauge_flash = 0;
  w_.player.gauge = 128;
  for (int i = 0; i < 25; ++i) Record([&] { DrawGauges(w_.player, counters_.hud); });
  EXPECT_EQ(counters_.hud.gauge_flash, 20);
}

TEST_F(HudTest, ChargeGaugeIsFullOnlyAbove127) {
  struct Case {
    float charge;
    bool charged;
    int counter_before, counter_after;
    bool ghost;
    Cell bar;
    float bar_w;
  } cases[] = {
      {127.0f, false, 9, 0, false, LeftPart(cells::kChargeGaugeFill, 127), 127},
      // The charged attack ends 2 below empty (and stays there while fire is
      // held): no fill, rather than a mirrored 2-pixel sliver of the row's
      // middle texels left of the frame.
      {-2.0f, false, 9, 0, false, LeftPart(cells::kChargeGaugeFill, 0), 0},
      {127.01f, false, 0, 1, false, cells::kChargeGaugeFrame, 128},
      {127.01f, false, 3, 4, true, cells::kChargeGaugeFrame, 128},
      // The charged attack: the left-half picture as long as the charge, no
      // ghost, the counter kept.
      {50.0f, true, 7, 7, false, LeftPart(cells::kChargeGaugeFrame, 50), 50},
      {128.0f, true, 7, 7, false, LeftPart(cells::kChargeGaugeFrame, 128), 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.charge) + (c.charged ? " charged" : ""));
    counters_.hud.charge_flash = c.counter_before;
    w_.player.charge = c.charge;
    w_.player.charged = c.charged;
    std::vector<Drawn> all = Record([&] { DrawGauges(w_.player, counters_.hud); });
    std::vector<Drawn> d;
    for (const Drawn& x : all)
      if (x.cy >= 440) d.push_back(x);
    EXPECT_EQ(counters_.hud.charge_flash, c.counter_after);
    ASSERT_EQ(d.size(), c.ghost ? 3u : 2u);
    EXPECT_TRUE(d[0].Is(cells::kChargeGaugeFrame));
    EXPECT_EQ(d[0].y0, 443);  // one pixel above the bars
    EXPECT_TRUE(d.back().Is(c.bar));
    EXPECT_EQ(d.back().x0, 32);
    EXPECT_EQ(d.back().y0, 444);
    EXPECT_EQ(d.back().w, c.bar_w);
    if (c.ghost) {
      EXPECT_TRUE(d[1].Is(cells::kChargeGaugeFrame));
      EXPECT_EQ(d[1].cx, 96);
      EXPECT_EQ(d[1].cy, 456);
    }
  }
}

TEST_F(HudTest, LivesIconsAndCount) {
  struct Case {
    int lives;
    size_t icons;
    std::vector<int> digits;
  } cases[] = {{0, 0, {}}, {10, 10, {}}, {11, 11, {1, 1}}, {255, 20, {2, 5, 5}}, {-3, 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    w_.player.lives = c.lives;
    std::vector<Drawn> d = Record([&] { DrawLives(w_.player); });
    ASSERT_EQ(d.size(), c.icons + c.digits.size());
    for (size_t i = 0; i < c.icons; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(d[i].Is(cells::kCraft));
      EXPECT_EQ(d[i].cx, float(200 + 32 * i));
      EXPECT_EQ(d[i].cy, 456);
      EXPECT_EQ(d[i].w, 32);
      EXPECT_EQ(d[i].h, 32);
    }
    for (size_t j = 0; j < c.digits.size(); ++j) {
      const Drawn& digit = d[c.icons + j];
      EXPECT_TRUE(digit.Is(cells::kDigit[size_t(c.digits[j])]));
      EXPECT_EQ(digit.cx, float(544 + 16 * j));
      EXPECT_EQ(digit.cy, 416);
    }
  }
}

TEST_F(HudTest, FrameCounterCountsUpdatesInPacingModeTwo) {
  // Drawn frames 33 ms apart: 30 a second. The first call publishes at once;
  // a second later the count of that second shows, doubled in mode 2.
  struct Case {
    int mode;
    int first, second;
  } cases[] = {{1, 1, 31}, {2, 2, 62}, {0, 1, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    counters_.hud = {};
    uint32_t now = 5000;
    platform::headless::SetClock(now);
    CountDrawnFrame(c.mode, counters_.hud);
    EXPECT_EQ(counters_.hud.shown_frame_rate, c.first);
    for (int i = 0; i < 30; ++i) {
      now += 33;
      platform::headless::SetClock(now);
      CountDrawnFrame(c.mode, counters_.hud);
    }
    EXPECT_EQ(counters_.hud.shown_frame_rate, c.first) << "not yet a second";
    platform::headless::SetClock(now + 33);
    std::vector<Drawn> d = Record([&] { DrawHud(w_, c.mode, counters_.hud); });
    EXPECT_EQ(counters_.hud.shown_frame_rate, c.second);
    EXPECT_EQ(counters_.hud.frames_counted, 0);
    std::vector<Drawn> shown;
    for (const Drawn& x : d)
      if (x.cy == 16) shown.push_back(x);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].cx, 616);
    EXPECT_TRUE(shown[0].Is(cells::kDigit[size_t(c.second / 10)]));
    EXPECT_TRUE(shown[1].Is(cells::kDigit[size_t(c.second % 10)]));
  }
  // The clock wraps: differences are taken in unsigned 32 bits.
  counters_.hud = {.frames_counted = 5, .shown_frame_rate = 60, .last_publication = 0xFFFFFE00u};
  platform::headless::SetClock(0x100);
  CountDrawnFrame(1, counters_.hud);
  EXPECT_EQ(counters_.hud.shown_frame_rate, 60);
  platform::headless::SetClock(0x200);
  CountDrawnFrame(1, counters_.hud);
  EXPECT_EQ(counters_.hud.shown_frame_rate, 7);
  EXPECT_EQ(counters_.hud.last_publication, 0x200u);
}

TEST_F(HudTest, OnTheRealClockTheFirstDrawnFrameShowsAtOnce) {
  // The real timer runs from the machine's start, so the zero publication
  // time lies more than a second back and the first frame is counted at once,
  // however soon after the program's own start it is drawn.
  platform::UseBackend(platform::Backend::Real);
  counters_.hud = {};
  CountDrawnFrame(1, counters_.hud);
  const HudCounters counters = counters_.hud;
  platform::UseBackend(platform::Backend::Headless);
  EXPECT_EQ(counters.shown_frame_rate, 1);
  EXPECT_EQ(counters.frames_counted, 0);
}

TEST_F(HudTest, PanelPiecesAreMirroredAndTheScoreFollows) {
  w_.player.score = 0;
  w_.player.lives = 0;
  std::vector<Drawn> d = Record([&] { DrawHud(w_, 1, counters_.hud); });
  // The area each piece covers on the screen, and its corner order: a
  // negative size swaps the corners while the cell stays.
  struct Piece {
    Cell cell;
    float left, top, right, bottom;
    float x0, y0;
  } pieces[] = {
      {cells::kPanelTop, 46, -2, 302, 30, 302, 30},
      {cells::kPanelMiddle, 46, 30, 206, 62, 206, 62},
      {cells::kPanelEnd, 0, -2, 48, 62, 0, 62},
  };
  ASSERT_GE(d.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Piece& p = pieces[i];
    EXPECT_TRUE(d[i].Is(p.cell));
    EXPECT_EQ(d[i].cx, (p.left + p.right) / 2);
    EXPECT_EQ(d[i].cy, (p.top + p.bottom) / 2);
    EXPECT_EQ(d[i].x0, p.x0);
    EXPECT_EQ(d[i].y0, p.y0);
  }
  // A score of 0: only the trailing 0 and the mark, at the seventh and
  // eighth places from x = 8; they are the last two pictures.
  ASSERT_GE(d.size(), 2u);
  const Drawn& zero = d[d.size() - 2];
  const Drawn& mark = d.back();
  EXPECT_TRUE(zero.Is(cells::kDigit[0]));
  EXPECT_EQ(zero.cx, 104);
  EXPECT_EQ(zero.cy, 32);
  EXPECT_TRUE(mark.Is(cells::kScoreMark));
  EXPECT_EQ(mark.cx, 128);
}

TEST_F(HudTest, FreezeBackdropGlowGrowsAroundTheFirstBoss) {
  w_.enemies[1] = {.x = 50, .y = 50, .type = 1};
  w_.enemies[3] = {.x = 400, .y = 150, .hp = 300, .type = world::kBossSecond};
  w_.enemies[5] = {.x = 100, .y = 100, .hp = 300, .type = world::kBossFirst};
  w_.flash.active = true;
  struct Case {
    int timer;
    float size;
  } cases[] = {{1, 384.0f * (1.0f / 60.0f * 4.0f)}, {6, 384.0f * 0.4f}, {15, 384}, {61, 384}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    w_.flash.timer = c.timer;
    std::vector<Drawn> d = Record([&] { DrawFreezeBackdrop(w_); });
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].color, 0x40000000u);
    EXPECT_EQ(d[0].w, 640);
    EXPECT_EQ(d[0].h, 480);
    EXPECT_TRUE(d[0].Normal());
    EXPECT_TRUE(d[1].Is(cells::kEffectBlast));
    EXPECT_TRUE(d[1].Additive());
    EXPECT_EQ(d[1].cx, 400);
    EXPECT_EQ(d[1].cy, 150);
    EXPECT_NEAR(d[1].w, c.size, 1e-3);
  }
  EXPECT_EQ(device_->State().dest_blend, uint32_t(kBlendInvSrcAlpha));
  // Without a boss in the table the screen only darkens.
  w_.enemies[3].type = 0;
  w_.enemies[5].type = 0;
  EXPECT_EQ(Record([&] { DrawFreezeBackdrop(w_); }).size(), 1u);
}

TEST_F(HudTest, FreezeBandSlidesInWithThePortrait) {
  w_.flash = {.active = true, .timer = 6};  // growth 0.4: 192 pixels still to come
  struct Case {
    int stage;
    bool portrait;
    Cell cell;
  } cases[] = {{1, true, cells::kBossQuarterBottomLeft},
               {2, true, cells::kBossQuarterBottomRight},
               {3, true, cells::kBossQuarterBottomLeft},  // the first boss's kind, in stage 3's pictures
               {0, false, {}},
               {4, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    w_.play.stage = c.stage;
    std::vector<Drawn> d = Record([&] { DrawFreezeBand(w_); });
    ASSERT_EQ(d.size(), c.portrait ? 2u : 1u);
    const auto& v = d[0].call->screen_vertices;
    EXPECT_TRUE(d[0].file.empty());
    EXPECT_TRUE(d[0].Normal());
    struct Corner {
      float x, y;
      uint32_t color;
    } want[] = {{612, 380, 0xFF4957C1}, {512, 480, 0xFF4957C1}, {832, 480, 0xFFC0CBF3}, {832, 380, 0xFFC0D1F3}};
    ASSERT_EQ(v.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(v[i].x, want[i].x, 1e-3);
      EXPECT_EQ(v[i].y, want[i].y);
      EXPECT_EQ(v[i].diffuse, want[i].color);
    }
    if (c.portrait) {
      EXPECT_TRUE(d[1].Is(c.cell));
      EXPECT_NEAR(d[1].cx, 768, 1e-3);
      EXPECT_EQ(d[1].cy, 400);
      EXPECT_EQ(d[1].w, 256);
    }
  }
}

}  // namespace
}  // namespace render::testing
