#include "render/game_scene.h"

#include "render/key_prompts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/cells.h"
#include "render/hud.h"
#include "render/key_prompts.h"
#include "render/primitives.h"
#include "world/bullets.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/enemy_types.h"
#include "world/player.h"

namespace render {
namespace {


constexpr uint32_t kHitBoxColor = 0xFF00FF00;
constexpr uint32_t kGrazeBoxColor = 0xC0FFC040;

// The square outline slow motion shows around a thing: half side r.
void DrawHitBox(float x, float y, int32_t r, uint32_t color) {
  float fr = float(r);
  DrawRectOutline(x - fr, y - fr, float(2 * r), float(2 * r), color);
}

// Truncation toward zero of a value the world keeps in range; one far out of
// range (a damaged record) is held at the int limits instead of overflowing.
int Trunc(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return int(v);
}

float Heading(float vx, float vy) { return float(std::atan2(double(vy), double(vx))); }

// A cell of an animation table by frame; false (nothing drawn) for a frame
// the table does not have.
template <size_t N>
bool FrameCell(const std::array<Cell, N>& frames, int32_t f, Cell& out) {
  if (f < 0 || f >= int32_t(N)) return false;
  out = frames[size_t(f)];
  return true;
}

void DrawCompanion(const world::Companion& c) {
  Cell face;
  if (FrameCell(cells::kCompanionFace, c.face, face)) DrawSpriteRotated(face, c.x, c.y, 48, 48, c.spin);
}

// life / initial life; an effect without an initial life counts as spent.
float LifeRatio(const world::Effect& e) {
  if (e.initial_life == 0) return 0.0f;
  return float(e.life) / float(e.initial_life);
}

uint32_t WhiteWithAlpha(int alpha) { return (uint32_t(alpha) & 0xFF) << 24 | 0x00FFFFFF; }

// On the banner's first frame: about one caution in ten shows one of the
// three rarer strips. The picture's only draws from the world's generator.
void PickCautionVariant(world::World& w, const world::Effect& e, SceneCounters& counters) {
  if (e.life == 1 && world::Rand(w) < 3276) {
    float pick = float(world::Rand(w)) / 32768.0f * 3.0f;
    counters.caution_variant = float(int(pick) + 1);
  }
}

void DrawBossCaution(world::World& w, const world::Effect& e, SceneCounters& counters) {
  int32_t t = e.life;
  PickCautionVariant(w, e, counters);
  float a = 1.0f;
  if (t < 30) a = float(t) / 30.0f;
  else if (t > 210) a = float(240 - t) / 30.0f;
  Cell strip;
  bool has_strip = FrameCell(cells::kCautionStrip, int32_t(counters.caution_variant), strip);
  for (int k = 0; k < 5; ++k) {
    // Two bands, the upper running left, the lower running right; the boss
    // picture opens in 30 frames and closes in the last 30, drawn once per
    // band step, which deepens its translucent parts.
    if (has_strip) {
      DrawSprite(strip, float(768 - 8 * t + 256 * k), 96, 256, 32);
      DrawSprite(strip, float(-128 + 8 * t - 256 * k), 384, 256, 32);
    }
    DrawSprite(cells::kBossCautionPicture, 320, 240, 256, 224.0f * a);
  }
}

float ChapterBannerX(int32_t t) {
  // Slides in from the right, drifts left, then flies out to the left.
  if (t <= 30) return float(410 + 10 * (30 - t));
  if (t < 150) return float(320 + (120 - t));
  return float(230 - 10 * (t - 150));
}

}  // namespace

void DrawPlayerShots(const world::World& w) {
  SetBlendMode(BlendMode::Additive);
  for (const world::Bullet& b : w.bullets) {
    if (b.type == world::kBulletHoming) {  // a long trail and a soft head
      for (int k = 0; k < 8; ++k)
        DrawSpriteFaded(cells::kEffectFlare, b.x - float(k) * b.vx / 1.2f, b.y - float(k) * b.vy / 1.2f, 24,
                        24, (8 - k) * 24 - 1);
      DrawSpriteFaded(cells::kEffectFlare, b.x, b.y, 64, 64, 64);
    } else if (b.type == world::kBulletShot) {  // a short trail
      for (int k = 0; k < 6; ++k)
        DrawSpriteFaded(cells::kEffectFlare, b.x - float(k) * b.vx / 1.8f, b.y - float(k) * b.vy / 1.8f, 24,
                        24, (6 - k) * 32);
    }
  }
  SetBlendMode(BlendMode::Normal);
}

void DrawPlayer(const world::World& w, SceneCounters& counters) {
  // Hidden for the first 60 frames after a respawn, then on every other
  // drawn frame while invulnerable.
  if (!world::IsPlayerActive(w)) return;
  if (world::IsPlayerInvulnerable(w)) {
    counters.blink_toggle = !counters.blink_toggle;
    if (!counters.blink_toggle) return;
  }
  const world::Player& p = w.player;
  bool slow = world::IsSlowMotion(w);
  SetBlendMode(BlendMode::PlainAdditive);
  if (p.charged) DrawSprite(cells::kEffectFlare, p.x, p.y, 96, 96);
  if (slow) {
    float s = p.gauge <= 64.0f ? p.gauge + 32.0f : 96.0f;
    DrawSprite(cells::kEffectRing, p.x, p.y, s, s);
  }
  SetBlendMode(BlendMode::Normal);
  DrawSpriteRotated(cells::kCraft, p.x, p.y, 64, 64, p.bank);
  if (slow) {
    DrawHitBox(p.x, p.y, p.graze_radius, kGrazeBoxColor);
    DrawHitBox(p.x, p.y, p.hit_radius, kHitBoxColor);
  }
  if (w.companion.held) DrawCompanion(w.companion);
}

void DrawCompanionInFlight(const world::World& w) {
  // It does not blink with the player.
  const world::Companion& c = w.companion;
  if (c.held) return;
  DrawCompanion(c);
  if (world::IsSlowMotion(w)) DrawHitBox(c.x, c.y, c.radius, kHitBoxColor);
}

void DrawEnemyBullets(const world::World& w) {
  SetBlendMode(BlendMode::Normal);
  for (const world::Bullet& b : w.bullets) {
    switch (b.type) {
      case world::kBulletRound: DrawSprite(cells::kBulletRound, b.x, b.y, 24, 24); break;
      case world::kBulletRound2: DrawSprite(cells::kBulletRound2, b.x, b.y, 24, 24); break;
      case world::kBulletBrake:
        // A pellet that becomes a needle along its flight once it has turned
        // toward the player.
        if (b.timer <= 90) DrawSprite(cells::kBulletPellet, b.x, b.y, 24, 24);
        else DrawSpriteRotated(cells::kNeedle6, b.x, b.y, 112, 16, Heading(b.vx, b.vy));
        break;
      case world::kBulletSmall: DrawSpriteRotated(cells::kNeedle10, b.x, b.y, 112, 16, Heading(b.vx, b.vy)); break;
      case world::kBulletSmall2: DrawSpriteRotated(cells::kNeedle11, b.x, b.y, 112, 16, Heading(b.vx, b.vy)); break;
      default: break;
    }
    // Every bullet's box, the player's shots included, right after its own
    // picture: a bullet later in the table covers the boxes before it.
    if (b.type != world::kBulletNone && world::IsSlowMotion(w)) DrawHitBox(b.x, b.y, b.radius, kHitBoxColor);
  }

  // Beam segments: a row of eight glows along the path, full size while the
  // timer is at most 25, shrinking toward nothing as it nears 50.
  SetBlendMode(BlendMode::Additive);
  for (const world::Bullet& b : w.bullets) {
    if (b.type != world::kBulletBeamWide && b.type != world::kBulletBeam) continue;
    float e = std::min(2.0f * float(50 - b.timer) / 50.0f, 1.0f);
    float size = e * (b.type == world::kBulletBeamWide ? 64.0f : 32.0f);
    int alpha = Trunc(e * 96.0f + 32.0f);
    for (int j = 0; j < 8; ++j)
      DrawSpriteFaded(cells::kEffectRing, b.x + float(4 * j) * b.vx, b.y + float(4 * j) * b.vy, size, size,
                      alpha);
  }
  SetBlendMode(BlendMode::Normal);
}

void DrawBoss(const world::World& w, int slot, SceneCounters& counters) {
  const world::Enemy& e = w.enemies[size_t(slot)];
  int32_t p = e.hp;
  float bar = 0.0f;
  Cell picture;
  bool has_picture = false;
  if (e.type == world::kBossFirst) {
    has_picture = FrameCell(p >= 400 ? cells::kBoss1Picture : cells::kBoss1Damaged, e.frame, picture);
    bar = float(p) / 600.0f;
  } else {
    int32_t i = e.frame < 0 || e.frame > 3 ? -1 : e.frame + (p < 400 ? 4 : 0);
    has_picture = FrameCell(cells::kBoss2Picture, i, picture);
    bar = float(p) / 1000.0f;
  }
  if (has_picture) DrawSprite(picture, e.x, e.y, 128, 128);
  DrawRect(e.x - 32.0f, e.y - 96.0f, 64, 4, 0xFF000000);
  DrawRect(e.x - 31.0f, e.y - 95.0f, 62.0f * bar, 2, 0xFFFFFF00);
  counters.boss_timer_blink = (counters.boss_timer_blink + 1) % 60;
  // The seconds left; a beaten boss blinks them until fewer than 11 frames
  // are left, a boss whose time has run out shows none.
  int32_t t = e.age;
  if (t >= 0 && (p > 0 || counters.boss_timer_blink < 30 || t < 11)) DrawNumber(296, 16, t / 60);
}

void DrawEnemies(const world::World& w, SceneCounters& counters) {
  SetBlendMode(BlendMode::Normal);
  for (int slot = 0; slot < world::kEnemySlots; ++slot) {
    const world::Enemy& e = w.enemies[size_t(slot)];
    if (e.type == world::kEnemyNone) continue;
    Cell c;
    switch (e.type) {
      case world::kTohu1: case world::kTohu2:
        if (FrameCell(cells::kTohu, e.frame, c)) DrawSprite(c, e.x, e.y, 48, 48);
        break;
      case world::kHaniwa1: case world::kHaniwa2:
        if (FrameCell(cells::kHaniwa, e.frame, c)) DrawSprite(c, e.x, e.y, 48, 48);
        break;
      case world::kDownpage1: case world::kDownpage2:
        if (FrameCell(cells::kDownpage, e.frame, c)) DrawSprite(c, e.x, e.y, 96, 96);
        break;
      case world::kEscortFirst: case world::kEscortSecond:
        if (FrameCell(cells::kEscort, e.frame, c)) DrawSprite(c, e.x, e.y, 48, 48);
        break;
      case world::kDaikon1: case world::kDaikon2:  // hang upside down in the upper half
        if (FrameCell(cells::kDaikon, e.frame, c))
          DrawSpriteRotated(c, e.x, e.y, 48, 48, e.y <= 240.0f ? world::kPi : 0.0f);
        break;
      case world::kPanda1:  // head first along its flight
        if (FrameCell(cells::kPanda, e.frame, c))
          DrawSpriteRotated(c, e.x, e.y, 48, 48,
                            float(std::atan2(double(e.vy), double(e.vx)) + 1.570796f));
        break;
      case world::kBossFirst: case world::kBossSecond: DrawBoss(w, slot, counters); break;
      default: break;
    }
    if (world::IsSlowMotion(w) && e.dying == 0) DrawHitBox(e.x, e.y, e.radius, kHitBoxColor);
  }
}

void DrawEffects(const world::World& w) {
  SetBlendMode(BlendMode::Additive);
  for (const world::Effect& e : w.effects) {
    float r = LifeRatio(e);
    float size = float(e.size);
    switch (e.type) {
      case world::kEffectSpark:
      case world::kEffectGrazeSpark:
      case world::kEffectParticle: {
        // Shrink and fade in their last quarter.
        Cell c = e.type == world::kEffectSpark ? cells::kEffectSpark
                 : e.type == world::kEffectGrazeSpark ? cells::kEffectFlare : cells::kEffectRing;
        float s = size * r;
        DrawSpriteFaded(c, e.x, e.y, s, s, Trunc(std::min(1024.0f * r, 255.0f)));
        break;
      }
      case world::kEffectRing: {
        float s = size * (1.0f - r);
        DrawSprite(cells::kEffectRing, e.x, e.y, s, s);
        break;
      }
      case world::kEffectBlast: {
        float l = float(e.life + 12), l0 = float(e.initial_life + 12);
        float s = size * (1.0f - (l * l) / (l0 * l0));
        DrawSpriteFaded(cells::kEffectBlast, e.x, e.y, s, s, Trunc(255.0f * r));
        break;
      }
      default: break;
    }
  }
  SetBlendMode(BlendMode::Normal);
}

void DrawOverlayEffects(world::World& w, SceneCounters& counters) {
  SetBlendMode(BlendMode::Normal);
  for (const world::Effect& e : w.effects) {
    int32_t t = e.life;  // counts up for the marker and the banners
    switch (e.type) {
      case world::kEffectCautionMarker: {
        // Grows and turns once in 30 frames, then stands.
        float a = std::min(float(t) / 30.0f, 1.0f);
        DrawSpriteRotated(cells::kCautionMarker, e.x, e.y, 96.0f * a, 64.0f * a, 2.0f * world::kPi * a);
        break;
      }
      case world::kEffectChapter:
        DrawSprite(cells::kChapterBanner, ChapterBannerX(t), 240, 256, 128);
        break;
      case world::kEffectBossCaution: DrawBossCaution(w, e, counters); break;
      case world::kEffectScorePopup: {
        int alpha = e.initial_life == 0 ? 0 : Trunc(255.0f * float(e.life) / float(e.initial_life));
        DrawNumberEx(e.x, e.y, e.size, alpha, 0);
        break;
      }
      default: break;
    }
  }
  SetBlendMode(BlendMode::Additive);
  for (const world::Effect& e : w.effects) {
    float r = LifeRatio(e);
    if (e.type == world::kEffectFade)  // brightens toward white
      DrawRect(0, 0, 640, 480, WhiteWithAlpha(Trunc(255.0f - 255.0f * r)));
    else if (e.type == world::kEffectFlash)  // a flash that fades
      DrawRect(0, 0, 640, 480, WhiteWithAlpha(Trunc(255.0f * r)));
  }
  SetBlendMode(BlendMode::Normal);
}

void DrawPlayStateBanner(const world::World& w, SceneCounters& counters) {
  switch (w.play.state) {
    case world::kGameOver:
      DrawSprite(cells::kGameOverSign, 320, 200, 256, 64);
      DrawNumberEx(240, 260, w.player.score, 255, 1);
      DrawEndPrompt(w);
      break;
    case world::kStageClear:
      DrawSprite(cells::kStageClearSign, 320, 200, 256, 64);
      DrawNumberEx(240, 260, w.player.score, 255, 1);
      DrawEndPrompt(w);
      break;
    case world::kPaused: {
      // The sign swings 15 degrees either way, once in 120 drawn frames.
      DrawRect(0, 0, 640, 480, 0x80000000);
      counters.pause_swing += 0.052359868f;
      float angle = float(std::sin(double(counters.pause_swing)) * world::kPi / 12.0f);
      DrawSpriteRotated(cells::kPauseSign, 320, 240, 256, 64, angle);
      DrawPauseHint(w);
      break;
    }
    default: break;
  }
}

void DrawGameScene(world::World& w, int32_t pacing_mode, SceneCounters& counters) {
  bool freeze = world::IsFreezeFlashActive(w);
  DrawScenery(w, pacing_mode, counters.hud);
  DrawPlayerShots(w);
  if (freeze) {
    // The player stays bright above the darkened screen.
    DrawEnemyBullets(w);
    DrawFreezeBackdrop(w);
    DrawPlayer(w, counters);
  } else {
    DrawPlayer(w, counters);
    DrawEnemyBullets(w);
  }
  DrawEnemies(w, counters);
  DrawCompanionInFlight(w);
  DrawEffects(w);
  DrawOverlayEffects(w, counters);
  if (freeze) DrawFreezeBand(w);
  DrawPlayStateBanner(w, counters);
}

void TakePictureDraws(world::World& w, SceneCounters& counters) {
  for (const world::Effect& e : w.effects)
    if (e.type == world::kEffectBossCaution) PickCautionVariant(w, e, counters);
  if (world::IsPlayerActive(w) && world::IsPlayerInvulnerable(w)) counters.blink_toggle = !counters.blink_toggle;
}

}  // namespace render
