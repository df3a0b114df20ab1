#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/screen.h"
#include "platform/status.h"
#include "render/dds.h"

// The graphics device: exactly the operations the game draws with. The state
// and format numbers keep their classic Direct3D 8 values so that the calls
// read as the drawing code's tables give them.
//
// Two implementations: the OpenGL 3.3 device (gl_device.h and the gl_*.cpp
// files, the only render files that include GL or SDL headers) and the recording device
// (recording_device.h), which keeps every call so tests can check what a frame
// drew. A new device, and a device after Reset, starts from the defaults in
// device_state.h; the shell then sets the game's fixed states.

namespace render {

// Render states (SetRenderState) and values.
enum RenderStateType : uint32_t {
  kRsZEnable = 7,
  kRsFillMode = 8,
  kRsZWriteEnable = 14,
  kRsSrcBlend = 19,
  kRsDestBlend = 20,
  kRsCullMode = 22,
  kRsZFunc = 23,
  kRsAlphaBlendEnable = 27,
  kRsLighting = 137,
};
enum BlendFactor : uint32_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendInvSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInvDestAlpha = 8,
  kBlendDestColor = 9,
  kBlendInvDestColor = 10,
  kBlendSrcAlphaSat = 11,
};
constexpr uint32_t kCullNone = 1;
constexpr uint32_t kCullCw = 2;
constexpr uint32_t kCullCcw = 3;

// Depth comparisons (kRsZFunc).
enum CompareFunc : uint32_t {
  kCmpNever = 1,
  kCmpLess = 2,
  kCmpEqual = 3,
  kCmpLessEqual = 4,
  kCmpGreater = 5,
  kCmpNotEqual = 6,
  kCmpGreaterEqual = 7,
  kCmpAlways = 8,
};

// Texture-stage states (SetTextureStageState) and operations.
enum TextureStageStateType : uint32_t {
  kTssColorOp = 1,
  kTssAlphaOp = 4,
};
// Stage 0 combines its two arguments, the texture colour (argument 1) and
// the vertex colour (argument 2).
enum TextureOp : uint32_t {
  kTopDisable = 1,
  kTopSelectArg1 = 2,
  kTopSelectArg2 = 3,
  kTopModulate = 4,
  kTopModulate2x = 5,
  kTopModulate4x = 6,
  kTopAdd = 7,
};

// Flexible vertex formats.
constexpr uint32_t kFvfScreen = 0x144;   // x, y, z, rhw, diffuse, u, v
constexpr uint32_t kFvfScenery = 0x142;  // x, y, z, diffuse, u, v

enum class PrimitiveType : uint32_t { LineStrip = 3, TriangleFan = 6 };

enum class TransformType : uint32_t { View = 2, Projection = 3, World = 256 };

enum TextureFormat : uint32_t {
  kFmtR8G8B8 = 20,
  kFmtA8R8G8B8 = 21,
  kFmtR5G6B5 = 23,
  kFmtA4R4G4B4 = 26,
};

// Clear flags.
constexpr uint32_t kClearTarget = 1;
constexpr uint32_t kClearZBuffer = 2;

struct ScreenVertex {  // format 0x144, 28 bytes
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

struct SceneryVertex {  // format 0x142, 24 bytes
  float x, y, z;
  uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(SceneryVertex) == 24);

// Row-major 4x4 matrix in Direct3D's row-vector convention (v' = v * M).
struct Matrix {
  float m[4][4];
};

// An opaque texture owned by the device that made it. A device that keeps
// data of its own with its textures tags them with its maker number (from
// NewTextureMaker), so that it knows one of its own without asking for the
// type (0: untagged).
class Texture {
 public:
  explicit Texture(uint64_t maker = 0) : maker_(maker) {}
  virtual ~Texture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  uint64_t Maker() const { return maker_; }

 private:
  uint64_t maker_;
};

class Device {
 public:
  virtual ~Device() = default;

  virtual bool Reset() = 0;
  virtual void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) = 0;
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual bool Present() = 0;  // false: the device is lost

  virtual void SetRenderState(uint32_t state, uint32_t value) = 0;
  virtual void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) = 0;
  virtual void SetVertexShader(uint32_t fvf) = 0;
  virtual void SetTexture(uint32_t stage, Texture* texture) = 0;  // nullptr: none
  virtual void SetTransform(TransformType type, const Matrix& matrix) = 0;

  // Vertices are read during the call; the caller may reuse them at once.
  virtual void DrawPrimitiveUP(PrimitiveType type, uint32_t primitive_count,
                               const void* vertices, uint32_t stride) = 0;

  // A texture of the requested format from the decoded picture of `file`
  // (its top level only: textures are sampled nearest from it); `image` is
  // nullptr when the file is missing or not a DDS file the loader reads, and
  // the device may take its pixels. nullptr when no texture was made.
  virtual std::unique_ptr<Texture> CreateTexture(const char* file, DdsImage* image,
                                                 TextureFormat format) = 0;

  // Device draw calls issued for the last presented frame (the GL device
  // counts GL draw calls after batching; the recording device counts
  // DrawPrimitiveUP calls). 0 for a device that does not count.
  virtual uint32_t DrawCallsLastFrame() const { return 0; }

  // Frames presented and fragments the driver shaded in them, since the
  // device was made, when it counts them (CountGlFragments); false when not.
  virtual bool FragmentsCounted(uint64_t& frames, uint64_t& fragments) const {
    frames = fragments = 0;
    return false;
  }

  // The last presented frame as 640 by 480 rows of 8-bit R, G, B, top row
  // first. False when the device cannot read its frame back.
  virtual bool ReadLastFrame(std::vector<uint8_t>& rgb, int& width, int& height) {
    (void)rgb; (void)width; (void)height;
    return false;
  }
  // For tests: the picture the last Present put on the window when the device
  // copies its frame there itself (rows of 0x00RRGGBB words, top row first);
  // false when GL shows the frame or nothing was presented yet.
  virtual bool ReadWindowPicture(std::vector<uint32_t>& pixels, int& width, int& height) {
    (void)pixels; (void)width; (void)height;
    return false;
  }
};

// A maker number no other kind of texture carries: never 0, never given
// twice in a process.
uint64_t NewTextureMaker();

constexpr int kBackBufferWidth = platform::kScreenWidth;
constexpr int kBackBufferHeight = platform::kScreenHeight;

// The process's device, shared by every drawing call; nullptr before creation.
Device* GetDevice();
void SetDevice(std::unique_ptr<Device> device);  // replaces (and frees) the old one
void ReleaseDevice();

// The real device on the main window: tries the three kinds in falling order
// of preference (the last accepts a software renderer); a kind whose context
// or back buffer cannot be made lets the next be tried; fails, with the
// last one's cause, when all do.
platform::Status CreateGlDevice(std::unique_ptr<Device>& device);
// For tests: the next `count` kinds that get a context fail as if their back
// buffer could not be made (0 ends it).
void FailNextGlDeviceKinds(int count);
// How the GL device shows its frame on the window. kGl: GL draws it scaled
// onto the window and swaps (with vertical sync where the display has it).
// kCopy: the frame is read back and scaled on the processor into the
// window's own picture, which SDL hands to the display; on a software
// renderer that costs a fraction of letting the rasteriser fill the window.
// kAuto (the default) copies on a software renderer and uses GL otherwise;
// KRV_PRESENT=gl or KRV_PRESENT=copy in the environment overrides kAuto. A
// window that cannot take the copy falls back to GL. Read when a device is
// created.
enum class GlPresent { kAuto, kGl, kCopy };
void ChooseGlPresent(GlPresent how);
// Whether GL devices made from now on count the fragments the driver shades
// (FragmentsCounted), where the driver has pipeline statistics; for the
// benchmarks and measurements. KRV_FRAGMENT_COUNT=FILE in the environment
// also turns it on and keeps the run's totals in FILE (every 60 frames, and
// when the device goes).
void CountGlFragments(bool on);
// For tests: the GL device draws each call on its own with its general
// stage-0 program, the plain way its batches must look exactly like.
void DrawGlCallsOneByOne(bool on);
// For tests: the GL present takes its blit into the window as refused, as a
// driver that refuses it does (it then draws the frame as a quad); and a GL
// device made from now on acts as if its context had no R5G6B5 format.
void FailGlBlitsForTests(bool fail);
void HideGlRgb565ForTests(bool hide);

}  // namespace render
