// The front-end screens on their own: the credit screen's picture and exit,
// the title's bobbing and prompt, the main menu's cursor, highlight and play
// start, and the option screen's settings. Input comes from the headless
// keyboard and joysticks, pictures go to the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/input_headless.h"
#include "platform/sound.h"
#include "platform/sound_headless.h"
#include "render/game_scene.h"
#include "render/glyph_atlas.h"
#include "render/recording_device.h"
#include "render/textures.h"
#include "screens/credits.h"
#include "screens/cursor.h"
#include "screens/front_state.h"
#include "screens/front_textures.h"
#include "screens/menu.h"
#include "screens/option_screen.h"
#include "screens/title.h"
#include "world/play.h"

namespace screens {
namespace {

using platform::headless::Key;

// One quad as drawn: centre, size, alpha, texture file and top-left texel.
struct Quad {
  // Worked out from two opposite corners, so a quad folded flat still has a centre, with height 0.
  float cx, cy, w, h;
  int alpha;
  // Empty when the quad was drawn without a texture, which is how the menu's veil is recognised.
  std::string file;
  float u, v;
};

class FrontEndTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // Back to the state each test starts from; case tables call it between
  // their cases.
  virtual void Reset() {
    platform::UseBackend(platform::Backend::Headless);
    platform::headless::AttachJoystick(0, true);
    platform::headless::AttachJoystick(1, true);
    ASSERT_TRUE(platform::InitInput().Ok());
    input_ = {};
    input_.taken = platform::GetInputState();
    platform::headless::ReleaseAllKeys();
    for (int b = 0; b < platform::kLogicalButtons; ++b) platform::SetJoyButton(b, b);
    front_ = FrontEnd{};
    render::SetDevice(render::CreateRecordingDevice());
    device_ = render::GetRecordingDevice();
    device_->SetAcceptAnyTexture(true);
    device_->SetVertexShader(render::kFvfScreen);  // the shell's fixed state the primitives rely on
    LoadCreditTexture(front_, true);
    LoadTitleTextures(front_, true);
    render::LoadGameTextures(0, true);
    world::StartPlay(world_, 0, 0, 2);
    device_->ClearCalls();
    platform::headless::TakeStartedSounds();
  }
  void TearDown() override {
    ReleaseCreditTexture();
    ReleaseTitleTextures();
    render::ReleaseGameTextures();
    render::ReleaseDevice();
    platform::headless::ReleaseAllKeys();
    platform::headless::SetJoystick(0, {});
    platform::headless::SetJoystick(1, {});
    platform::ShutdownInput();
    platform::headless::AttachJoystick(0, false);
    platform::headless::AttachJoystick(1, false);
    for (int b = 0; b < platform::kLogicalButtons; ++b) platform::SetJoyButton(b, b);
  }

  // The logic frame's read of the devices and the screen's take of it.
  void TakeInput() {
    platform::ReadInput(input_);
    TakeFrontEndInput(f(), input_);
  }

  // Holds exactly these keys (and the given buttons of the two joysticks)
  // and takes the input, as a frame of the menu does before its screen runs.
  void Hold(std::initializer_list<Key> keys, std::initializer_list<int> joy1_buttons = {}) {
    platform::headless::ReleaseAllKeys();
    for (Key k : keys) platform::headless::SetKey(k, true);
    platform::JoystickState j1;
    for (int b : joy1_buttons) j1.buttons[b] = 0x80;
    platform::headless::SetJoystick(1, j1);
    TakeInput();
  }

  std::vector<Quad> Drawn() {
    std::vector<Quad> out;
    for (const render::RecordedCall* d : device_->Draws()) {
      if (d->screen_vertices.size() != 4) continue;
      const render::ScreenVertex& a = d->screen_vertices[0];
      const render::ScreenVertex& c = d->screen_vertices[2];
      const render::RecordedTexture* t = render::RecordedTexture::Of(d->draw_state.texture);
      out.push_back({.cx = (a.x + c.x) / 2, .cy = (a.y + c.y) / 2, .w = c.x - a.x, .h = c.y - a.y,
                     .alpha = int(a.diffuse >> 24), .file = t ? t->File() : "", .u = a.u, .v = a.v});
    }
    device_->ClearCalls();
    return out;
  }

  FrontEnd& f() { return front_; }
  Options options_;
  world::World world_;
  render::RecordingDevice* device_ = nullptr;
  platform::InputHandOver input_;
  FrontEnd front_;
  render::SceneCounters counters_;
};

TEST_F(FrontEndTest, TheCreditPictureUnfoldsHoldsAndFoldsAway) {
  struct Case {
    int n;
    float w, h;
    int alpha;
  } cases[] = {
      {1, 507.7333f, 4.2667f, 4},    {59, 260.2667f, 251.7333f, 251}, {60, 256, 256, 255},
      {179, 256, 256, 255},          {180, 256, 256, 255},            {181, 260.2667f, 251.7333f, 251},
      {240, 512, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    f().credit_timer = c.n - 1;
    EXPECT_EQ(DrawCredits(f()), kSceneNone);
    const std::vector<Quad> q = Drawn();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].cx, 320);
    EXPECT_FLOAT_EQ(q[0].cy, 180);
    EXPECT_NEAR(q[0].w, c.w, 1e-3);
    EXPECT_NEAR(q[0].h, c.h, 1e-3);
    EXPECT_EQ(q[0].alpha, c.alpha);
    EXPECT_EQ(q[0].file, "credit.dds");
  }
  // The 241st drawn frame draws nothing and asks for the menu.
  EXPECT_EQ(DrawCredits(f()), kSceneMenu);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(FrontEndTest, OnlyANewPressOfButtons0To2EndsTheCredits) {
  struct Case {
    const char* name;
    Key key;
    bool held_before;
    SceneId want;
  } cases[] = {
      {"button 0", Key::Z, false, kSceneMenu},   {"button 1", Key::X, false, kSceneMenu},
      {"button 2", Key::C, false, kSceneMenu},   {"button 3", Key::V, false, kSceneNone},
      {"button 4 (pause)", Key::P, false, kSceneNone}, {"button 0 held from before", Key::Z, true, kSceneNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold({});
    if (c.held_before) Hold({c.key});
    platform::headless::SetKey(c.key, true);
    platform::ReadInput(input_);
    EXPECT_EQ(UpdateCredits(f(), input_), c.want);
  }
}

TEST_F(FrontEndTest, TheTitleBobsAndItsPromptBlinksBetweenTwoPictures) {
  // Drawn frame by drawn frame: the prompt is hidden for 60 frames, then shows
  // row 0 for 60, hides again, and comes back with row 1.
  std::vector<int> prompt_rows;  // -1 hidden
  for (int frame = 1; frame <= 242; ++frame) {
    DrawTitle(f());
    const std::vector<Quad> q = Drawn();
    ASSERT_GE(q.size(), 2u);
    // Read after the draw, so the phase the picture used is the one the draw left behind.
    const float s = float(std::sin(double(f().title_wobble)));
    EXPECT_EQ(q[0].file, "title.dds");
    EXPECT_FLOAT_EQ(q[0].cx, 512);
    // The logo and the character swing against each other: at s = 1 the logo is at 352, its
    // highest, and the character is also at 352, its lowest.
    EXPECT_FLOAT_EQ(q[0].cy, 368.0f - 16.0f * s);
    EXPECT_FLOAT_EQ(q[0].h, 192);
    EXPECT_EQ(q[1].file, "titlec.dds");
    EXPECT_FLOAT_EQ(q[1].cx, 128);
    EXPECT_FLOAT_EQ(q[1].cy, 336.0f + 16.0f * s);
    // The prompt is the third quad when it shows. menu.dds is divided into eight rows, so v =
    // 0.125 gives 1.5 and is cut to row 1; the half guards against a value just below a whole
    // number.
    prompt_rows.push_back(q.size() == 3 ? int(q[2].v * 8.0f + 0.5f) : -1);
    if (q.size() == 3) {
      EXPECT_EQ(q[2].file, "menu.dds");
      EXPECT_FLOAT_EQ(q[2].cy, 200);
    }
  }
  // The second gap runs from frame 121 to 181, 61 frames against the 60 of the first, so row 1
  // starts at 182 and frame 242 is hidden again.
  std::vector<int> want;
  for (int frame = 1; frame <= 242; ++frame)
    want.push_back(frame >= 61 && frame <= 120 ? 0 : frame >= 182 && frame <= 241 ? 1 : -1);
  EXPECT_EQ(prompt_rows, want);
  // One full swing every 120 drawn frames, the phase kept below a full turn.
  EXPECT_LT(f().title_wobble, 6.283184f);
  EXPECT_GT(f().title_wobble, 0.0f);
}

// The prompts name the keys bound: with the default keys the words the
// pictures carry, with keys moved in the settings those keys, in words drawn
// with the glyph atlas instead of the pictures.
TEST_F(FrontEndTest, TheTitlesPromptsFollowTheKeyMap) {
  struct Case {
    std::vector<std::pair<int, const char*>> keys;  // role, key
    const char* start;
    const char* controls;
  } cases[] = {
      {{}, "PRESS Z TO START", "Z SHOT  X SLOW  C THROW  P PAUSE"},
      {{{4, "Return"}, {8, "Escape"}}, "PRESS RETURN TO START", "RETURN SHOT  X SLOW  C THROW  P PAUSE"},
      {{{0, "A"}, {1, "D"}, {2, "W"}, {3, "S"}, {5, "Left Shift"}},
       "PRESS Z TO START", "W A S D MOVE  Z SHOT  LEFT SHIFT SLOW  C THROW  P PAUSE"},
  };
  ASSERT_TRUE(render::LoadGlyphAtlas("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf").Ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    platform::ResetKeyboardKeys();
    for (const auto& [role, key] : c.keys) platform::SetKeyboardKey(role, key);  // Escape is refused
    EXPECT_EQ(TitlePromptText(0), c.start);
    EXPECT_EQ(TitlePromptText(1), c.controls);
    // The first drawn frame that shows the prompt: the picture, or words.
    f().prompt_blink = 60;
    f().prompt_row = 0;
    DrawTitle(f());
    const std::vector<Quad> q = Drawn();
    const bool picture = q.size() == 3 && q[2].file == "menu.dds";
    EXPECT_EQ(picture, c.keys.empty());
    if (!c.keys.empty()) {
      EXPECT_GT(q.size(), 3u + 10u) << "one glyph a letter";
      for (size_t i = 2; i < q.size(); ++i) EXPECT_NE(q[i].file, "menu.dds");
    }
  }
  platform::ResetKeyboardKeys();
  render::ReleaseGlyphAtlas();
}

TEST_F(FrontEndTest, AButtonOnTheTitleOpensTheMainMenuWithTheClick) {
  // Buttons 3 and 4 do not open the menu. They must not click either: the sounds taken at the end
  // cover these presses too.
  for (Key k : {Key::V, Key::P}) {
    Hold({k});
    UpdateTitle(f());
    EXPECT_EQ(f().menu_state, kMenuTitle);
  }
  // A value other than 0, so that the check below can tell that opening the menu restarts the
  // delay.
  f().main_entry_delay = 30;
  Hold({});
  Hold({Key::C});
  UpdateTitle(f());
  EXPECT_EQ(f().menu_state, kMenuMain);
  EXPECT_EQ(f().main_entry_delay, 0);
  EXPECT_EQ(platform::headless::TakeStartedSounds(), std::vector<int>{platform::kSoundClick});
}

TEST_F(FrontEndTest, TheCursorRepeatsEvery20FramesAndWrapsAround) {
  struct Case {
    const char* name;
    std::initializer_list<Key> keys;
    int start;
    int max;
    std::vector<int> steps;  // the cursor after each step
  } cases[] = {
      {"down through the main menu", {Key::Down}, 0, 5, {1, 2, 3, 4, 5, 0, 1}},
      {"up from the first item", {Key::Up}, 0, 5, {5, 4, 3}},
      {"up and down together go down", {Key::Up, Key::Down}, 2, 5, {3, 4}},
      {"down through the option screen", {Key::Down}, 7, 8, {8, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    front_ = FrontEnd{};
    f().menu_cursor = c.start;
    f().repeat_counter = 30;  // as after a scene switch: the first step comes at once
    Hold(c.keys);
    std::vector<int> step_frames, cursors;
    for (int frame = 0; frame < 20 * int(c.steps.size()) - 19; ++frame) {
      const int before = f().menu_cursor;
      MoveCursor(f(), c.max);
      if (f().menu_cursor != before) {
        step_frames.push_back(frame);
        cursors.push_back(f().menu_cursor);
        EXPECT_EQ(f().previous_cursor, before);
      }
    }
    EXPECT_EQ(cursors, c.steps);
    for (size_t i = 0; i < step_frames.size(); ++i) EXPECT_EQ(step_frames[i], int(20 * i));
  }
}

TEST_F(FrontEndTest, TheHighlightCrossFadesFromTheOldItemToTheNew) {
  struct Case {
    int counter;
    int item;
    int alpha;
    float offset;
  } cases[] = {
      {0, 3, 200, 8}, {10, 3, 227, 4}, {20, 3, 255, 0},   // the new item
      {0, 2, 255, 0}, {10, 2, 228, 4}, {20, 2, 200, 8},   // the old one
      {0, 0, 200, 8}, {20, 5, 200, 8},                    // any other, readable over the veil
  };
  f().previous_cursor = 2;
  f().menu_cursor = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "counter " << c.counter << " item " << c.item);
    f().repeat_counter = c.counter;
    const Highlight h = GetHighlight(f(), c.item);
    EXPECT_EQ(h.alpha, c.alpha);
    EXPECT_FLOAT_EQ(h.offset, c.offset);
  }
  // After a scene switch the counter stands at 30 until the main menu takes
  // input; the selected item shows settled, at full alpha and in place.
  f().previous_cursor = f().menu_cursor = 1;
  f().repeat_counter = 30;
  EXPECT_EQ(GetHighlight(f(), 1).alpha, 255);
  EXPECT_FLOAT_EQ(GetHighlight(f(), 1).offset, 0);
}

TEST_F(FrontEndTest, TheMainMenuSlidesInFromTheRight) {
  f().menu_state = kMenuMain;
  f().menu_cursor = f().previous_cursor = 1;
  f().repeat_counter = 30;
  for (int e : {0, 1, 29, 30}) {
    SCOPED_TRACE(e);
    f().main_entry_delay = e;
    const float s = float((30 - e) * (30 - e)) / 4.0f;
    DrawMainMenu(f());
    const std::vector<Quad> q = Drawn();
    // The header, six items, the marks of items 2, 3 and 4, and the
    // cursor's plate, stripe and pointer under the selected item.
    ASSERT_EQ(q.size(), 13u);
    EXPECT_FLOAT_EQ(q[0].cx, 512 + s);
    EXPECT_FLOAT_EQ(q[0].cy, 232);
    EXPECT_EQ(q[0].alpha, 255);
    struct Want {
      size_t quad;
      float x, y;
      int alpha;
      const char* file;
      float v;
    } want[] = {
        {1, 520, 280, 200, "menu.dds", 3 / 8.0f},   {5, 512, 312, 255, "menu.dds", 4 / 8.0f},
        {6, 520, 344, 200, "menu.dds", 5 / 8.0f},   {7, 520, 344, 200, "option2.dds", 5 / 8.0f},
        {8, 520, 376, 200, "menu.dds", 6 / 8.0f},   {9, 520, 376, 200, "option2.dds", 5 / 8.0f},
        {10, 520, 408, 200, "menu.dds", 7 / 8.0f},  {11, 520, 408, 200, "option2.dds", 5 / 8.0f},
        {12, 520, 440, 200, "option.dds", 0},
    };
    // The plate spans the selected item's picture and slides in with it.
    EXPECT_FLOAT_EQ(q[2].cx, 512 + s);
    EXPECT_FLOAT_EQ(q[2].cy, 312);
    EXPECT_FLOAT_EQ(q[2].w, 256);
    EXPECT_EQ(q[2].file, "");
    for (const Want& w : want) {
      SCOPED_TRACE(w.quad);
      EXPECT_FLOAT_EQ(q[w.quad].cx, w.x + s);
      EXPECT_FLOAT_EQ(q[w.quad].cy, w.y);
      EXPECT_EQ(q[w.quad].alpha, w.alpha);
      EXPECT_EQ(q[w.quad].file, w.file);
      EXPECT_FLOAT_EQ(q[w.quad].v, w.v);
    }
  }
}

TEST_F(FrontEndTest, TheMenuDrawsItsVeilOverTheBackdropOnlyOnTheLists) {
  for (int state : {kMenuTitle, kMenuMain, kMenuOptions}) {
    SCOPED_TRACE(state);
    f().menu_state = state;
    DrawMenu(f(), world_, options_, counters_);
    bool veil = false;
    for (const Quad& q : Drawn())
      veil = veil || (q.cx == 320 && q.cy == 240 && q.w == 640 && q.h == 480 && q.alpha == 0x80 && q.file.empty());
    EXPECT_EQ(veil, state != kMenuTitle);
  }
}

TEST_F(FrontEndTest, TheBackdropShowsThePlaysSceneryBulletsEnemiesAndEffectsOnly) {
  // A backdrop with something in each table, the player included.
  world::World backdrop = world_;
  backdrop.bullets[0] = {.x = 300, .y = 200, .type = 10};
  backdrop.enemies[0] = {.x = 400, .y = 100, .hp = 5, .type = 2};
  backdrop.effects[0] = {.x = 200, .y = 300, .size = 16, .type = 1, .life = 10, .initial_life = 10};
  world::World layers_world = backdrop;
  render::DrawScenery(layers_world, options_.pacing_mode, counters_.hud);
  render::DrawEnemyBullets(layers_world);
  render::DrawEnemies(layers_world, counters_);
  render::DrawEffects(layers_world);
  render::DrawOverlayEffects(layers_world, counters_);
  const std::vector<Quad> layers = Drawn();
  ASSERT_FALSE(layers.empty());

  f().menu_state = kMenuTitle;
  DrawMenu(f(), backdrop, options_, counters_);
  const std::vector<Quad> menu = Drawn();
  ASSERT_GE(menu.size(), layers.size() + 2);  // then the logo and the character (the prompt is hidden)
  EXPECT_EQ(menu.size(), layers.size() + 2);
  for (size_t i = 0; i < layers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(menu[i].file, layers[i].file);
    EXPECT_FLOAT_EQ(menu[i].cx, layers[i].cx);
    EXPECT_FLOAT_EQ(menu[i].cy, layers[i].cy);
  }
  EXPECT_EQ(menu[layers.size()].file, "title.dds");
  EXPECT_EQ(backdrop, layers_world);  // the same draws from the generator
}

// The main menu from the frame the title opened it, with its items.
class MainMenuTest : public FrontEndTest {
 protected:
  // The base reset comes first because it clears the front-end state; the fields set after it
  // would otherwise be lost. A delay of 30 means the menu already takes input.
  void Reset() override {
    FrontEndTest::Reset();
    f().menu_state = kMenuMain;
    f().main_entry_delay = 30;
    f().repeat_counter = 20;
  }
  // Two polls make the keys a new press. A second-controller button listed in both joy1 and
  // joy1_before is held across them and so is down without being newly pressed.
  SceneId Press(std::initializer_list<Key> keys, std::initializer_list<int> joy1 = {},
                std::initializer_list<int> joy1_before = {}) {
    Hold({}, joy1_before);
    Hold(keys, joy1);
    return UpdateMainMenu(f(), world_, options_);
  }
};

TEST_F(MainMenuTest, ItIgnoresInputFor30FramesThenStartsStage1) {
  f().main_entry_delay = 0;
  for (int frame = 0; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(Press({Key::Z}), kSceneNone);
    EXPECT_EQ(f().main_entry_delay, frame + 1);
  }
  EXPECT_EQ(Press({Key::Z}), kSceneGame);
  EXPECT_EQ(MenuStage(f()), 1);
  EXPECT_EQ(options_.games_started, 1);
}

TEST_F(MainMenuTest, EachItemDoesWhatItSays) {
  struct Case {
    int item;
    SceneId scene;
    int stage;
    int games_started;
    int menu_state;
    int cursor_after;
    std::vector<int> sounds;
  } cases[] = {
      {0, kSceneGame, 1, 1, kMenuMain, 0, {platform::kSoundClick}},
      {1, kSceneGame, 2, 1, kMenuMain, 1, {platform::kSoundClick}},
      {2, kSceneNone, 0, 0, kMenuMain, 2, {}},
      {3, kSceneNone, 0, 0, kMenuMain, 3, {}},
      {4, kSceneNone, 0, 0, kMenuMain, 4, {}},
      {5, kSceneNone, 0, 0, kMenuOptions, kOptionExitItem, {platform::kSoundClick}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Reset();
    f().option_entry_delay = 30;
    f().menu_cursor = c.item;
    options_ = {};
    EXPECT_EQ(Press({Key::Z}), c.scene);
    if (c.scene == kSceneGame) {
      EXPECT_EQ(MenuStage(f()), c.stage);
    }
    EXPECT_EQ(options_.games_started, c.games_started);
    EXPECT_EQ(f().menu_state, c.menu_state);
    EXPECT_EQ(f().menu_cursor, c.cursor_after);
    if (c.menu_state == kMenuOptions) {
      EXPECT_EQ(f().option_entry_delay, 0);
    }
    EXPECT_EQ(platform::headless::TakeStartedSounds(), c.sounds);
    TearDown();
  }
}

// Items 2 to 4 with the scene manager's hub: closed (the mark, no action, no
// sound) on a fresh folder's progress and until each is earned, then each
// without the mark doing what it names.
TEST_F(MainMenuTest, TheEarnedItemsOpenAsTheProgressSays) {
  struct Case {
    const char* name;
    Progress progress;
    bool has_stage3;
    int item;
    SceneId scene;
    int menu_state;
    MenuHub::Ask ask;
    std::vector<int> sounds;
  };
  Progress replays;
  replays.replays_open = true;
  Progress practice;
  practice.boss_seen[1] = true;
  Progress cleared2;
  cleared2.cleared[1] = true;
  const Case cases[] = {
      {"fresh: stage 3", {}, true, 2, kSceneNone, kMenuMain, MenuHub::Ask::kNone, {}},
      {"fresh: practice", {}, true, 3, kSceneNone, kMenuMain, MenuHub::Ask::kNone, {}},
      {"fresh: replays", {}, true, 4, kSceneNone, kMenuMain, MenuHub::Ask::kNone, {}},
      {"replays open", replays, true, 4, kSceneNone, kMenuShelf, MenuHub::Ask::kOpenShelf, {platform::kSoundClick}},
      {"replays open, practice still closed", replays, true, 3, kSceneNone, kMenuMain, MenuHub::Ask::kNone, {}},
      {"a boss seen", practice, true, 3, kSceneNone, kMenuPractice, MenuHub::Ask::kNone, {platform::kSoundClick}},
      {"stage 2 cleared", cleared2, true, 2, kSceneGame, kMenuMain, MenuHub::Ask::kNone, {platform::kSoundClick}},
      {"stage 2 cleared, no stage 3 in the game", cleared2, false, 2, kSceneNone, kMenuMain, MenuHub::Ask::kNone, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    MenuHub hub;
    hub.progress = &c.progress;
    hub.has_stage3 = c.has_stage3;
    f().menu_cursor = c.item;
    options_ = {};
    Hold({});
    Hold({Key::Z});
    EXPECT_EQ(UpdateMainMenu(f(), world_, options_, &hub), c.scene);
    EXPECT_EQ(f().menu_state, c.menu_state);
    EXPECT_EQ(hub.ask, c.ask);
    EXPECT_EQ(platform::headless::TakeStartedSounds(), c.sounds);
    if (c.scene == kSceneGame) {
      EXPECT_EQ(MenuStage(f()), 3);
      EXPECT_EQ(options_.games_started, 1);
    }
    // The mark shows exactly on the closed items.
    device_->ClearCalls();
    DrawMainMenu(f(), &hub);
    int marks = 0;
    for (const Quad& q : Drawn()) marks += q.file == "option2.dds" ? 1 : 0;
    int closed = 0;
    for (int item = 2; item <= 4; ++item) closed += IsMainMenuItemOpen(&hub, item) ? 0 : 1;
    EXPECT_EQ(marks, closed);
    TearDown();
  }
  // Without a hub (a fresh folder), all three carry the mark.
  Reset();
  device_->ClearCalls();
  DrawMainMenu(f());
  int marks = 0;
  for (const Quad& q : Drawn()) marks += q.file == "option2.dds" ? 1 : 0;
  EXPECT_EQ(marks, 3);
}

TEST_F(MainMenuTest, TheSecondControllersButton0StartsTheTwoControllerMode) {
  struct Case {
    const char* name;
    std::initializer_list<Key> keys;
    std::initializer_list<int> joy1;
    // Down in the first of the two polls. With button 0 here and in joy1, the first controller
    // makes the press, yet the mode still turns on because the button is held at that moment.
    std::initializer_list<int> joy1_before;
    bool two_controllers;
    int sound;
  } cases[] = {
      {"pressed on the second controller", {}, {0}, {}, true, platform::kSoundFakeShot},
      {"first controller with the second's button 0 held", {Key::Z}, {0}, {0}, true, platform::kSoundFakeShot},
      {"first controller alone", {Key::Z}, {}, {}, false, platform::kSoundClick},
      {"second controller's other button held", {Key::Z}, {1}, {1}, false, platform::kSoundClick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world::SetTwoControllerMode(world_, !c.two_controllers);  // whatever it was, the start decides
    // No reset between cases: a start leaves the menu on the same item with its delay over, so the
    // next press works at once.
    EXPECT_EQ(Press(c.keys, c.joy1, c.joy1_before), kSceneGame);
    EXPECT_EQ(world_.play.two_controllers, c.two_controllers);
    EXPECT_EQ(platform::headless::TakeStartedSounds(), std::vector<int>{c.sound});
  }
  // The second controller's button 3 pressed alone does not start a play.
  EXPECT_EQ(Press({}, {3}), kSceneNone);
}

class OptionScreenTest : public FrontEndTest {
 protected:
  void Reset() override {
    FrontEndTest::Reset();
    f().menu_state = kMenuOptions;
    f().option_entry_delay = 30;
    f().repeat_counter = 20;
  }
  void PressOn(int item, std::initializer_list<Key> also_held = {}) {
    f().menu_cursor = item;
    std::vector<Key> keys(also_held);
    Hold(std::initializer_list<Key>{});
    platform::headless::ReleaseAllKeys();
    for (Key k : keys) platform::headless::SetKey(k, true);
    platform::headless::SetKey(Key::Z, true);
    TakeInput();
    UpdateOptionScreen(f(), options_);
  }
};

TEST_F(OptionScreenTest, TheLivesCycleGrowsWithThePlaysStarted) {
  struct Case {
    int games_started;
    // The limits are tested on both sides: 5 plays add 4, 20 add 5, 40 add 6 and 7 together, and
    // 100 add 255 after 7.
    std::vector<int> cycle;  // from 0, the values offered until 0 comes back
  } cases[] = {
      {0, {1, 2, 3, 0}},          {4, {1, 2, 3, 0}},
      {5, {1, 2, 3, 4, 0}},       {19, {1, 2, 3, 4, 0}},
      {20, {1, 2, 3, 4, 5, 0}},   {39, {1, 2, 3, 4, 5, 0}},
      {40, {1, 2, 3, 4, 5, 6, 7, 0}}, {99, {1, 2, 3, 4, 5, 6, 7, 0}},
      {100, {1, 2, 3, 4, 5, 6, 7, 255, 0}}, {150, {1, 2, 3, 4, 5, 6, 7, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.games_started);
    options_.games_started = c.games_started;
    options_.start_lives = 0;
    std::vector<int> seen;
    for (size_t i = 0; i < c.cycle.size(); ++i) {
      PressOn(kOptionLivesItem);
      seen.push_back(options_.start_lives);
    }
    EXPECT_EQ(seen, c.cycle);
  }
  // Beyond what is unlocked (a value from an older file) the next step is 0.
  EXPECT_EQ(NextStartLives(3, 3, false), 0);
  EXPECT_EQ(NextStartLives(7, 150, false), 255);
  EXPECT_EQ(NextStartLives(-1, 0, false), 0);
  // Values outside the known steps, below or above, go back to 0 and are not counted onward.
  EXPECT_EQ(NextStartLives(300, 0, false), 0);
}

TEST_F(OptionScreenTest, Buttons1To3HeldGive255WhateverThePlaysStarted) {
  options_.games_started = 0;
  options_.start_lives = 2;
  PressOn(kOptionLivesItem, {Key::X, Key::C, Key::V});
  EXPECT_EQ(options_.start_lives, 255);
  // The step now starts from 255, which no plays have unlocked, so an ordinary press leads to 0.
  PressOn(kOptionLivesItem, {Key::X, Key::C});  // two of the three are not enough
  EXPECT_EQ(options_.start_lives, 0);
}

TEST_F(OptionScreenTest, ColourPacingAndTheWayBack) {
  options_.true_color = 1;
  PressOn(kOptionColourItem);
  EXPECT_EQ(options_.true_color, 0);
  PressOn(kOptionColourItem);
  EXPECT_EQ(options_.true_color, 1);

  std::vector<int> modes;
  for (int i = 0; i < 4; ++i) {
    PressOn(kOptionPacingItem);
    modes.push_back(options_.pacing_mode);
  }
  // The modes run 0, 1, 2 and round again; the first press gives 2 because the default is 1.
  EXPECT_EQ(modes, (std::vector<int>{2, 0, 1, 2}));
  options_.pacing_mode = 255;  // from a damaged file
  PressOn(kOptionPacingItem);
  EXPECT_EQ(options_.pacing_mode, 0);
  // Two colour presses, four pacing presses and the one from 255 make seven clicks.
  EXPECT_EQ(platform::headless::TakeStartedSounds(), std::vector<int>(7, platform::kSoundClick));

  PressOn(kOptionExitItem);
  EXPECT_EQ(f().menu_state, kMenuTitle);
  EXPECT_EQ(f().menu_cursor, 0);  // the next main menu opens on stage 1
  EXPECT_EQ(f().main_entry_delay, 0);
  EXPECT_EQ(platform::headless::TakeStartedSounds(), std::vector<int>{platform::kSoundClick});
}

TEST_F(OptionScreenTest, AJoystickButtonHeldOnAButtonItemIsAssigned) {
  struct Case {
    const char* name;
    int item;
    std::vector<int> held;  // raw buttons of joystick 0
    int logical;
    int want;
  } cases[] = {
      {"two held: the highest wins", 5, {2, 6}, 2, 6},
      {"first button item", 3, {7}, 0, 7},
      {"last button item", 7, {0}, 4, 0},
      {"nothing held keeps the button", 4, {}, 1, 1},
      {"not on a button item", 2, {5}, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options_.joy_buttons = {0, 1, 2, 3, 4};
    f().menu_cursor = c.item;
    platform::JoystickState j0;
    for (int b : c.held) j0.buttons[b] = 0x80;
    platform::headless::SetJoystick(0, j0);
    TakeInput();
    UpdateOptionScreen(f(), options_);
    EXPECT_EQ(options_.joy_buttons[c.logical], c.want);
    platform::headless::SetJoystick(0, {});
  }
}

TEST_F(OptionScreenTest, TheOptionScreenShowsTheValuesAndSlidesInFromTheLeft) {
  options_ = {.true_color = 0, .start_lives = 5, .pacing_mode = 2, .games_started = 0};
  options_.joy_buttons[3] = 7;
  f().menu_cursor = f().previous_cursor = kOptionExitItem;
  f().option_entry_delay = 0;
  DrawOptionScreen(f(), options_);
  const std::vector<Quad> q = Drawn();
  const float s = 225;
  ASSERT_FALSE(q.empty());
  EXPECT_FLOAT_EQ(q[0].cx, 160 - s);
  EXPECT_FLOAT_EQ(q[0].cy, 134);
  auto find = [&q](float y, const std::string& file, float w) -> const Quad* {
    for (const Quad& x : q)
      if (x.cy == y && x.file == file && x.w == w) return &x;
    return nullptr;
  };
  // Colour value: the left half (16-bit), at full alpha.
  const Quad* colour = find(184, "option2.dds", 128);
  ASSERT_NE(colour, nullptr);
  EXPECT_FLOAT_EQ(colour->cx, 320 + 8 - s);
  EXPECT_FLOAT_EQ(colour->u, 0);
  EXPECT_FLOAT_EQ(colour->v, 0.75f);
  EXPECT_EQ(colour->alpha, 255);
  // Pacing 2: option2.dds row 4, 255 wide.
  const Quad* pacing = find(216, "option2.dds", 255);
  ASSERT_NE(pacing, nullptr);
  EXPECT_FLOAT_EQ(pacing->v, 0.5f);
  // Lives 5 and logical button 3's joystick button 7, digits of system.dds.
  const Quad* lives = find(248, "system.dds", 16);
  ASSERT_NE(lives, nullptr);
  EXPECT_FLOAT_EQ(lives->cx, 296 + 8 - s);
  EXPECT_FLOAT_EQ(lives->u, 5 / 16.0f);
  const Quad* button3 = find(184 + 32 * 6, "system.dds", 16);
  ASSERT_NE(button3, nullptr);
  EXPECT_FLOAT_EQ(button3->u, 7 / 16.0f);
  // The exit item, selected, 32 pixels further right.
  const Quad* exit = find(184 + 32 * 8, "option2.dds", 256);
  ASSERT_NE(exit, nullptr);
  EXPECT_FLOAT_EQ(exit->cx, 128 + 32 - s);
  EXPECT_EQ(exit->alpha, 255);
}

}  // namespace
}  // namespace screens
