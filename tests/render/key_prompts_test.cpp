// The prompts that name the keys: the pause's hint and its long-hold bar,
// the end of a play's press prompt once a press is taken, each with the key
// map as it is (the default keys, or keys the player moved).
#include "render/key_prompts.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "render/glyph_atlas.h"
#include "render/scene_fixture.h"
#include "world/play.h"

namespace render {
namespace {

using testing::Drawn;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr uint32_t kBarFill = 0xFFFF6040u;
constexpr uint32_t kKeyColor = 0xFFFFD040u;

class KeyPromptsTest : public testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    platform::ResetKeyboardKeys();
  }
  void TearDown() override {
    platform::ResetKeyboardKeys();
    ReleaseGlyphAtlas();
    SceneTest::TearDown();
  }
  // The bar's fill in the pause's picture, or nullptr when there is none.
  static const Drawn* Fill(const std::vector<Drawn>& d) {
    for (const Drawn& q : d)
      if (q.file.empty() && q.color == kBarFill) return &q;
    return nullptr;
  }
};

TEST_F(KeyPromptsTest, TheTextsNameTheKeysBound) {
  struct Case {
    const char* fire;
    const char* pause;
    const char* resume_text;
    const char* quit_text;
    const char* end_text;
  } cases[] = {
      {"Z", "P", "P  RESUME", "HOLD Z  QUIT", "PRESS Z"},
      {"Return", "Space", "SPACE  RESUME", "HOLD RETURN  QUIT", "PRESS RETURN"},
      {"left shift", "keypad 5", "KEYPAD 5  RESUME", "HOLD LEFT SHIFT  QUIT", "PRESS LEFT SHIFT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fire);
    ASSERT_TRUE(platform::SetKeyboardKey(platform::kRoleFirstButton + 0, c.fire));
    ASSERT_TRUE(platform::SetKeyboardKey(platform::kRoleFirstButton + 4, c.pause));
    EXPECT_EQ(PauseResumeText(), c.resume_text);
    EXPECT_EQ(PauseQuitText(), c.quit_text);
    EXPECT_EQ(EndPromptText(), c.end_text);
  }
}

// A real pause: fire held into it does not count until let go; then each
// held frame fills the bar by one 61st, and the 61st ends the play.
TEST_F(KeyPromptsTest, ThePauseBarFillsAsTheHoldCountsToTheEnd) {
  world::StartPlay(w_, 1, 0, 2);
  w_.play.state = world::kPaused;
  platform::InputState fire;
  fire.rows[0].held[world::kButtonShot] = 1;
  fire.rows[0].previous[world::kButtonShot] = 1;
  platform::InputHandOver held = platform::HandOverOf(fire);
  platform::InputHandOver none = platform::HandOverOf({});
  // Held from before the pause: no count, no bar.
  ASSERT_EQ(world::UpdatePlay(w_, held), world::PlayRequest::kNone);
  EXPECT_EQ(PauseHoldShare(w_), 0.0f);
  EXPECT_EQ(Fill(Record([&] { DrawPlayStateBanner(w_, counters_); })), nullptr);
  ASSERT_EQ(world::UpdatePlay(w_, none), world::PlayRequest::kNone);
  for (int n = 1; n <= world::kPauseHoldFrames; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(world::UpdatePlay(w_, held), world::PlayRequest::kNone);
    const std::vector<Drawn> drawn = Record([&] { DrawPlayStateBanner(w_, counters_); });
    const Drawn* fill = Fill(drawn);  // points into drawn, which must outlive it
    ASSERT_NE(fill, nullptr);
    EXPECT_NEAR(fill->w, 240.0f * float(n) / 61.0f, 1e-3);
  }
  EXPECT_EQ(world::UpdatePlay(w_, held), world::PlayRequest::kLeave);
  EXPECT_FLOAT_EQ(PauseHoldShare(w_), 1.0f);
  // Let go, the count and the bar start again from nothing.
  w_.play.pause_hold = 0;
  EXPECT_EQ(Fill(Record([&] { DrawPlayStateBanner(w_, counters_); })), nullptr);
}

// The press prompt shows once a press is taken (after 90 frames), in the
// key's colour, as many glyphs as its text has letters.
TEST_F(KeyPromptsTest, TheEndPromptShowsOnceAPressIsTaken) {
  ASSERT_TRUE(LoadGlyphAtlas(kFont).Ok());
  ASSERT_TRUE(platform::SetKeyboardKey(platform::kRoleFirstButton + 0, "Return"));
  auto prompt_glyphs = [&] {
    int n = 0;
    for (const Drawn& q : Record([&] { DrawPlayStateBanner(w_, counters_); }))
      if (q.color == kKeyColor) ++n;
    return n;
  };
  for (const int state : {world::kGameOver, world::kStageClear}) {
    SCOPED_TRACE(state);
    w_.play.state = state;
    w_.play.end_timer = world::kEndSkipAfter;
    EXPECT_EQ(prompt_glyphs(), 0);
    w_.play.end_timer = world::kEndSkipAfter + 1;
    EXPECT_EQ(prompt_glyphs(), int(std::string("PRESSRETURN").size()));  // each glyph its quad, a shadow apart
  }
}

}  // namespace
}  // namespace render
