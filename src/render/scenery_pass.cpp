// The 3D scenery behind the play, seen from a camera at the origin looking
// along +z, then the slow-motion tint over it and the heads-up display.
#include <array>

#include "render/cells.h"
#include "render/device.h"
#include "render/game_scene.h"
#include "render/hud.h"
#include "render/matrix.h"
#include "render/primitives.h"
#include "render/textures.h"

namespace render {
namespace {

// The picture of a scenery type: its sheet's cell (none for the sky, an
// untextured gradient) and the colours of its top (or far) and bottom (or
// near) edges.
struct SceneryLook {
  bool known = false;
  bool textured = false;
  Sheet sheet = Sheet::Back;
  CellUv uv{};
  uint32_t top = 0xFFFFFFFF;
  uint32_t bottom = 0xFFFFFFFF;
};

constexpr SceneryLook Textured(Cell c) {
  return {.known = true, .textured = true, .sheet = c.sheet, .uv = ToUv(c)};
}
// The clouds are stretched so far that they keep half a texel off every edge.
constexpr SceneryLook TexturedInset(Cell c) {
  return {.known = true, .textured = true, .sheet = c.sheet, .uv = ToUvInset(c)};
}

constexpr std::array<SceneryLook, 8> kSceneryLooks = {{
    // 0: the sky, dark violet at the top to near white at the bottom.
    {.known = true, .textured = false, .top = 0xFF463C55, .bottom = 0xFFFFFCF8},
    Textured(cells::kGround),
    Textured(cells::kSceneryTree),
    Textured(cells::kSceneryCedar),
    {},  // the scenery never makes types 4 and 5
    {},
    TexturedInset(cells::kCloud),
    TexturedInset(cells::kCloud2),
}};

void SetCamera(Device* d, const world::World& w) {
  // The world follows the player: at the right edge the whole scenery moves
  // about 1.9 units right, so near objects slide far and distant ones little.
  float tx = (w.player.x - 320.0f) / 160.0f;
  float ty = -((w.player.y - 240.0f) / 120.0f);
  d->SetTransform(TransformType::World, MatrixTranslation(tx, ty, 0.0f));
  d->SetTransform(TransformType::View, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
  d->SetTransform(TransformType::Projection,
                  MatrixPerspectiveFovLH(world::kPi / 2.0f, 1.0f, 0.01f, 50.0f));
}

// The parts of each scenery type's cell that show anything, worked out once
// per texture: the trees and clouds are mostly clear texels, and every pixel
// of a quad costs the same to fill whether it shows or not. Eight bands
// follow the outline of a crown or a cone closely enough.
constexpr int kBands = 8;
struct Trim {
  uint64_t load = 0;  // the load of the texture it was worked out for
  const Texture* texture = nullptr;
  int bands = 0;  // 0: the whole cell
  std::array<CellPart, kBands> part;
};
std::array<Trim, kSceneryLooks.size()> g_trims;

const Trim& TrimOf(int kind, const SceneryLook& look, const TextureSlot& slot) {
  Trim& t = g_trims[size_t(kind)];
  if (t.load != slot.load || t.texture != slot.get()) {
    t.load = slot.load;
    t.texture = slot.get();
    // A colour gradient across the quad would have to be cut too: only
    // pictures of one colour are trimmed.
    t.bands = look.textured && look.top == look.bottom
                  ? VisibleBands(slot, look.uv, t.part.data(), kBands)
                  : 0;
  }
  return t;
}

// One quad of the object: the part of its cell between the fractions of
// `p`. Edges across the height (y upright, z flat) run from `high` down.
void DrawSceneryQuad(Device* d, const world::SceneryObject& o, const SceneryLook& look,
                     const CellPart* p) {
  float hw = o.w / 2.0f, hh = o.h / 2.0f;
  float left = o.x - hw, right = o.x + hw;
  float ul = look.uv.u, ur = look.uv.u + look.uv.du;
  float vt = look.uv.v, vb = look.uv.v + look.uv.dv;
  float high = o.active == 1 ? o.y + hh : o.z + hh;
  float low = o.active == 1 ? o.y - hh : o.z - hh;
  if (p != nullptr) {
    left = o.x - hw + o.w * p->left;
    right = o.x - hw + o.w * p->right;
    ul = look.uv.u + look.uv.du * p->left;
    ur = look.uv.u + look.uv.du * p->right;
    const float top = high;
    high = top - o.h * p->top;
    low = top - o.h * p->bottom;
    vt = look.uv.v + look.uv.dv * p->top;
    vb = look.uv.v + look.uv.dv * p->bottom;
  }
  SceneryVertex q[4];
  if (o.active == 1) {  // upright, in the x-y plane
    q[0] = {left, high, o.z, look.top, ul, vt};
    q[1] = {right, high, o.z, look.top, ur, vt};
    q[2] = {right, low, o.z, look.bottom, ur, vb};
    q[3] = {left, low, o.z, look.bottom, ul, vb};
  } else {  // flat, in the x-z plane
    q[0] = {left, o.y, high, look.top, ul, vt};
    q[1] = {right, o.y, high, look.top, ur, vt};
    q[2] = {right, o.y, low, look.bottom, ur, vb};
    q[3] = {left, o.y, low, look.bottom, ul, vb};
  }
  d->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, q, sizeof(SceneryVertex));
}

// Stage 3 flies at night: its sky runs from near black to a deep blue at the
// horizon. Every other stage has the evening sky of the table.
constexpr SceneryLook kNightSky = {.known = true, .textured = false, .top = 0xFF080A1C, .bottom = 0xFF403C62};

const SceneryLook& LookOf(int kind, int32_t stage) {
  if (kind == 0 && stage == 3) return kNightSky;
  return kSceneryLooks[size_t(kind)];
}

void DrawSceneryObject(Device* d, const world::SceneryObject& o, int32_t stage) {
  if (o.active != 1 && o.active != 2) return;
  if (o.kind < 0 || o.kind >= int(kSceneryLooks.size())) return;
  const SceneryLook& look = LookOf(o.kind, stage);
  if (!look.known) return;
  const TextureSlot& slot = SheetSlot(look.sheet);
  d->SetTexture(0, look.textured ? slot.get() : nullptr);
  const Trim* t = look.textured ? &TrimOf(o.kind, look, slot) : nullptr;
  if (t == nullptr || t->bands == 0) {
    DrawSceneryQuad(d, o, look, nullptr);
    return;
  }
  for (int b = 0; b < t->bands; ++b) DrawSceneryQuad(d, o, look, &t->part[size_t(b)]);
}

}  // namespace

void DrawScenery(const world::World& w, int32_t pacing_mode, HudCounters& hud) {
  if (Device* d = GetDevice()) {
    d->SetVertexShader(kFvfScenery);
    SetCamera(d, w);
    SetBlendMode(BlendMode::Normal);
    // Slots 2 to 255 are kept far first, so table order paints back to front.
    for (const world::SceneryObject& o : w.scenery) DrawSceneryObject(d, o, w.play.stage);
    d->SetVertexShader(kFvfScreen);
  }
  // Slow motion leaves the scenery reddish: the screen times (1, 0.5, 0.5).
  SetBlendMode(BlendMode::Multiply);
  if (world::IsSlowMotion(w)) DrawRect(0, 0, 640, 480, 0x00FF8080);
  SetBlendMode(BlendMode::Normal);
  DrawHud(w, pacing_mode, hud);
}

}  // namespace render
