#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/input.h"
#include "screens/options.h"
#include "world/world.h"

// The state of the front-end screens: the credit screen's timer, the title's
// animation counters, the menu's state, cursor and entry delays, and the
// input the screens read this logic frame. One record of the run's, none of
// it saved, handed to every screen; it lives beside the world, not in it,
// since no play reads it.

namespace screens {

enum MenuStateId : int32_t {
  kMenuTitle = 0,
  kMenuMain = 1,
  kMenuOptions = 2,
  kMenuShelf = 3,     // the replay shelf (REPLAYS), screens/replay_shelf.h
  kMenuPractice = 4,  // the practice chooser (PRACTICE), screens/practice_menu.h
  kMenuSettings = 5,  // the settings page (from the option screen), screens/settings_page.h
};

struct FrontEnd {
  // Credit screen: drawn frames since credit.dds was loaded.
  int32_t credit_timer = 0;
  // Title: the bobbing phase (radians) and the prompt's blink; never reset.
  float title_wobble = 0.0f;
  int32_t prompt_blink = 0;  // 0..120
  int32_t prompt_row = 0;    // which of the two prompts, 0 or 1
  // Menu.
  int32_t menu_state = kMenuTitle;
  int32_t menu_cursor = 0;      // 0..5 main menu, 0..8 option screen
  int32_t previous_cursor = 0;  // the item before the last cursor step
  int32_t repeat_counter = 0;   // frames since the last step, 0..20 (30 after a switch)
  int32_t main_entry_delay = 0;    // frames since the main menu opened, 0..30
  int32_t option_entry_delay = 0;  // frames since the option screen opened, 0..30
  // The input of this logic frame, as the screen took it (TakeFrontEndInput):
  // the controller rows, and the raw record of joystick 0, whose buttons the
  // option screen catches.
  platform::InputState input;
  std::optional<platform::JoystickState> first_joystick;
  // The key that went down since the last read (the settings page's key and
  // its bindings), and whether right was held at the option screen's last
  // frame (right, once pressed, opens the settings page).
  platform::KeyPress key_press;
  bool right_held = false;
  // The option screen asks for the settings page (the menu scene opens it).
  bool settings_asked = false;
  bool operator==(const FrontEnd&) const = default;
};

// A screen's take of the logic frame's input, into `f`.
void TakeFrontEndInput(FrontEnd& f, platform::InputHandOver& input);

// Appends the front end's members to a krv-sim dump line, each with a leading
// comma: menu_state, menu_cursor, credit_timer, the two entry delays, the
// options, games_started and two_controller.
void AppendFrontEndJson(std::string& out, const FrontEnd& f, const Options& options, const world::World& w);

}  // namespace screens
