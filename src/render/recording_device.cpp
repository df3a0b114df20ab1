// Placeholder: a device that accepts every call and records nothing yet.
#include "render/recording_device.h"

namespace render {
namespace {
class NullDevice final : public Device {
 public:
  bool Reset() override { return true; }
  void Clear(uint32_t, uint32_t, float, uint32_t) override {}
  void BeginScene() override {}
  void EndScene() override {}
  bool Present() override { return true; }
  void SetRenderState(uint32_t, uint32_t) override {}
  void SetTextureStageState(uint32_t, uint32_t, uint32_t) override {}
  void SetVertexShader(uint32_t) override {}
  void SetTexture(uint32_t, Texture*) override {}
  void SetTransform(TransformType, const Matrix&) override {}
  void DrawPrimitiveUP(PrimitiveType, uint32_t, const void*, uint32_t) override {}
  std::unique_ptr<Texture> CreateTextureFromFile(const char*, TextureFormat) override { return nullptr; }
};
}  // namespace
std::unique_ptr<Device> CreateRecordingDevice() { return std::make_unique<NullDevice>(); }
}  // namespace render
