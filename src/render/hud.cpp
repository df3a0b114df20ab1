#include "render/hud.h"

#include <algorithm>

#include "platform/clock.h"
#include "render/cells.h"
#include "render/primitives.h"
#include "world/enemies.h"

namespace render {
namespace {


constexpr int kGaugeWidth = 128;
constexpr int kFlashFrames = 20;

// The gauge value in whole pixels, never wider than the bar's cell.
int FillWidth(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= float(kGaugeWidth)) return kGaugeWidth;
  return int(value);
}

// A full gauge throws off a copy of its bar that grows to twice its size and
// fades out over 20 drawn frames; `counter` is the frames it has been full.
int AdvanceFlash(int counter) { return std::min(counter + 1, kFlashFrames); }

void DrawGhost(Cell bar, float cx, float cy, int counter) {
  if (counter <= 1) return;
  float grown = float(counter) / float(kFlashFrames);
  float s = grown + 1.0f;
  float fade = 1.0f - grown;
  DrawSpriteFaded(bar, cx, cy, 128.0f * s, 24.0f * s, int(fade * 255.0f));
}

// The freeze flash's growth: full size after 15 of its 61 frames.
float FreezeGrowth(const world::World& w) {
  float a = world::FreezeFlashProgress(w) * 4.0f;
  return std::min(a, 1.0f);
}

}  // namespace

void DrawGauges(const world::Player& p, HudCounters& hud) {
  // Slow motion: full from 127; fill and full bar from the right half of the
  // row, the frame from the left half.
  DrawSpriteAt(cells::kSlowGaugeFrame, 32, 408, 128, 24);
  if (p.gauge < 127.0f) {
    int w = FillWidth(p.gauge);
    DrawSpriteAt(LeftPart(cells::kSlowGaugeBar, w), 32, 408, float(w), 24);
    hud.gauge_flash = 0;
  } else {
    hud.gauge_flash = AdvanceFlash(hud.gauge_flash);
    DrawGhost(cells::kSlowGaugeBar, 96, 420, hud.gauge_flash);
    DrawSpriteAt(cells::kSlowGaugeBar, 32, 408, 128, 24);
  }

  // Charge: full only above 127; the charging fill from the right half, the
  // full and the running charged bar from the left half, one pixel lower
  // than the frame.
  DrawSpriteAt(cells::kChargeGaugeFrame, 32, 443, 128, 24);
  if (p.charged) {
    int w = FillWidth(p.charge);
    DrawSpriteAt(LeftPart(cells::kChargeGaugeFrame, w), 32, 444, float(w), 24);
  } else if (p.charge > 127.0f) {
    hud.charge_flash = AdvanceFlash(hud.charge_flash);
    DrawGhost(cells::kChargeGaugeFrame, 96, 456, hud.charge_flash);
    DrawSpriteAt(cells::kChargeGaugeFrame, 32, 444, 128, 24);
  } else {
    int w = FillWidth(p.charge);
    DrawSpriteAt(LeftPart(cells::kChargeGaugeFill, w), 32, 444, float(w), 24);
    hud.charge_flash = 0;
  }
}

void DrawLives(const world::Player& p) {
  // At most twenty icons, of which fifteen reach into the screen; the count
  // as a number from eleven lives on.
  int drawn = 0;
  for (int i = 0; i < p.lives && i < 20; ++i, ++drawn)
    DrawSprite(cells::kCraft, float(200 + 32 * i), 456, 32, 32);
  if (drawn > 10) DrawNumber(544, 416, p.lives);
}

void CountDrawnFrame(int32_t pacing_mode, HudCounters& hud) {
  uint32_t now = platform::TimeGetTime();
  hud.frames_counted += pacing_mode == 2 ? 2 : 1;
  if (now - hud.last_publication >= 1000u) {
    hud.last_publication = now;
    hud.shown_frame_rate = hud.frames_counted;
    hud.frames_counted = 0;
  }
}

void DrawHud(const world::World& w, int32_t pacing_mode, HudCounters& hud) {
  // The panel: three pieces drawn mirrored, the first two turned by half a
  // turn, the end cap upside down.
  DrawSprite(cells::kPanelTop, 174, 14, -256, -32);
  DrawSprite(cells::kPanelMiddle, 126, 46, -160, -32);
  DrawSprite(cells::kPanelEnd, 24, 30, 48, -64);
  DrawGauges(w.player, hud);
  DrawLives(w.player);
  CountDrawnFrame(pacing_mode, hud);
  DrawNumber(616, 16, hud.shown_frame_rate);
  DrawNumberEx(8, 32, w.player.score, 255, 1);
}

void DrawFreezeBackdrop(const world::World& w) {
  DrawRect(0, 0, 640, 480, 0x40000000);
  SetBlendMode(BlendMode::Additive);
  float a = FreezeGrowth(w);
  // Only a boss starts the flash; without one in the table the screen only
  // darkens.
  for (int slot = 0; slot < world::kEnemySlots; ++slot) {
    if (!world::IsBoss(w, slot)) continue;
    const world::Enemy& boss = w.enemies[size_t(slot)];
    DrawSprite(cells::kEffectBlast, boss.x, boss.y, 384.0f * a, 384.0f * a);
    break;
  }
  SetBlendMode(BlendMode::Normal);
}

void DrawFreezeBand(const world::World& w) {
  float a = FreezeGrowth(w);
  float slide = (1.0f - a) * 320.0f;
  // A slanted band over the lower right quarter, dark blue along its inner
  // edge and pale toward the screen edge, sliding in from the right.
  ScreenVertex band[4] = {
      {420.0f + slide, 380.0f, 0.0f, 1.0f, 0xFF4957C1, 0.0f, 0.0f},
      {320.0f + slide, 480.0f, 0.0f, 1.0f, 0xFF4957C1, 0.0f, 0.0f},
      {640.0f + slide, 480.0f, 0.0f, 1.0f, 0xFFC0CBF3, 0.0f, 0.0f},
      {640.0f + slide, 380.0f, 0.0f, 1.0f, 0xFFC0D1F3, 0.0f, 0.0f},
  };
  DrawColoredQuad(band);
  int stage = w.play.stage;
  if (stage >= 1 && stage <= int(cells::kFreezePortrait.size()))
    DrawSprite(cells::kFreezePortrait[size_t(stage - 1)], 576.0f + slide, 400, 256, 256);
}

}  // namespace render
