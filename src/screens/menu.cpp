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
constexpr uint32_t kVeil = 0x80000000u;  // half-transparent black over the backdrop
// The lists of our own carry small text: a darker veil keeps it readable.
constexpr uint32_t kShelfVeil = 0xB0000000u;

// Items 2 to 4 are earned (screens/progress.h): until then each can be
// selected, does nothing and carries the mark.
constexpr std::array<render::Cell, kMainMenuItems> kMainMenu = {{
    render::cells::kMenuStage1,
    render::cells::kMenuStage2,
    render::cells::kMenuUnavailable[0],
    render::cells::kMenuUnavailable[1],
    render::cells::kMenuUnavailable[2],
    render::cells::kMenuOptions,
}};
const Progress kFreshProgress;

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

bool IsMainMenuItemOpen(const MenuHub* hub, int item) {
  if (hub == nullptr) return IsMenuItemOpen(kFreshProgress, item, false);
  return IsMenuItemOpen(hub->progress != nullptr ? *hub->progress : kFreshProgress, item, hub->has_stage3);
}

void ShowShelf(FrontEnd& f) {
  f.menu_state = kMenuShelf;
  f.menu_cursor = kMenuReplaysItem;  // the main menu's item when the shelf is left
}

SceneId UpdateMainMenu(FrontEnd& f, world::World& backdrop, Options& options, MenuHub* hub) {
  if (f.main_entry_delay < kListEntryFrames) {  // input waits while the list slides in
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
  if (!confirmed || !IsMainMenuItemOpen(hub, f.menu_cursor)) return kSceneNone;  // a closed item: nothing, no sound
  if (f.menu_cursor == kMenuReplaysItem && platform::IsPressed(f.input, kConfirmButton)) {
    ShowShelf(f);
    hub->ask = MenuHub::Ask::kOpenShelf;
    platform::PlaySoundEffect(platform::kSoundClick);
    return kSceneNone;
  }
  if (f.menu_cursor == kMenuPracticeItem && platform::IsPressed(f.input, kConfirmButton)) {
    f.menu_state = kMenuPractice;
    OpenPracticeMenu(hub->practice, hub->progress != nullptr ? *hub->progress : kFreshProgress);
    platform::PlaySoundEffect(platform::kSoundClick);
    return kSceneNone;
  }
  if (f.menu_cursor != 0 && f.menu_cursor != 1 && f.menu_cursor != kMenuStage3Item) return kSceneNone;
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

void DrawMainMenu(const FrontEnd& f, const MenuHub* hub) {
  const float s = GetSlideIn(f.main_entry_delay);
  render::DrawSprite(render::cells::kMainMenuHeader, 512.0f + s, 232.0f, 256.0f, 32.0f);
  for (int i = 0; i < kMainMenuItems; ++i) {
    const Highlight h = GetHighlight(f, i);
    const float x = 512.0f + h.offset + s;
    const float y = 280.0f + 32.0f * float(i);
    if (i == f.menu_cursor) DrawCursorMark(x - 128.0f, y - 15.0f, 256.0f, 30.0f);
    render::DrawSpriteFaded(kMainMenu[i], x, y, 256.0f, 32.0f, h.alpha);
    if (!IsMainMenuItemOpen(hub, i)) render::DrawSpriteFaded(render::cells::kUnavailableMark, x, y, 256.0f, 32.0f, h.alpha);
  }
}

// The shelf and the practice chooser go back to the main menu on the item
// that opened them; the list slides in again.
void BackToMainMenu(FrontEnd& f, int item) {
  f.menu_state = kMenuMain;
  f.menu_cursor = item;
  f.previous_cursor = item;
  f.main_entry_delay = 0;
}

SceneId UpdateShelfScreen(FrontEnd& f, MenuHub* hub) {
  if (hub == nullptr) {
    BackToMainMenu(f, kMenuReplaysItem);
    return kSceneNone;
  }
  switch (UpdateShelf(hub->shelf, f.input)) {
    case ShelfRequest::kWatch:
      hub->ask = MenuHub::Ask::kWatch;
      return kSceneGame;
    case ShelfRequest::kToggleKeep:
      hub->ask = MenuHub::Ask::kToggleKeep;
      return kSceneNone;
    case ShelfRequest::kBack:
      BackToMainMenu(f, kMenuReplaysItem);
      return kSceneNone;
    case ShelfRequest::kNone:
      return kSceneNone;
  }
  return kSceneNone;
}

SceneId UpdatePracticeScreen(FrontEnd& f, MenuHub* hub) {
  if (hub == nullptr) {
    BackToMainMenu(f, kMenuPracticeItem);
    return kSceneNone;
  }
  switch (UpdatePracticeMenu(hub->practice, f.input)) {
    case PracticeRequest::kStart:
      hub->ask = MenuHub::Ask::kPractise;
      return kSceneGame;
    case PracticeRequest::kBack:
      BackToMainMenu(f, kMenuPracticeItem);
      return kSceneNone;
    case PracticeRequest::kNone:
      return kSceneNone;
  }
  return kSceneNone;
}

SceneId UpdateSettingsScreen(FrontEnd& f, MenuHub* hub) {
  if (hub == nullptr) {
    f.menu_state = kMenuOptions;
    return kSceneNone;
  }
  switch (UpdateSettingsPage(hub->settings, f.input, f.key_press)) {
    case SettingsRequest::kChanged:
      hub->ask = MenuHub::Ask::kApplySettings;
      break;
    case SettingsRequest::kBindKey:
      hub->ask = MenuHub::Ask::kBindKey;
      break;
    case SettingsRequest::kLeave:
      // Back to the option screen as it was left.
      f.menu_state = kMenuOptions;
      f.right_held = true;  // the page's own right does not open it again
      hub->ask = MenuHub::Ask::kSaveSettings;
      break;
    case SettingsRequest::kNone:
      break;
  }
  return kSceneNone;
}

SceneId UpdateMenu(FrontEnd& f, world::World& backdrop, Options& options, platform::InputHandOver& input,
                   MenuHub* hub) {
  world::SetBackdrop(backdrop);
  // A backdrop play never takes input nor asks to leave.
  (void)world::UpdatePlay(backdrop, input);
  TakeFrontEndInput(f, input);
  switch (f.menu_state) {
    case kMenuTitle:
      UpdateTitle(f);
      return kSceneNone;
    case kMenuMain:
      return UpdateMainMenu(f, backdrop, options, hub);
    case kMenuOptions:
      UpdateOptionScreen(f, options);
      if (f.settings_asked) {
        f.settings_asked = false;
        if (hub != nullptr) hub->ask = MenuHub::Ask::kOpenSettings;
        else f.menu_state = kMenuOptions;
      }
      return kSceneNone;
    case kMenuSettings:
      return UpdateSettingsScreen(f, hub);
    case kMenuShelf:
      return UpdateShelfScreen(f, hub);
    case kMenuPractice:
      return UpdatePracticeScreen(f, hub);
    default:
      return kSceneNone;
  }
}

void DrawMenu(FrontEnd& f, world::World& backdrop, const Options& options, render::SceneCounters& counters,
              const MenuHub* hub) {
  DrawBackdrop(backdrop, options, counters);
  switch (f.menu_state) {
    case kMenuTitle:
      DrawTitle(f);
      break;
    case kMenuMain:
      render::DrawRect(0.0f, 0.0f, 640.0f, 480.0f, kVeil);
      DrawMainMenu(f, hub);
      break;
    case kMenuOptions:
      render::DrawRect(0.0f, 0.0f, 640.0f, 480.0f, kVeil);
      DrawOptionScreen(f, options);
      break;
    case kMenuShelf:
      render::DrawRect(0.0f, 0.0f, 640.0f, 480.0f, kShelfVeil);
      if (hub != nullptr) DrawShelf(hub->shelf);
      break;
    case kMenuPractice:
      render::DrawRect(0.0f, 0.0f, 640.0f, 480.0f, kShelfVeil);
      if (hub != nullptr) DrawPracticeMenu(hub->practice);
      break;
    case kMenuSettings:
      render::DrawRect(0.0f, 0.0f, 640.0f, 480.0f, kShelfVeil);
      if (hub != nullptr) DrawSettingsPage(hub->settings);
      break;
    default:
      break;
  }
}

int MenuStage(const FrontEnd& f) { return f.menu_cursor + 1; }

}  // namespace screens
