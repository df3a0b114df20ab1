#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/device.h"
#include "render/device_state.h"

// The recording device for tests and the headless runner: keeps every call
// with its arguments so a test can check what a frame drew, in which order,
// with which cells, colours, textures and blend factors.
//
// The log holds the calls since the last Present; Present hands them (with
// the Present call itself) to LastFrame(), so a long headless run keeps only
// two frames in memory. The two logs trade places and keep their room, and a
// draw keeps its few vertices in the call itself, so once a run has seen its
// busiest frame, recording a frame allocates nothing.
//
// Lost device: FailPresents(n) makes the next n calls of Present return false
// (the sign of a lost device), FailPresentsUntilCleared() makes every Present
// fail until ClearPresentFailures(); FailResets(n) makes the next n Resets
// fail. A Reset, failed or not, puts every state back to the defaults of a
// fresh device, as a real reset does, so a test can see that the caller set
// its states again.
//
// Textures: CreateTexture makes one of the picture's size like the real
// device (a missing or bad file gives nullptr); SetAcceptAnyTexture(true) makes
// every load succeed with a 256 by 256 texture instead, for tests without files.

namespace render {

enum class CallKind {
  Reset, Clear, BeginScene, EndScene, Present,
  SetRenderState, SetTextureStageState, SetVertexShader, SetTexture,
  SetTransform, Draw, CreateTexture,
  ReleaseTexture,  // a texture of this device was freed; text = its file
};

// A texture of the recording device: remembers where it came from.
class RecordingDevice;
struct RecordingLink {
  RecordingDevice* device;
};

// Every recorded texture, whichever recording device made it (or none),
// carries the one maker number RecordedMaker().
class RecordedTexture final : public Texture {
 public:
  RecordedTexture(std::string file, TextureFormat format, int width, int height,
                  std::weak_ptr<RecordingLink> link = {})
      : Texture(RecordedMaker()), file_(std::move(file)), format_(format), width_(width), height_(height),
        link_(std::move(link)) {}
  // The maker number of recorded textures.
  static uint64_t RecordedMaker();
  // The texture as a recorded one; nullptr for another kind or none.
  static const RecordedTexture* Of(const Texture* texture) {
    return texture != nullptr && texture->Maker() == RecordedMaker() ? static_cast<const RecordedTexture*>(texture)
                                                             : nullptr;
  }
  ~RecordedTexture() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  const std::string& File() const { return file_; }
  TextureFormat Format() const { return format_; }
  bool MadeBy(const RecordingDevice* device) const {
    auto link = link_.lock();
    return link && link->device == device;
  }

 private:
  std::string file_;
  TextureFormat format_;
  int width_, height_;
  std::weak_ptr<RecordingLink> link_;  // logs the release while the device lives
};

// The vertices of one recorded draw. The game's draws read at most five
// (a quad or an outline), kept in place; a longer draw spills to the heap.
template <typename Vertex>
class RecordedVertices {
 public:
  static constexpr size_t kInPlace = 5;
  // The room in place is only written as far as a draw reads.
  RecordedVertices() {}
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Vertex* data() const { return size_ <= kInPlace ? in_place_.data() : spilled_.data(); }
  Vertex* data() { return size_ <= kInPlace ? in_place_.data() : spilled_.data(); }
  const Vertex& operator[](size_t i) const { return data()[i]; }
  const Vertex* begin() const { return data(); }
  const Vertex* end() const { return data() + size_; }
  void resize(size_t n) {
    if (n > kInPlace) spilled_.resize(n);
    size_ = n;
  }

 private:
  std::array<Vertex, kInPlace> in_place_;
  std::vector<Vertex> spilled_;
  size_t size_ = 0;
};

struct RecordedCall {
  // Only the fields below that have a value start with one; the vertices'
  // room is left as it is until a draw fills it.
  RecordedCall() {}
  CallKind kind = CallKind::Reset;
  // SetRenderState / SetTextureStageState: state and value (stage in `stage`);
  // SetVertexShader: value = format; Clear: value = flags, color, z;
  // CreateTexture: value = format, text = file, ok = whether it loaded.
  uint32_t state = 0;
  uint32_t value = 0;
  uint32_t stage = 0;
  uint32_t color = 0;
  float z = 0.0f;
  bool ok = true;
  std::string text;
  // SetTexture: the texture (nullptr: none) and its file ("" for none).
  const Texture* texture = nullptr;
  // SetTransform.
  TransformType transform = TransformType::World;
  Matrix matrix{};
  // Draw: primitive type and count, the vertices read (as screen or scenery
  // vertices according to the vertex format in force), and the state in force.
  PrimitiveType primitive = PrimitiveType::TriangleFan;
  uint32_t primitive_count = 0;
  RecordedVertices<ScreenVertex> screen_vertices;
  RecordedVertices<SceneryVertex> scenery_vertices;
  DeviceState draw_state;
};

class RecordingDevice final : public Device {
 public:
  bool Reset() override;
  void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
  void BeginScene() override;
  void EndScene() override;
  bool Present() override;
  void SetRenderState(uint32_t state, uint32_t value) override;
  void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override;
  void SetVertexShader(uint32_t fvf) override;
  void SetTexture(uint32_t stage, Texture* texture) override;
  void SetTransform(TransformType type, const Matrix& matrix) override;
  void DrawPrimitiveUP(PrimitiveType type, uint32_t primitive_count, const void* vertices,
                       uint32_t stride) override;
  std::unique_ptr<Texture> CreateTexture(const char* file, DdsImage* image, TextureFormat format) override;
  uint32_t DrawCallsLastFrame() const override { return draws_last_frame_; }

  // The calls since the last Present, and those of the last presented frame.
  const std::vector<RecordedCall>& Calls() const { return calls_; }
  const std::vector<RecordedCall>& LastFrame() const { return last_frame_; }
  // Only the draws of Calls(), in order.
  std::vector<const RecordedCall*> Draws() const;
  void ClearCalls() { calls_.clear(); }

  const DeviceState& State() const { return state_; }
  int PresentCount() const { return presents_; }
  int ResetCount() const { return resets_; }

  void FailPresents(int count) { fail_presents_ = count; }
  void FailPresentsUntilCleared() { fail_presents_ = -1; }
  void ClearPresentFailures() { fail_presents_ = 0; }
  void FailResets(int count) { fail_resets_ = count; }
  void SetAcceptAnyTexture(bool accept) { accept_any_texture_ = accept; }

 private:
  friend class RecordedTexture;
  RecordedCall& Add(CallKind kind);

  std::shared_ptr<RecordingLink> link_ = std::make_shared<RecordingLink>(RecordingLink{this});

  DeviceState state_;
  // The texture bound last and its file, so that binding it again needs no
  // look-up; forgotten when that texture goes.
  const Texture* named_texture_ = nullptr;
  const std::string* named_file_ = nullptr;
  std::vector<RecordedCall> calls_;
  std::vector<RecordedCall> last_frame_;
  int presents_ = 0;
  int resets_ = 0;
  int fail_presents_ = 0;
  int fail_resets_ = 0;
  uint32_t draws_this_frame_ = 0;
  uint32_t draws_last_frame_ = 0;
  bool accept_any_texture_ = false;
};

std::unique_ptr<Device> CreateRecordingDevice();

// The current device as a recording device; nullptr when it is another kind.
RecordingDevice* GetRecordingDevice();

}  // namespace render
