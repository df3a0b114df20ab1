/*
 * Copies one logic frame's input into the front-end record the screens read, and writes that
 * record, the options and one world flag as JSON members.
 */
#include "screens/front_state.h"

#include "platform/input.h"
#include "json/json_writer.h"

namespace screens {

// All three input fields are replaced together, so rows, raw joystick and key press belong to the
// same take.
void TakeFrontEndInput(FrontEnd& f, platform::InputHandOver& input) {
  f.input = platform::TakeRows(input);
  f.first_joystick = input.first_joystick;
  f.key_press = input.key_press;
}

void AppendFrontEndJson(std::string& out, const FrontEnd& f, const Options& options, const world::World& w) {
  json::Writer j(out, json::Writer::kMembers);
  j.Key("menu_state").Int(f.menu_state);
  j.Key("menu_cursor").Int(f.menu_cursor);
  j.Key("previous_cursor").Int(f.previous_cursor);
  j.Key("repeat_counter").Int(f.repeat_counter);
  j.Key("credit_timer").Int(f.credit_timer);
  j.Key("menu_entry_delay").Int(f.main_entry_delay);
  j.Key("option_entry_delay").Int(f.option_entry_delay);
  j.Key("options").BeginObject();
  j.Key("true_color").Int(options.true_color);
  j.Key("start_lives").Int(options.start_lives);
  j.Key("pacing_mode").Int(options.pacing_mode);
  // Position i holds the button set at option item kOptionFirstButtonItem + i.
  j.Key("joy_buttons").BeginArray();
  for (const int32_t button : options.joy_buttons) j.Int(button);
  j.EndArray().EndObject();
  // Also read from the options, but written beside the "options" object, not inside it.
  j.Key("games_started").Int(options.games_started);
  j.Key("two_controller").Int(w.play.two_controllers ? 1 : 0);
}

}  // namespace screens
