#pragma once
// A recording device with the game texture set of stage 1 loaded (every file
// accepted) and the shell's fixed drawing state, and a readable form of what
// a frame drew: for each draw its sheet file, centre, size, cell, colour and
// blend factors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/clock_headless.h"
#include "render/cells.h"
#include "render/game_scene.h"
#include "render/hud.h"
#include "render/recording_device.h"
#include "render/textures.h"
#include "shell/render_frame.h"
#include "world/enemies.h"
#include "world/world.h"

namespace render::testing {

struct Drawn {
  const RecordedCall* call = nullptr;
  std::string file;  // the texture's file, "" for none
  bool scenery = false;  // a scenery vertex draw
  bool outline = false;  // a line strip
  float cx = 0, cy = 0;  // centre of the corners
  float w = 0, h = 0;    // signed width (top edge) and height (left edge); rotated: lengths
  float x0 = 0, y0 = 0;  // first corner
  CellUv uv;             // from the first and third corners
  uint32_t color = 0;    // of the first vertex
  uint32_t src = 0, dest = 0;

  bool Is(Cell c) const {
    CellUv want = ToUv(c);
    return file == GameTextureFile(GameTexture(int(c.sheet)), 1) && uv == want;
  }
  bool Blend(uint32_t s, uint32_t d) const { return src == s && dest == d; }
  bool Normal() const { return Blend(kBlendSrcAlpha, kBlendInvSrcAlpha); }
  bool Additive() const { return Blend(kBlendSrcAlpha, kBlendOne); }
  bool PlainAdditive() const { return Blend(kBlendOne, kBlendOne); }
  bool Multiply() const { return Blend(kBlendZero, kBlendSrcColor); }
};

inline std::vector<Drawn> Describe(const std::vector<const RecordedCall*>& draws) {
  std::vector<Drawn> out;
  for (const RecordedCall* c : draws) {
    Drawn d;
    d.call = c;
    if (const RecordedTexture* t = RecordedTexture::Of(c->draw_state.texture)) d.file = t->File();
    d.src = c->draw_state.src_blend;
    d.dest = c->draw_state.dest_blend;
    d.outline = c->primitive == PrimitiveType::LineStrip;
    if (!c->scenery_vertices.empty()) {
      d.scenery = true;
      d.color = c->scenery_vertices[0].diffuse;
    } else if (c->screen_vertices.size() >= 4) {
      const auto& v = c->screen_vertices;
      d.cx = (v[0].x + v[1].x + v[2].x + v[3].x) / 4;
      d.cy = (v[0].y + v[1].y + v[2].y + v[3].y) / 4;
      d.x0 = v[0].x;
      d.y0 = v[0].y;
      bool upright = v[0].y == v[1].y && v[0].x == v[3].x;
      if (upright) {
        d.w = v[1].x - v[0].x;
        d.h = v[3].y - v[0].y;
      } else {
        d.w = float(std::hypot(v[1].x - v[0].x, v[1].y - v[0].y));
        d.h = float(std::hypot(v[3].x - v[0].x, v[3].y - v[0].y));
      }
      d.uv = {v[0].u, v[0].v, v[2].u - v[0].u, v[2].v - v[0].v};
      d.color = v[0].diffuse;
    }
    out.push_back(d);
  }
  return out;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Headless);
    platform::headless::SetClock(0);
    SetDevice(CreateRecordingDevice());
    device_ = GetRecordingDevice();
    device_->SetAcceptAnyTexture(true);
    LoadGameTextures(1, true);
    shell::SetupRenderStates();  // the game's fixed drawing state
    device_->ClearCalls();
    // A quiet play: nothing in the tables, the player in the middle.
    w_.play.state = world::kPlaying;
    w_.play.stage = 1;
    w_.player.x = 320;
    w_.player.y = 240;
  }
  void TearDown() override {
    ReleaseGameTextures();
    ReleaseDevice();
  }

  // What one call drew, the calls log cleared first.
  template <typename F>
  std::vector<Drawn> Record(F draw) {
    device_->ClearCalls();
    draw();
    return Describe(device_->Draws());
  }
  std::vector<Drawn> Frame(int pacing_mode = 1) {
    return Record([&] { DrawGameScene(w_, pacing_mode, counters_); });
  }

  RecordingDevice* device_ = nullptr;
  world::World w_;
  SceneCounters counters_;  // the run's, fresh for each test
};

// Draws of a given cell, in order.
inline std::vector<Drawn> WithCell(const std::vector<Drawn>& all, Cell c) {
  std::vector<Drawn> out;
  for (const Drawn& d : all)
    if (d.Is(c)) out.push_back(d);
  return out;
}

inline std::vector<Drawn> Outlines(const std::vector<Drawn>& all) {
  std::vector<Drawn> out;
  for (const Drawn& d : all)
    if (d.outline) out.push_back(d);
  return out;
}

}  // namespace render::testing
