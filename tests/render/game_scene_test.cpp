// What the picture of a play draws, checked on the recording device from
// world states set up here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/scene_fixture.h"
#include "render/textures.h"
#include "support/dds_files.h"
#include "world/effects.h"

namespace render::testing {
namespace {

std::string BlendName(const Drawn& d) {
  if (d.Normal()) return "normal";
  if (d.Additive()) return "additive";
  if (d.PlainAdditive()) return "plain";
  if (d.Multiply()) return "multiply";
  return "?";
}

// Each thing of the frame-order world stands at its own x; the display and
// the freeze flash's pictures are told apart by what they are.
std::string Layer(const Drawn& d) {
  if (d.scenery) return "scenery";
  if (d.Is(cells::kEffectBlast)) return "glow";
  if (d.file.empty() && d.color == 0x40000000) return "darken";
  if (d.file.empty() && d.color == 0xFF4957C1) return "band";
  if (d.Is(cells::kFreezePortrait[0])) return "band";
  if (d.cy == 16 && d.cx >= 290 && d.cx <= 320) return "seconds";
  if (d.cy < 70 || d.cy > 400) return "hud";
  const char* names[] = {"player", "shots", "bullets", "enemies", "companion", "effects", "overlay", "boss"};
  int i = int(std::lround((d.cx - 100) / 50));
  return i >= 0 && i < 8 ? names[i] : "?";
}

std::vector<std::string> Layers(const std::vector<Drawn>& draws) {
  std::vector<std::string> out;
  for (const Drawn& d : draws) {
    std::string s = Layer(d) + ":" + BlendName(d);
    if (out.empty() || out.back() != s) out.push_back(s);
  }
  return out;
}

TEST_F(SceneTest, FrameOrderWithAndWithoutTheFreezeFlash) {
  w_.scenery[0] = {.x = 0, .y = -10, .z = 10, .w = 85, .h = 85, .active = 2, .kind = 1};
  w_.player.x = 100;
  w_.companion.held = false;
  w_.companion.x = 300;
  w_.companion.y = 240;
  w_.bullets[0] = {.x = 150, .y = 240, .vx = 3, .type = 1};
  w_.bullets[1] = {.x = 200, .y = 240, .type = 3};
  w_.enemies[0] = {.x = 250, .y = 240, .type = 1};
  w_.effects[0] = {.x = 350, .y = 240, .size = 32, .type = world::kEffectSpark, .life = 20, .initial_life = 40};
  w_.effects[1] = {.x = 400, .y = 240, .size = 5, .type = world::kEffectScorePopup, .life = 45, .initial_life = 90};

  EXPECT_EQ(Layers(Frame()),
            (std::vector<std::string>{"scenery:normal", "hud:normal", "shots:additive", "player:normal",
                                      "bullets:normal", "enemies:normal", "companion:normal",
                                      "effects:additive", "overlay:normal"}));

  // A boss halts the world: the enemy bullets go under the darkening, the
  // player above it, the band over everything but the banners.
  w_.enemies[1] = {.x = 450, .y = 240, .hp = 500, .type = world::kBossFirst, .age = 600};
  w_.flash = {.active = true, .timer = 30};
  EXPECT_EQ(Layers(Frame()),
            (std::vector<std::string>{"scenery:normal", "hud:normal", "shots:additive", "bullets:normal",
                                      "darken:normal", "glow:additive", "player:normal", "enemies:normal",
                                      "boss:normal", "seconds:normal", "companion:normal",
                                      "effects:additive", "overlay:normal", "band:normal"}));
  // Every layer hands the device back in the normal mode and screen vertices.
  EXPECT_EQ(device_->State().src_blend, uint32_t(kBlendSrcAlpha));
  EXPECT_EQ(device_->State().dest_blend, uint32_t(kBlendInvSrcAlpha));
  EXPECT_EQ(device_->State().fvf, kFvfScreen);
}

TEST_F(SceneTest, InvulnerablePlayerBlinksAndIsHiddenAtFirst) {
  w_.companion.held = true;
  w_.companion.x = 340;
  w_.companion.y = 240;
  auto shown = [&] {
    std::vector<Drawn> d = Record([&] { DrawPlayer(w_, counters_); });
    bool craft = !WithCell(d, cells::kCraft).empty();
    bool companion = !WithCell(d, cells::kCompanionFace[0]).empty();
    EXPECT_EQ(craft, companion) << "the held companion goes with the craft";
    return craft;
  };
  struct Case {
    int invuln;
    std::vector<bool> frames;
  } cases[] = {
      {180, {false, false, false, false}},  // the first 60 frames after a respawn
      {121, {false, false, false}},
      {120, {true, false, true, false}},    // then every other drawn frame
      {1, {true, false, true}},
      {0, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.invuln);
    counters_.blink_toggle = false;
    w_.player.invuln = c.invuln;
    std::vector<bool> got;
    for (size_t i = 0; i < c.frames.size(); ++i) got.push_back(shown());
    EXPECT_EQ(got, c.frames);
  }
  // The hidden frames do not advance the blink.
  counters_.blink_toggle = true;
  w_.player.invuln = 150;
  shown();
  EXPECT_TRUE(counters_.blink_toggle);

  // A companion in flight never blinks.
  w_.companion.held = false;
  w_.player.invuln = 100;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(WithCell(Record([&] { DrawCompanionInFlight(w_); }), cells::kCompanionFace[0]).size(), 1u);
}

TEST_F(SceneTest, SlowMotionShowsBoxesAurasAndTintsTheScenery) {
  w_.player.x = 100;
  w_.player.y = 200;
  w_.player.gauge = 30;
  w_.companion.held = false;
  w_.companion.x = 300;
  w_.companion.y = 100;
  w_.bullets[3] = {.x = 50, .y = 60, .radius = 6, .type = 1};  // a player shot gets a box too
  w_.bullets[9] = {.x = 70, .y = 80, .radius = 4, .type = 10};
  w_.enemies[0] = {.x = 400, .y = 300, .radius = 16, .type = 1};
  w_.enemies[1] = {.x = 500, .y = 300, .radius = 16, .type = 2, .dying = 1};
  w_.scenery[1] = {.x = 0, .y = 0, .z = 40, .w = 85, .h = 85, .active = 1, .kind = 0};

  for (bool slow : {false, true}) {
    SCOPED_TRACE(slow);
    w_.slow.on = slow;
    std::vector<Drawn> d = Frame();
    struct Box {
      float x, y, side;
      uint32_t color;
    };
    std::vector<Box> want;
    if (slow)
      want = {{60, 160, 80, 0xC0FFC040}, {92, 192, 16, 0xFF00FF00},  // graze and hit box
              {44, 54, 12, 0xFF00FF00},  {66, 76, 8, 0xFF00FF00},    // the bullets
              {384, 284, 32, 0xFF00FF00},                            // the living enemy only
              {276, 76, 48, 0xFF00FF00}};                            // the companion
    std::vector<Drawn> boxes = Outlines(d);
    ASSERT_EQ(boxes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(boxes[i].x0, want[i].x);
      EXPECT_EQ(boxes[i].y0, want[i].y);
      EXPECT_EQ(boxes[i].w, want[i].side);
      EXPECT_EQ(boxes[i].h, want[i].side);
      EXPECT_EQ(boxes[i].color, want[i].color);
    }
    // The tint multiplies the scenery only: right after it, before the
    // display.
    size_t tint = d.size();
    for (size_t i = 0; i < d.size(); ++i)
      if (d[i].Multiply()) tint = i;
    if (!slow) {
      EXPECT_EQ(tint, d.size());
    } else {
      ASSERT_LT(tint, d.size());
      EXPECT_TRUE(d[tint - 1].scenery);
      EXPECT_EQ(d[tint].color, 0x00FF8080u);
      EXPECT_EQ(d[tint].w, 640);
      EXPECT_EQ(d[tint].h, 480);
      EXPECT_TRUE(d[tint + 1].Is(cells::kPanelTop));
      EXPECT_TRUE(d[tint + 1].Normal());
    }
  }

  // The aura grows with the gauge up to 64, in the plain additive mode.
  struct Aura {
    float gauge, size;
  } auras[] = {{30, 62}, {64, 96}, {100, 96}};
  for (const Aura& a : auras) {
    SCOPED_TRACE(a.gauge);
    w_.player.gauge = a.gauge;
    std::vector<Drawn> ring = WithCell(Record([&] { DrawPlayer(w_, counters_); }), cells::kEffectRing);
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0].w, a.size);
    EXPECT_TRUE(ring[0].PlainAdditive());
  }
}

TEST_F(SceneTest, BossPictureBarAndSeconds) {
  struct Case {
    int type, frame, hp;
    Cell picture;
    float bar;
  } cases[] = {
      {world::kBossFirst, 1, 400, cells::kBoss1Picture[1], 62.0f * (400.0f / 600.0f)},
      {world::kBossFirst, 1, 399, cells::kBoss1Damaged[1], 62.0f * (399.0f / 600.0f)},  // about 41
      {world::kBossFirst, 0, 600, cells::kBoss1Picture[0], 62},
      {world::kBossSecond, 1, 400, cells::kBoss2Picture[1], 62.0f * 0.4f},
      {world::kBossSecond, 1, 399, cells::kBoss2Picture[5], 62.0f * (399.0f / 1000.0f)},  // from boss1+.dds
      {world::kBossSecond, 3, 100, cells::kBoss2Picture[7], 62.0f * 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " hp " + std::to_string(c.hp));
    w_.enemies[5] = {.x = 400, .y = 200, .hp = c.hp, .type = c.type, .age = 100, .frame = c.frame};
    std::vector<Drawn> d = Record([&] { DrawEnemies(w_, counters_); });
    ASSERT_GE(d.size(), 3u);
    EXPECT_TRUE(d[0].Is(c.picture));
    EXPECT_EQ(d[0].w, 128);
    EXPECT_EQ(d[0].h, 128);
    EXPECT_EQ(d[1].color, 0xFF000000u);
    EXPECT_EQ(d[1].x0, 368);
    EXPECT_EQ(d[1].y0, 104);
    EXPECT_EQ(d[1].w, 64);
    EXPECT_EQ(d[2].color, 0xFFFFFF00u);
    EXPECT_EQ(d[2].x0, 369);
    EXPECT_EQ(d[2].y0, 105);
    EXPECT_NEAR(d[2].w, c.bar, 1e-4);
    EXPECT_EQ(d[2].h, 2);
  }
  EXPECT_NEAR(62.0f * 399.0f / 600.0f, 41.23f, 0.01f);

  // The seconds left at (296, 16): steady while the boss has hit points,
  // blinking once it has none until fewer than 11 frames are left, gone
  // when the time has run out.
  struct Seconds {
    int hp, age, blink_before;
    int shown;  // -1: none
  } seconds[] = {
      {50, 600, 40, 10}, {0, 600, 10, 10}, {0, 600, 29, -1}, {0, 600, 59, 10},
      {0, 10, 40, 0},    {50, 0, 0, 0},    {50, -1, 0, -1},  {0, 11, 40, -1},
  };
  for (const Seconds& s : seconds) {
    SCOPED_TRACE(std::to_string(s.hp) + " " + std::to_string(s.age) + " " + std::to_string(s.blink_before));
    w_.enemies[5] = {.x = 400, .y = 200, .hp = s.hp, .type = world::kBossFirst, .age = s.age};
    counters_.boss_timer_blink = s.blink_before;
    std::vector<Drawn> d = Record([&] { DrawBoss(w_, 5, counters_); });
    EXPECT_EQ(counters_.boss_timer_blink, (s.blink_before + 1) % 60);
    std::vector<Drawn> digits;
    for (const Drawn& x : d)
      if (x.cy == 16) digits.push_back(x);
    if (s.shown < 0) {
      EXPECT_TRUE(digits.empty());
    } else {
      ASSERT_EQ(digits.size(), s.shown >= 10 ? 2u : 1u);
      EXPECT_EQ(digits[0].cx, 296);
      EXPECT_TRUE(digits.back().Is(cells::kDigit[size_t(s.shown % 10)]));
    }
  }
}

TEST_F(SceneTest, EnemyPicturesByType) {
  struct Case {
    int type, frame;
    float y, vx, vy;
    Cell cell;
    float size, angle;
  } cases[] = {
      {1, 1, 100, 0, 0, cells::kTohu[1], 48, 0},
      {4, 3, 100, 0, 0, cells::kHaniwa[3], 48, 0},
      {5, 1, 100, 0, 0, cells::kDownpage[1], 96, 0},
      {23, 2, 100, 0, 0, cells::kEscort[2], 48, 0},
      {7, 0, 240, 0, 0, cells::kDaikon[0], 48, 3.141592f},  // upside down in the upper half
      {8, 1, 241, 0, 0, cells::kDaikon[1], 48, 0},
      {9, 0, 100, 0, 2, cells::kPanda[0], 48, 1.570796f + 1.570796f},  // heading down, head first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    w_.enemies[0] = {.x = 300, .y = c.y, .vx = c.vx, .vy = c.vy, .type = c.type, .frame = c.frame};
    std::vector<Drawn> d = Record([&] { DrawEnemies(w_, counters_); });
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(d[0].Is(c.cell));
    EXPECT_NEAR(std::abs(d[0].w), c.size, 1e-3);
    const ScreenVertex& v = d[0].call->screen_vertices[0];
    // The top-left corner turned by the angle about the centre.
    float half = c.size / 2;
    double a = c.angle;
    EXPECT_NEAR(v.x, 300 + std::cos(a) * -half - std::sin(a) * -half, 1e-3);
    EXPECT_NEAR(v.y, c.y + std::sin(a) * -half + std::cos(a) * -half, 1e-3);
  }

  // The panda's heading and its quarter turn are added in double and the
  // angle rounded once: headings where rounding the arc tangent to a float
  // first would move a corner.
  struct Heading {
    float vx, vy;
  } headings[] = {{-6, -3}, {-6, 0}, {-6, 1}, {-6, 2}, {3, 4}};
  for (const Heading& h : headings) {
    SCOPED_TRACE(std::to_string(h.vx) + ", " + std::to_string(h.vy));
    w_.enemies[0] = {.x = 300, .y = 100, .vx = h.vx, .vy = h.vy, .type = 9};
    std::vector<Drawn> d = Record([&] { DrawEnemies(w_, counters_); });
    ASSERT_EQ(d.size(), 1u);
    float turn = float(std::atan2(double(h.vy), double(h.vx)) + 1.570796f);
    double cs = std::cos(double(turn)), sn = std::sin(double(turn));
    const float dx[] = {-24, 24, 24, -24}, dy[] = {-24, -24, 24, 24};
    for (size_t i = 0; i < 4; ++i) {
      const ScreenVertex& v = d[0].call->screen_vertices[i];
      EXPECT_EQ(v.x, float(300.0f + cs * dx[i] - sn * dy[i]));
      EXPECT_EQ(v.y, float(100.0f + sn * dx[i] + cs * dy[i]));
    }
  }
}

TEST_F(SceneTest, EnemyBulletsAndBeams) {
  // A type-6 pellet turns into a needle along its flight after 90 frames; a
  // player shot has no picture in this layer.
  struct Case {
    int type, timer;
    Cell cell;
    float w;
  } cases[] = {
      {3, 0, cells::kBulletRound, 24}, {4, 0, cells::kBulletRound2, 24}, {6, 90, cells::kBulletPellet, 24},
      {6, 91, cells::kNeedle6, 112},   {10, 0, cells::kNeedle10, 112},   {11, 0, cells::kNeedle11, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.timer));
    w_.bullets[0] = {.x = 100, .y = 100, .vx = 0, .vy = -3, .type = c.type, .timer = c.timer};
    std::vector<Drawn> d = Record([&] { DrawEnemyBullets(w_); });
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(d[0].Is(c.cell));
    EXPECT_TRUE(d[0].Normal());
    EXPECT_NEAR(d[0].w, c.w, 1e-3);
    if (c.w == 112) {  // pointing up: the quad's top edge runs upwards
      const auto& v = d[0].call->screen_vertices;
      EXPECT_NEAR(v[1].y - v[0].y, -112, 1e-3);
    }
  }
  w_.bullets[0] = {.x = 100, .y = 100, .type = 1};
  EXPECT_TRUE(Record([&] { DrawEnemyBullets(w_); }).empty());

  // Beams: eight glows along the path, full size up to timer 25.
  struct Beam {
    int type, timer;
    float size;
    uint32_t alpha;
  } beams[] = {{98, 25, 64, 128}, {98, 40, 64 * 0.4f, 70}, {99, 0, 32, 128}, {99, 49, 32 * 0.04f, 35}};
  for (const Beam& b : beams) {
    SCOPED_TRACE(std::to_string(b.type) + "/" + std::to_string(b.timer));
    w_.bullets[0] = {.x = 100, .y = 50, .vx = 2, .vy = 1, .type = b.type, .timer = b.timer};
    std::vector<Drawn> d = Record([&] { DrawEnemyBullets(w_); });
    ASSERT_EQ(d.size(), 8u);
    for (int j = 0; j < 8; ++j) {
      SCOPED_TRACE(j);
      EXPECT_TRUE(d[size_t(j)].Is(cells::kEffectRing));
      EXPECT_TRUE(d[size_t(j)].Additive());
      EXPECT_FLOAT_EQ(d[size_t(j)].cx, 100.0f + 8.0f * float(j));
      EXPECT_FLOAT_EQ(d[size_t(j)].cy, 50.0f + 4.0f * float(j));
      EXPECT_NEAR(d[size_t(j)].w, b.size, 1e-4);
      EXPECT_EQ(d[size_t(j)].color >> 24, b.alpha);
    }
  }

  // In slow motion each bullet's box comes right after its own picture, so a
  // bullet later in the table covers the boxes before it; a player shot has
  // its box alone.
  w_.slow.on = true;
  w_.bullets[0] = {.x = 100, .y = 100, .radius = 4, .type = 3};
  w_.bullets[1] = {.x = 50, .y = 50, .radius = 3, .type = 1};
  w_.bullets[2] = {.x = 104, .y = 100, .radius = 4, .type = 4};
  std::vector<Drawn> d = Record([&] { DrawEnemyBullets(w_); });
  ASSERT_EQ(d.size(), 5u);
  EXPECT_TRUE(d[0].Is(cells::kBulletRound));
  EXPECT_TRUE(d[1].outline && d[1].x0 == 96);
  EXPECT_TRUE(d[2].outline && d[2].x0 == 47);
  EXPECT_TRUE(d[3].Is(cells::kBulletRound2));
  EXPECT_TRUE(d[4].outline && d[4].x0 == 100);
}

TEST_F(SceneTest, PlayerShotTrails) {
  w_.bullets[0] = {.x = 300, .y = 100, .vx = 12, .vy = 2.4f, .type = 2};
  w_.bullets[1] = {.x = 200, .y = 300, .vx = 18, .type = 1};
  std::vector<Drawn> d = Record([&] { DrawPlayerShots(w_); });
  ASSERT_EQ(d.size(), 9u + 6u);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(d[size_t(k)].cx, 300.0f - float(k) * 12.0f / 1.2f);
    EXPECT_FLOAT_EQ(d[size_t(k)].cy, 100.0f - float(k) * 2.4f / 1.2f);
    EXPECT_EQ(d[size_t(k)].w, 24);
    EXPECT_EQ(d[size_t(k)].color >> 24, uint32_t((8 - k) * 24 - 1));
  }
  EXPECT_EQ(d[8].cx, 300);
  EXPECT_EQ(d[8].w, 64);
  EXPECT_EQ(d[8].color >> 24, 64u);
  for (int k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(d[size_t(9 + k)].cx, 200.0f - float(k) * 18.0f / 1.8f);
    EXPECT_EQ(d[size_t(9 + k)].color >> 24, uint32_t((6 - k) * 32));
  }
  for (const Drawn& x : d) {
    EXPECT_TRUE(x.Is(cells::kEffectFlare));
    EXPECT_TRUE(x.Additive());
  }
}

TEST_F(SceneTest, EffectSizesAndFades) {
  struct Case {
    int type, size, life, initial;
    Cell cell;
    float drawn;
    uint32_t alpha;
    bool faded;
  } cases[] = {
      {world::kEffectSpark, 40, 30, 40, cells::kEffectSpark, 30, 255, true},
      {world::kEffectGrazeSpark, 40, 4, 40, cells::kEffectFlare, 4, 102, true},  // last quarter fades
      {world::kEffectParticle, 40, 0, 40, cells::kEffectRing, 0, 0, true},
      {world::kEffectRing, 100, 10, 40, cells::kEffectRing, 75, 255, false},  // rings grow
      {world::kEffectBlast, 100, 18, 28, cells::kEffectBlast, 100 * (1.0f - 900.0f / 1600.0f), 163, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    w_.effects[7] = {.x = 50, .y = 60, .size = c.size, .type = c.type, .life = c.life, .initial_life = c.initial};
    std::vector<Drawn> d = Record([&] { DrawEffects(w_); });
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(d[0].Is(c.cell));
    EXPECT_TRUE(d[0].Additive());
    EXPECT_NEAR(d[0].w, c.drawn, 1e-4);
    EXPECT_EQ(d[0].color, c.faded ? (c.alpha << 24 | 0xFFFFFF) : 0xFFFFFFFFu);
  }
  // Fade and flash: the whole screen, white, additive, over the sprites.
  struct Screen {
    int type, life;
    uint32_t alpha;
  } screens[] = {{world::kEffectFade, 30, 191}, {world::kEffectFlash, 30, 63}, {world::kEffectFlash, 120, 255}};
  for (const Screen& s : screens) {
    w_.effects[7] = {.type = s.type, .life = s.life, .initial_life = 120};
    std::vector<Drawn> d = Record([&] { DrawOverlayEffects(w_, counters_); });
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(d[0].Additive());
    EXPECT_EQ(d[0].color, s.alpha << 24 | 0xFFFFFF);
    EXPECT_EQ(d[0].w, 640);
  }
}

TEST_F(SceneTest, ChapterBannerPath) {
  struct Case {
    int t;
    float cx;
  } cases[] = {{0, 710}, {1, 700}, {30, 410}, {31, 409}, {120, 320}, {149, 291}, {150, 230}, {160, 130}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    w_.effects[0] = {.x = 999, .y = 999, .type = world::kEffectChapter, .life = c.t};
    std::vector<Drawn> d = Record([&] { DrawOverlayEffects(w_, counters_); });
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(d[0].Is(cells::kChapterBanner));
    EXPECT_EQ(d[0].cx, c.cx);
    EXPECT_EQ(d[0].cy, 240);
    EXPECT_EQ(d[0].w, 256);
    EXPECT_EQ(d[0].h, 128);
  }
}

TEST_F(SceneTest, CautionMarkerGrowsAndTurnsOnce) {
  struct Case {
    int t;
    float a;
  } cases[] = {{0, 0}, {15, 0.5f}, {30, 1}, {90, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    w_.effects[0] = {.x = 320, .y = 100, .type = world::kEffectCautionMarker, .life = c.t};
    std::vector<Drawn> d = Record([&] { DrawOverlayEffects(w_, counters_); });
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(d[0].Is(cells::kCautionMarker));
    EXPECT_NEAR(d[0].w, 96 * c.a, 1e-3);
    EXPECT_NEAR(d[0].h, 64 * c.a, 1e-3);
  }
}

TEST_F(SceneTest, BossCautionBandsAndItsRandomDraws) {
  // Seeds chosen for their first two draws: 0, 1 and 2 start below 3276 and
  // pick the rows 1, 2 and 3; 992 starts at 3278 and keeps the row.
  struct Case {
    uint32_t seed;
    float before, after;
    int draws;
  } cases[] = {{0, 0, 1, 2}, {1, 3, 2, 2}, {2, 0, 3, 2}, {992, 2, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    world::World expected_state;
    world::SeedRandom(expected_state, c.seed);
    for (int i = 0; i < c.draws; ++i) world::Rand(expected_state);
    world::SeedRandom(w_, c.seed);
    counters_.caution_variant = c.before;
    w_.effects[0] = {.type = world::kEffectBossCaution, .life = 1};
    std::vector<Drawn> d = Record([&] { DrawOverlayEffects(w_, counters_); });
    EXPECT_EQ(counters_.caution_variant, c.after);
    EXPECT_EQ(w_.random_state, expected_state.random_state);
    ASSERT_EQ(d.size(), 15u);
    EXPECT_TRUE(d[0].Is(cells::kCautionStrip[size_t(c.after)]));
  }
  // Only the first frame draws: later frames keep the row and the generator.
  world::SeedRandom(w_, 0);
  w_.effects[0].life = 2;
  Record([&] { DrawOverlayEffects(w_, counters_); });
  EXPECT_EQ(w_.random_state, 0u);

  // The bands run 8 pixels a frame, the upper to the left, the lower to the
  // right; the boss picture opens in 30 frames and closes in the last 30.
  struct Band {
    int t;
    float picture_h;
  } bands[] = {{1, 224.0f / 30.0f}, {15, 112}, {100, 224}, {210, 224}, {225, 112}, {240, 0}};
  for (const Band& b : bands) {
    SCOPED_TRACE(b.t);
    w_.effects[0].life = b.t;
    std::vector<Drawn> d = Record([&] { DrawOverlayEffects(w_, counters_); });
    ASSERT_EQ(d.size(), 15u);
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      const Drawn& upper = d[size_t(3 * k)];
      const Drawn& lower = d[size_t(3 * k + 1)];
      const Drawn& boss = d[size_t(3 * k + 2)];
      EXPECT_EQ(upper.cx, float(768 - 8 * b.t + 256 * k));
      EXPECT_EQ(upper.cy, 96);
      EXPECT_EQ(lower.cx, float(-128 + 8 * b.t - 256 * k));
      EXPECT_EQ(lower.cy, 384);
      EXPECT_EQ(upper.w, 256);
      EXPECT_EQ(upper.h, 32);
      EXPECT_TRUE(boss.Is(cells::kBossCautionPicture));
      EXPECT_EQ(boss.cx, 320);
      EXPECT_EQ(boss.cy, 240);
      EXPECT_EQ(boss.w, 256);
      EXPECT_NEAR(boss.h, b.picture_h, 1e-3);
    }
  }
}

TEST_F(SceneTest, PlayStateBanners) {
  w_.player.score = 4321;
  struct Case {
    int state;
    Cell sign;
  } cases[] = {{world::kGameOver, cells::kGameOverSign}, {world::kStageClear, cells::kStageClearSign}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    w_.play.state = c.state;
    std::vector<Drawn> d = Record([&] { DrawPlayStateBanner(w_, counters_); });
    ASSERT_EQ(d.size(), 1u + 4u + 2u);  // sign, four digits, 0 and the mark
    EXPECT_TRUE(d[0].Is(c.sign));
    EXPECT_EQ(d[0].cx, 320);
    EXPECT_EQ(d[0].cy, 200);
    EXPECT_EQ(d[0].w, 256);
    EXPECT_EQ(d[0].h, 64);
    EXPECT_TRUE(d[1].Is(cells::kDigit[4]));
    EXPECT_EQ(d[1].cx, 240 + 16 * 2);
    EXPECT_EQ(d[1].cy, 260);
  }
  // The pause sign swings on from where the last pause left it.
  w_.play.state = world::kPaused;
  counters_.pause_swing = 1.0f;
  std::vector<Drawn> d = Record([&] { DrawPlayStateBanner(w_, counters_); });
  ASSERT_GE(d.size(), 3u);  // the veil, the sign, then the hint (render/key_prompts_test.cpp)
  EXPECT_EQ(d[0].color, 0x80000000u);
  EXPECT_EQ(d[0].w, 640);
  EXPECT_TRUE(d[1].Is(cells::kPauseSign));
  float swing = 1.0f + 0.052359868f;
  EXPECT_EQ(counters_.pause_swing, swing);
  float angle = float(std::sin(double(swing))) * 3.141592f / 12.0f;
  const ScreenVertex& v = d[1].call->screen_vertices[1];  // top-right corner, turned
  EXPECT_NEAR(v.x, 320 + std::cos(angle) * 128 - std::sin(angle) * -32, 1e-3);
  EXPECT_NEAR(v.y, 240 + std::sin(angle) * 128 + std::cos(angle) * -32, 1e-3);
  w_.play.state = world::kPlaying;
  EXPECT_TRUE(Record([&] { DrawPlayStateBanner(w_, counters_); }).empty());
  EXPECT_EQ(counters_.pause_swing, swing);

  // The angle keeps the sine in double until it is stored: over the first
  // 24 paused frames (some of which round differently when the sine is
  // stored in a float first) every corner lands on the same bits.
  w_.play.state = world::kPaused;
  counters_.pause_swing = 0.0f;
  float phase = 0.0f;
  for (int n = 1; n <= 24; ++n) {
    SCOPED_TRACE(n);
    phase += 0.052359868f;
    float turn = float(std::sin(double(phase)) * 3.141592f / 12.0f);
    double cs = std::cos(double(turn)), sn = std::sin(double(turn));
    std::vector<Drawn> sign = WithCell(Record([&] { DrawPlayStateBanner(w_, counters_); }), cells::kPauseSign);
    ASSERT_EQ(sign.size(), 1u);
    const float dx[] = {-128, 128, 128, -128}, dy[] = {-32, -32, 32, 32};
    for (size_t i = 0; i < 4; ++i) {
      const ScreenVertex& c = sign[0].call->screen_vertices[i];
      EXPECT_EQ(c.x, float(320.0f + cs * dx[i] - sn * dy[i]));
      EXPECT_EQ(c.y, float(240.0f + sn * dx[i] + cs * dy[i]));
    }
  }
}

TEST_F(SceneTest, SceneryCameraAndQuads) {
  w_.player.x = 480;  // the world moves one unit right and one up
  w_.player.y = 120;
  w_.scenery[0] = {.x = 1, .y = -10, .z = 10, .w = 8, .h = 6, .active = 2, .kind = 1};
  w_.scenery[1] = {.x = 0, .y = 2, .z = 40, .w = 4, .h = 2, .active = 1, .kind = 0};
  w_.scenery[2] = {.x = 3, .y = 4, .z = 20, .w = 8, .h = 4, .active = 1, .kind = 7};
  w_.scenery[3] = {.x = 3, .y = 4, .z = 19, .w = 8, .h = 4, .active = 1, .kind = 5};  // never made: not drawn
  w_.scenery[4] = {.x = 3, .y = 4, .z = 18, .w = 8, .h = 4, .active = 0, .kind = 2};  // free
  std::vector<Drawn> d = Record([&] { DrawScenery(w_, 1, counters_.hud); });
  ASSERT_GE(d.size(), 3u);
  ASSERT_TRUE(d[0].scenery && d[1].scenery && d[2].scenery);
  EXPECT_FALSE(d[3].scenery);
  const DeviceState& s = d[0].call->draw_state;
  EXPECT_EQ(s.fvf, kFvfScenery);
  EXPECT_FLOAT_EQ(s.world.m[3][0], 1.0f);
  EXPECT_FLOAT_EQ(s.world.m[3][1], 1.0f);
  EXPECT_NEAR(s.projection.m[0][0], 1.0f, 1e-5);  // a quarter turn across, aspect 1
  EXPECT_NEAR(s.projection.m[1][1], 1.0f, 1e-5);
  EXPECT_FLOAT_EQ(s.projection.m[2][3], 1.0f);
  EXPECT_NEAR(s.projection.m[3][2], -0.01f * 50.0f / (50.0f - 0.01f), 1e-6);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(s.view.m[i][j], i == j ? 1.0f : 0.0f);
  EXPECT_TRUE(d[0].Normal());

  struct Corner {
    float x, y, z, u, v;
    uint32_t color;
  };
  CellUv ground = ToUv(cells::kGround), cloud = ToUvInset(cells::kCloud2);
  std::vector<std::vector<Corner>> want = {
      // Flat: far edge first.
      {{-3, -10, 13, ground.u, ground.v, 0xFFFFFFFF},
       {5, -10, 13, ground.u + ground.du, ground.v, 0xFFFFFFFF},
       {5, -10, 7, ground.u + ground.du, ground.v + ground.dv, 0xFFFFFFFF},
       {-3, -10, 7, ground.u, ground.v + ground.dv, 0xFFFFFFFF}},
      // The sky: an untextured gradient, dark at the top.
      {{-2, 3, 40, 0, 0, 0xFF463C55}, {2, 3, 40, 0, 0, 0xFF463C55},
       {2, 1, 40, 0, 0, 0xFFFFFCF8}, {-2, 1, 40, 0, 0, 0xFFFFFCF8}},
      {{-1, 6, 20, cloud.u, cloud.v, 0xFFFFFFFF},
       {7, 6, 20, cloud.u + cloud.du, cloud.v, 0xFFFFFFFF},
       {7, 2, 20, cloud.u + cloud.du, cloud.v + cloud.dv, 0xFFFFFFFF},
       {-1, 2, 20, cloud.u, cloud.v + cloud.dv, 0xFFFFFFFF}},
  };
  const char* files[] = {"back.dds", "", "back.dds"};
  for (size_t q = 0; q < want.size(); ++q) {
    SCOPED_TRACE(q);
    EXPECT_EQ(d[q].file, files[q]);
    const auto& v = d[q].call->scenery_vertices;
    ASSERT_EQ(v.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(v[i].x, want[q][i].x);
      EXPECT_EQ(v[i].y, want[q][i].y);
      EXPECT_EQ(v[i].z, want[q][i].z);
      if (q != 1) {
        EXPECT_EQ(v[i].u, want[q][i].u);
        EXPECT_EQ(v[i].v, want[q][i].v);
      }
      EXPECT_EQ(v[i].diffuse, want[q][i].color);
    }
  }
  EXPECT_EQ(cloud.u, 257.0f / 512.0f);
  EXPECT_EQ(cloud.u + cloud.du, 511.0f / 512.0f);
  EXPECT_EQ(cloud.v, 385.0f / 512.0f);
}

// The sky's colours by stage: the evening sky for the menu's backdrop and
// stages 1 and 2, the night sky for stage 3; the rest of the scenery keeps
// its colours.
TEST_F(SceneTest, StageThreeFliesUnderANightSky) {
  w_.scenery[0] = {.x = 0, .y = -10, .z = 10, .w = 8, .h = 6, .active = 2, .kind = 1};
  w_.scenery[1] = {.x = 0, .y = 2, .z = 40, .w = 4, .h = 2, .active = 1, .kind = 0};
  struct Case {
    int32_t stage;
    uint32_t top, bottom;
  };
  const Case cases[] = {
      {0, 0xFF463C55, 0xFFFFFCF8}, {1, 0xFF463C55, 0xFFFFFCF8},
      {2, 0xFF463C55, 0xFFFFFCF8}, {3, 0xFF080A1C, 0xFF403C62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    w_.play.stage = c.stage;
    std::vector<Drawn> d = Record([&] { DrawScenery(w_, 1, counters_.hud); });
    ASSERT_GE(d.size(), 2u);
    ASSERT_TRUE(d[0].scenery && d[1].scenery);
    for (const SceneryVertex& v : d[0].call->scenery_vertices) EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
    const auto& sky = d[1].call->scenery_vertices;
    ASSERT_EQ(sky.size(), 4u);
    EXPECT_EQ(d[1].file, "");
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(sky[i].diffuse, i < 2 ? c.top : c.bottom) << i;
  }
}

// A tree whose picture shows only in part of its cell is drawn over that
// part alone, upright or flat, with the texture coordinates of that part;
// each new load of the sheet is looked at afresh.
TEST_F(SceneTest, SceneryQuadsCoverOnlyTheTexelsThatShow) {
  const std::string dir = krv_test::dds::MakeTempDir();
  // In the tree's cell (0, 128, 64 by 64) the texels of columns x0 to x1 and
  // rows 136 to 191 show.
  auto sheet = [&](int x0, int x1, const char* name) {
    std::vector<uint8_t> rgba(256 * 256 * 4, 0);
    for (int y = 136; y < 192; ++y)
      for (int x = x0; x < x1; ++x) rgba[(size_t(y) * 256 + size_t(x)) * 4 + 3] = 255;
    std::string path = dir + "/" + name;
    EXPECT_TRUE(krv_test::dds::WriteFile(path, krv_test::dds::Argb8888File(256, 256, rgba)));
    LoadTexture(GameTextureSlot(kTexBack), path.c_str(), kFmtA8R8G8B8);
  };
  w_.scenery[0] = {.x = 0, .y = 0, .z = 10, .w = 8, .h = 8, .active = 1, .kind = 2};
  w_.scenery[1] = {.x = 0, .y = -2, .z = 10, .w = 8, .h = 8, .active = 2, .kind = 2};
  struct Case {
    int x0, x1;
    float left, right;
  } cases[] = {{16, 48, -2, 2}, {0, 32, -4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x0);
    sheet(c.x0, c.x1, c.x0 == 16 ? "a.dds" : "b.dds");
    std::vector<Drawn> d = Record([&] { DrawScenery(w_, 1, counters_.hud); });
    ASSERT_GE(d.size(), 2u);
    const float u0 = float(c.x0) / 256.0f, u1 = float(c.x1) / 256.0f;
    const float v0 = 136.0f / 256.0f, v1 = 192.0f / 256.0f;
    for (int q = 0; q < 2; ++q) {
      SCOPED_TRACE(q);
      const auto& v = d[size_t(q)].call->scenery_vertices;
      ASSERT_EQ(v.size(), 4u);
      // Across the height: from 4 above the centre, 1 below the top edge to the bottom.
      const float high = 3.0f, low = -4.0f;
      const float hx[4] = {c.left, c.right, c.right, c.left};
      const float hy[4] = {high, high, low, low};
      const float hu[4] = {u0, u1, u1, u0};
      const float hv[4] = {v0, v0, v1, v1};
      for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].x, hx[i]);
        EXPECT_EQ(q == 0 ? v[i].y : v[i].z - 10.0f, hy[i]);
        EXPECT_EQ(q == 0 ? v[i].z : v[i].y, q == 0 ? 10.0f : -2.0f);
        EXPECT_EQ(v[i].u, hu[i]);
        EXPECT_EQ(v[i].v, hv[i]);
      }
    }
  }
}

}  // namespace
}  // namespace render::testing
