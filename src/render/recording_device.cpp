/*
 * Stands in for a real device by logging calls instead of drawing. The setters log their
 * arguments, and those for states, vertex format, transforms and the stage 0 texture also update
 * state_, which each draw copies into its own record. Present closes the frame by moving the log
 * to last_frame_. Textures hold a weak link back to the device, through which their destruction is
 * logged and the remembered file name dropped.
 */
#include "render/recording_device.h"

#include <cstring>
#include <utility>

#include "platform/steps.h"
#include "render/dds.h"

namespace render {

uint64_t RecordedTexture::RecordedMaker() {
  static const uint64_t maker = NewTextureMaker();
  return maker;
}

RecordedTexture::~RecordedTexture() {
  // The link expires with the device, so a texture that outlives it logs nothing and never touches
  // the dead device.
  if (auto link = link_.lock()) {
    RecordingDevice* d = link->device;
    // named_file_ points into this texture's own string, and a later texture could get the same
    // address, so both pointers must be cleared here.
    if (d->named_texture_ == this) {
      d->named_texture_ = nullptr;
      d->named_file_ = nullptr;
    }
    d->Add(CallKind::ReleaseTexture).text = file_;
  }
}

// The reference holds only until the next Add, which may move the log's storage; callers fill it
// in at once.
RecordedCall& RecordingDevice::Add(CallKind kind) {
  calls_.emplace_back();
  calls_.back().kind = kind;
  return calls_.back();
}

bool RecordingDevice::Reset() {
  ++resets_;
  state_ = DeviceState{};
  bool ok = true;
  if (fail_resets_ > 0) {
    --fail_resets_;
    ok = false;
  }
  Add(CallKind::Reset).ok = ok;
  return ok;
}

void RecordingDevice::Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
  RecordedCall& c = Add(CallKind::Clear);
  c.value = flags;
  c.color = color;
  c.z = z;
  // The stencil value has no field of its own and is kept in stage, as a draw's stride is.
  c.stage = stencil;
}

void RecordingDevice::BeginScene() { Add(CallKind::BeginScene); }
void RecordingDevice::EndScene() { Add(CallKind::EndScene); }

bool RecordingDevice::Present() {
  platform::NoteStep("frame");
  bool ok = true;
  // A positive count runs down, so 2 fails two calls; the -1 of FailPresentsUntilCleared is never
  // counted and fails until cleared.
  if (fail_presents_ != 0) {
    if (fail_presents_ > 0) --fail_presents_;
    ok = false;
  }
  // Logged before the swap, so that the Present ends up in the frame it closes. A failed one
  // closes its frame too.
  Add(CallKind::Present).ok = ok;
  ++presents_;
  draws_last_frame_ = draws_this_frame_;
  draws_this_frame_ = 0;
  // The logs trade places, each keeping its room for the frames to come.
  std::swap(last_frame_, calls_);
  calls_.clear();
  return ok;
}

void RecordingDevice::SetRenderState(uint32_t state, uint32_t value) {
  platform::NoteStep("state");
  state_.SetRenderState(state, value);
  RecordedCall& c = Add(CallKind::SetRenderState);
  c.state = state;
  c.value = value;
}

void RecordingDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
  platform::NoteStep("state");
  state_.SetTextureStageState(stage, state, value);
  RecordedCall& c = Add(CallKind::SetTextureStageState);
  c.stage = stage;
  c.state = state;
  c.value = value;
}

void RecordingDevice::SetVertexShader(uint32_t fvf) {
  platform::NoteStep("state");
  state_.fvf = fvf;
  Add(CallKind::SetVertexShader).value = fvf;
}

void RecordingDevice::SetTexture(uint32_t stage, Texture* texture) {
  if (stage == 0) state_.texture = texture;
  RecordedCall& c = Add(CallKind::SetTexture);
  c.stage = stage;
  c.texture = texture;
  if (texture == nullptr) return;
  if (texture != named_texture_) {
    // Only this device's textures are remembered: they say when they go.
    const RecordedTexture* t = RecordedTexture::Of(texture);
    // A recorded texture from elsewhere still gets its file logged, but another kind of texture
    // leaves the text empty.
    if (t == nullptr || !t->MadeBy(this)) {
      if (t) c.text = t->File();
      return;
    }
    named_texture_ = texture;
    named_file_ = &t->File();
  }
  c.text = *named_file_;
}

void RecordingDevice::SetTransform(TransformType type, const Matrix& matrix) {
  state_.SetTransform(type, matrix);
  RecordedCall& c = Add(CallKind::SetTransform);
  c.transform = type;
  c.matrix = matrix;
}

void RecordingDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitive_count,
                                      const void* vertices, uint32_t stride) {
  ++draws_this_frame_;
  RecordedCall& c = Add(CallKind::Draw);
  c.primitive = type;
  c.primitive_count = primitive_count;
  c.stage = stride;
  c.draw_state = state_;
  uint32_t n = VertexCount(type, primitive_count);
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  // A draw without vertices is still counted and logged, with its vertex lists empty.
  if (vertices == nullptr) return;
  // The format in force decides how the bytes are read, and the stride check keeps each copy
  // within its vertex. A wider stride is stepped over; any other format records no vertices.
  if (state_.fvf == kFvfScreen && stride >= sizeof(ScreenVertex)) {
    c.screen_vertices.resize(n);
    ScreenVertex* out = c.screen_vertices.data();
    for (uint32_t i = 0; i < n; ++i)
      std::memcpy(&out[i], bytes + size_t{i} * stride, sizeof(ScreenVertex));
  } else if (state_.fvf == kFvfScenery && stride >= sizeof(SceneryVertex)) {
    c.scenery_vertices.resize(n);
    SceneryVertex* out = c.scenery_vertices.data();
    for (uint32_t i = 0; i < n; ++i)
      std::memcpy(&out[i], bytes + size_t{i} * stride, sizeof(SceneryVertex));
  }
}

std::unique_ptr<Texture> RecordingDevice::CreateTexture(const char* file, DdsImage* image,
                                                        TextureFormat format) {
  RecordedCall& c = Add(CallKind::CreateTexture);
  c.value = format;
  c.text = file ? file : "";
  std::unique_ptr<Texture> texture;
  if (accept_any_texture_) {
    texture = std::make_unique<RecordedTexture>(c.text, format, 256, 256, link_);
  } else if (image != nullptr) {
    texture = std::make_unique<RecordedTexture>(c.text, format, image->width, image->height, link_);
  }
  // The reference c is still good here because making a texture adds no call to the log.
  c.ok = texture != nullptr;
  return texture;
}

// The pointers lead into calls_, so use them before another call is logged or the log is cleared.
std::vector<const RecordedCall*> RecordingDevice::Draws() const {
  std::vector<const RecordedCall*> draws;
  for (const RecordedCall& c : calls_)
    if (c.kind == CallKind::Draw) draws.push_back(&c);
  return draws;
}

std::unique_ptr<Device> CreateRecordingDevice() { return std::make_unique<RecordingDevice>(); }

// With no current device the cast of a null pointer gives nullptr as well.
RecordingDevice* GetRecordingDevice() { return dynamic_cast<RecordingDevice*>(GetDevice()); }

}  // namespace render
