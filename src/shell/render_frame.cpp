#include "shell/render_frame.h"

#include "render/device.h"
#include "shell/scenes.h"

namespace shell {

void RenderFrame(Game& game) {
  render::Device* device = render::GetDevice();
  if (device == nullptr) return;
  device->Clear(render::kClearTarget | render::kClearZBuffer, 0xFF000000u, 1.0f, 0);
  device->BeginScene();
  DrawScene(game);
  device->EndScene();
  // A scene switch during the draw may not replace the device, but re-read
  // it anyway so that the present goes to the device that drew.
  device = render::GetDevice();
  if (device == nullptr) return;
  if (!device->Present()) {
    device->Reset();  // its result is not looked at; the next failure retries
    SetupRenderStates();
  }
}

void SetupRenderStates() {
  render::Device* device = render::GetDevice();
  if (device == nullptr) return;
  // This order is the game's; the drawing code relies on these as its base.
  device->SetRenderState(render::kRsZEnable, 1);
  device->SetRenderState(render::kRsLighting, 0);
  device->SetVertexShader(render::kFvfScreen);
  device->SetRenderState(render::kRsAlphaBlendEnable, 1);
  device->SetRenderState(render::kRsSrcBlend, render::kBlendSrcAlpha);
  device->SetRenderState(render::kRsDestBlend, render::kBlendInvSrcAlpha);
  device->SetTextureStageState(0, render::kTssAlphaOp, render::kTopModulate);
  device->SetRenderState(render::kRsCullMode, render::kCullNone);
}

}  // namespace shell
