#include "screens/menu.h"

#include <array>

#include "platform/input.h"
#include "platform/sound.h"
#include "render/game_scene.h"
#include "render/primitives.h"
#include "screens/cursor.h"
#include "screens/option_screen.h"
#include "screens/title.h"
#include "world/play.h"

namespace screens {
namespace {

constexpr int kConfirmButton = 0;
constexpr int kEntryFrames = 30;
constexpr uint32_t kVeil = 0x80000000u;  // half-transparent black over the backdrop

struct MainMenuItem {
  render::Cell picture;
  bool unavailable;  // can be selected, does nothing, carries the mark
};
constexpr std::array<MainMenuItem, kMainMenuItems> kMainMenu = {{
    {.picture = render::cells::kMenuStage1, .unavailable = false},
    {.picture = render::cells::kMenuStage2, .unavailable = false},
    {.picture = render::cells::kMenuUnavailable[0], .unavailable = true},
    {.picture = render::cells::kMenuUnavailable[1], .unavailable = true},
    {.picture = render::cells::kMenuUnavailable[2], .unavailable = true},
    {.picture = render::cells::kMenuOptions, .unavailable = false},
}};

// The backdrop play's scenery (with the heads-up display), enemy bullets,
// enemies and both layers of effects: no player, shots or banners.
void DrawBackdrop(world::World& backdrop, const Options& options, render::SceneCounters& counters) {
  render::DrawScenery(backdrop, options.pacing_mode, counters.hud);
  render::DrawEnemyBullets(backdrop);
  render::DrawEnemies(backdrop, counters);
  render::DrawEffects(backdrop);
  render::DrawOverlayEffects(backdrop, counters);
}

}  // namespace

SceneId UpdateMainMenu(FrontEnd& f, world::World& backdrop, Options& options) {
  if (f.main_entry_delay < kEntryFrames) {  // input waits while the list slides in
    f.main_entry_delay += 1;
    return kSceneNone;
  }
  MoveCursor(f, kMainMenuItems - 1);
  if (platform::IsPressed(f.input, kConfirmButton) && f.menu_cursor == kMainMenuOptionsItem) {
    f.menu_state = kMenuOptions;
    f.option_entry_delay = 0;
    f.menu_cursor = kOptionExitItem;  // the option screen opens on its way out
    platform::PlaySoundEffect(platform::kSoundClick);
    return kSceneNone;
  }
  const bool confirmed = platform::IsPressed(f.input, kConfirmButton, 0) || platform::IsPressed(f.input, kConfirmButton, 1);
  if (!confirmed || (f.menu_cursor != 0 && f.menu_cursor != 1)) return kSceneNone;
  // Button 0 of the second controller held as the play starts hands the
  // companion to that controller, whichever controller confirmed.
  if (platform::IsHeld(f.input, kConfirmButton, 1)) {
    world::SetTwoControllerMode(backdrop, true);
    platform::PlaySoundEffect(platform::kSoundFakeShot);
  } else {
    world::SetTwoControllerMode(backdrop, false);
    platform::PlaySoundEffect(platform::kSoundClick);
  }
  options.games_started += 1;
  return kSceneGame;  // the scene manager starts stage MenuStage(f)
}

void DrawMainMenu(const FrontEnd& f) {
  const float s = GetSlideIn(f.main_entry_delay);
  render::DrawSprite(render::cells::kMainMenuHeader, 512.0f + s, 232.0f, 256.0f, 32.0f);
  for (int i = 0; i < kMainMenuItems; ++i) {
    const Highlight h = GetHighlight(f, i);
    const float x = 512.0f + h.offset + s;
    const float y = 280.0f + 32.0f * float(i);
    render::DrawSpriteFaded(kMainMenu[i].picture, x, y, 256.0f, 32.0f, h.alpha);
    if (kMainMenu[i].unavailable) render::DrawSpriteFaded(render::cells::kUnavailableMark, x, y, 256.0f, 32.0f, h.alpha);
  }
}

SceneId UpdateMenu(FrontEnd& f, world::World& backdrop, Options& options, platform::InputHandOver& input) {
  world::SetBackdrop(backdrop);
  // A backdrop play never takes input nor asks to leave.
  (void)world::UpdatePlay(backdrop, input);
  TakeFrontEndInput(f, input);
  switch (f.menu_state) {
    case kMenuTitle:
      UpdateTitle(f);
      return kSceneNone;
    case kMenuMain:
      return UpdateMainMenu(f, backdrop, options);
    case kMenuOptions:
      UpdateOptionScreen(f, options);
      return kSceneNone;
    default:
      return kSceneNone;
  }
}

void DrawMenu(FrontEnd& f, world::World& backdrop, const Options& options, render::SceneCounters& counters) {
  DrawBackdrop(backdrop, options, counters);
  switch (f.menu_state) {
    case kMenuTitle:
      DrawTitle(f);
      break;
    case kMenuMain:
      render::DrawRect(0.0f, 0.0f, 640.0f, 480.0f, kVeil);
      DrawMainMenu(f);
      break;
    case kMenuOptions:
      render::DrawRect(0.0f, 0.0f, 640.0f, 480.0f, kVeil);
      DrawOptionScreen(f, options);
      break;
    default:
      break;
  }
}

int MenuStage(const FrontEnd& f) { return f.menu_cursor + 1; }

}  // namespace screens
