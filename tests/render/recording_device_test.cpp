// The recording device's own behaviour: the frame log, lost-device knobs and
// the defaults a reset brings back.
#include <gtest/gtest.h>

#include "render/dds.h"
#include "render/recording_device.h"

namespace render {
namespace {

// Goes through the three kinds of told failure in turn: a counted run of failed presents, presents
// that fail until cleared, and a counted run of failed resets. The states set at the top differ
// from the defaults checked at the end, so the checks show that Reset put them back.
TEST(RecordingDevice, PresentFailsAsToldAndResetBringsBackTheDefaults) {
  RecordingDevice d;
  d.SetRenderState(kRsAlphaBlendEnable, 1);
  d.SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  d.SetRenderState(kRsCullMode, kCullNone);
  d.SetVertexShader(kFvfScreen);
  d.SetTextureStageState(0, kTssAlphaOp, kTopModulate);

  EXPECT_TRUE(d.Present());
  // The count covers the next presents only: two fail, and the third works with nothing to clear.
  d.FailPresents(2);
  EXPECT_FALSE(d.Present());
  EXPECT_FALSE(d.Present());
  EXPECT_TRUE(d.Present());

  d.FailPresentsUntilCleared();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(d.Present());
  d.ClearPresentFailures();
  EXPECT_TRUE(d.Present());
  // Failed presents count as well: 1 + 2 + 1 + 5 + 1 = 10.
  EXPECT_EQ(d.PresentCount(), 10);

  d.FailResets(1);
  EXPECT_FALSE(d.Reset());
  EXPECT_TRUE(d.Reset());
  // The refused reset is counted beside the one that worked.
  EXPECT_EQ(d.ResetCount(), 2);
  const DeviceState& s = d.State();
  EXPECT_EQ(s.alpha_blend_enable, 0u);
  EXPECT_EQ(s.src_blend, uint32_t(kBlendOne));
  EXPECT_EQ(s.dest_blend, uint32_t(kBlendZero));
  EXPECT_EQ(s.cull_mode, kCullCcw);
  EXPECT_EQ(s.z_enable, 1u);
  EXPECT_EQ(s.z_func, uint32_t(kCmpLessEqual));
  EXPECT_EQ(s.lighting, 1u);
  EXPECT_EQ(s.fvf, 0u);
  EXPECT_EQ(s.alpha_op, uint32_t(kTopSelectArg1));
  EXPECT_EQ(s.color_op, uint32_t(kTopModulate));
}

// Present moves the running log into LastFrame and leaves Calls empty, which is why Draws is read
// before it. The seven entries are the format, the clear, the scene's begin, two draws, the
// scene's end and the present itself.
TEST(RecordingDevice, PresentClosesTheFrameLog) {
  RecordingDevice d;
  d.SetVertexShader(kFvfScreen);
  d.Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
  d.BeginScene();
  ScreenVertex q[4] = {};
  d.DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, q, sizeof q[0]);
  d.DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, q, sizeof q[0]);
  d.EndScene();
  EXPECT_EQ(d.Draws().size(), 2u);
  d.Present();
  EXPECT_TRUE(d.Calls().empty());
  ASSERT_EQ(d.LastFrame().size(), 7u);
  EXPECT_EQ(d.LastFrame()[1].kind, CallKind::Clear);
  // The value of a clear is its flags, target and depth together.
  EXPECT_EQ(d.LastFrame()[1].value, 3u);
  EXPECT_EQ(d.LastFrame()[1].color, 0xFF000000u);
  EXPECT_EQ(d.LastFrame().back().kind, CallKind::Present);
  EXPECT_EQ(d.DrawCallsLastFrame(), 2u);
}

// The format set last decides which of the two vertex lists a draw fills. A fan of 2 triangles
// reads 2 + 2 = 4 vertices.
TEST(RecordingDevice, DrawsKeepTheirVerticesByFormat) {
  RecordingDevice d;
  SceneryVertex s[4] = {{1, 2, 3, 0xFF00FF00, 0.5f, 0.25f}};
  d.SetVertexShader(kFvfScenery);
  d.DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, s, sizeof s[0]);
  // A line strip of 4 lines reads 5 vertices.
  ScreenVertex l[5] = {};
  // Only the last vertex is marked, so finding the 7 again shows that the strip was kept to its
  // end.
  l[4].x = 7;
  d.SetVertexShader(kFvfScreen);
  d.DrawPrimitiveUP(PrimitiveType::LineStrip, 4, l, sizeof l[0]);
  auto draws = d.Draws();
  ASSERT_EQ(draws.size(), 2u);
  ASSERT_EQ(draws[0]->scenery_vertices.size(), 4u);
  EXPECT_EQ(draws[0]->scenery_vertices[0].diffuse, 0xFF00FF00u);
  // The state is kept per draw: the first still has the scenery format although the screen format
  // was set after it.
  EXPECT_EQ(draws[0]->draw_state.fvf, kFvfScenery);
  ASSERT_EQ(draws[1]->screen_vertices.size(), 5u);
  EXPECT_EQ(draws[1]->screen_vertices[4].x, 7.0f);
}

// A texture of another kind of device, tagged with its own maker number or
// with none.
class OtherTexture final : public Texture {
 public:
  explicit OtherTexture(uint64_t maker) : Texture(maker) {}
  int Width() const override { return 1; }
  int Height() const override { return 1; }
};

TEST(RecordingDevice, ABoundTextureIsNamedByItsFileOnlyWhenItIsARecordedOne) {
  // Both devices are declared before the textures and so outlive them; a texture that goes writes
  // its release into its device's log.
  RecordingDevice d;
  RecordingDevice other;
  DdsImage image;
  image.width = 8;
  image.height = 8;
  std::unique_ptr<Texture> own = d.CreateTexture("own.dds", &image, kFmtA8R8G8B8);
  std::unique_ptr<Texture> others = other.CreateTexture("others.dds", &image, kFmtA8R8G8B8);
  OtherTexture untagged(0);
  OtherTexture tagged(NewTextureMaker());
  struct Case {
    const char* name;
    Texture* texture;
    const char* text;
  };
  const Case cases[] = {
      {"its own", own.get(), "own.dds"},
      {"its own again", own.get(), "own.dds"},
      {"another recording device's", others.get(), "others.dds"},
      {"an untagged one of another kind", &untagged, ""},
      {"a tagged one of another kind", &tagged, ""},
      {"its own after another", own.get(), "own.dds"},
      {"none", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.SetTexture(0, c.texture);
    ASSERT_EQ(d.Calls().back().kind, CallKind::SetTexture);
    EXPECT_EQ(d.Calls().back().text, c.text);
    // The texts are compared as strings, since two char pointers would compare by address. An
    // empty text stands for a texture that Of does not recognise, or for none.
    EXPECT_EQ(RecordedTexture::Of(c.texture) != nullptr, std::string(c.text) != "");
  }
  // Its own texture gone, binding the other device's names that one.
  d.SetTexture(0, own.get());
  // The texture is destroyed while still bound, and its release becomes the log's last entry.
  own.reset();
  EXPECT_EQ(d.Calls().back().kind, CallKind::ReleaseTexture);
  d.SetTexture(0, others.get());
  EXPECT_EQ(d.Calls().back().text, "others.dds");
}

}  // namespace
}  // namespace render
