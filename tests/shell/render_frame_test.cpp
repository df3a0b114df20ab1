#include "shell/render_frame.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "render/recording_device.h"
#include "screens/front_state.h"
#include "shell/option_file.h"
#include "shell/scenes.h"

namespace {

using render::CallKind;
using render::RecordedCall;

// A compact picture of a call list: "Clear Begin End Present", states as
// rs<state>=<value>, the texture-stage state as tss<stage>.<state>=<value>.
std::string Describe(const std::vector<RecordedCall>& calls) {
  std::string out;
  for (const RecordedCall& c : calls) {
    if (!out.empty()) out += ' ';
    switch (c.kind) {
      case CallKind::Clear: out += "Clear"; break;
      case CallKind::BeginScene: out += "Begin"; break;
      case CallKind::EndScene: out += "End"; break;
      case CallKind::Present: out += c.ok ? "Present" : "Present(lost)"; break;
      case CallKind::Reset: out += c.ok ? "Reset" : "Reset(failed)"; break;
      case CallKind::SetRenderState:
        out += "rs" + std::to_string(c.state) + "=" + std::to_string(c.value);
        break;
      case CallKind::SetTextureStageState:
        out += "tss" + std::to_string(c.stage) + "." + std::to_string(c.state) + "=" + std::to_string(c.value);
        break;
      case CallKind::SetVertexShader: out += "fvf=" + std::to_string(c.value); break;
      default: out += "other"; break;
    }
  }
  return out;
}

constexpr const char* kFixedStates = "rs7=1 rs137=0 fvf=324 rs27=1 rs19=5 rs20=6 tss0.4=4 rs22=1";

class RenderFrameTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // Back to the state each test starts from; case tables call it between
  // their cases.
  virtual void Reset() {
    render::SetDevice(render::CreateRecordingDevice());
    device_ = render::GetRecordingDevice();
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override { render::ReleaseDevice(); }
  render::RecordingDevice* device_ = nullptr;
  shell::Game game_;
};

TEST_F(RenderFrameTest, SetsTheFixedStatesInOrder) {
  shell::SetupRenderStates();
  EXPECT_EQ(Describe(device_->Calls()), kFixedStates);
}

TEST_F(RenderFrameTest, ClearsToBlackDrawsAndPresents) {
  shell::RenderFrame(game_);
  const std::vector<RecordedCall>& frame = device_->LastFrame();
  // The scene draws between Begin and End (the credit screen, at first).
  std::vector<RecordedCall> frame_calls;
  for (const RecordedCall& c : frame)
    if (c.kind != CallKind::Draw && c.kind != CallKind::SetTexture) frame_calls.push_back(c);
  EXPECT_EQ(Describe(frame_calls), "Clear Begin End Present");
  ASSERT_GE(frame.size(), 4u);
  EXPECT_EQ(frame[1].kind, CallKind::BeginScene);
  EXPECT_EQ(frame[frame.size() - 2].kind, CallKind::EndScene);
  EXPECT_EQ(frame[0].value, render::kClearTarget | render::kClearZBuffer);
  EXPECT_EQ(frame[0].color, 0xFF000000u);
  EXPECT_EQ(frame[0].z, 1.0f);
  EXPECT_TRUE(device_->Calls().empty());
  EXPECT_EQ(device_->ResetCount(), 0);
}

TEST_F(RenderFrameTest, ALostDeviceIsResetAndGetsItsStatesBack) {
  struct Case {
    const char* name;
    int failed_presents;
    int failed_resets;
    std::vector<std::string> after_each_frame;  // calls left after the present
  };
  const std::string restore = std::string("Reset ") + kFixedStates;
  const std::string failed_restore = std::string("Reset(failed) ") + kFixedStates;
  const Case cases[] = {
      {"one lost present", 1, 0, {restore, ""}},
      {"lost twice: reset each time", 2, 0, {restore, restore, ""}},
      {"a failed reset is tried again next frame", 2, 1, {failed_restore, restore, ""}},
  };
  for (const Case& c : cases) {
    Reset();
    device_->FailPresents(c.failed_presents);
    device_->FailResets(c.failed_resets);
    for (size_t i = 0; i < c.after_each_frame.size(); ++i) {
      shell::RenderFrame(game_);
      EXPECT_EQ(Describe(device_->Calls()), c.after_each_frame[i]) << c.name << " frame " << i;
      device_->ClearCalls();
    }
    // The states are in force again after the reset that worked.
    EXPECT_EQ(device_->State().src_blend, render::kBlendSrcAlpha) << c.name;
    EXPECT_EQ(device_->State().alpha_op, render::kTopModulate) << c.name;
  }
}

// Without a device a frame draws no scene: the credit screen counts its
// pictures and ends from its drawing, so a frame that drew it anyway would
// wear the screen out, and switch scenes, with nothing shown.
TEST(RenderFrame, WithoutADeviceNoSceneIsDrawn) {
  platform::UseBackend(platform::Backend::Headless);
  const auto game = std::make_unique<shell::Game>();
  shell::Game& game_ = *game;
  shell::ResetOptions(game_.settings.options);
  render::ReleaseDevice();
  shell::InitScenes(game_);
  const int timer = game_.front.credit_timer;
  for (int i = 0; i < 300; ++i) shell::RenderFrame(game_);
  shell::SetupRenderStates();
  EXPECT_EQ(game_.front.credit_timer, timer);
  EXPECT_EQ(game_.scene, shell::kSceneCredits);
  // With a device the same frames draw the credit screen to its end.
  render::SetDevice(render::CreateRecordingDevice());
  render::GetRecordingDevice()->SetAcceptAnyTexture(true);
  for (int i = 0; i < 300 && game_.scene == shell::kSceneCredits; ++i) shell::RenderFrame(game_);
  EXPECT_EQ(game_.scene, shell::kSceneMenu);
  shell::ReleaseScenes();
  render::ReleaseDevice();
}

}  // namespace
