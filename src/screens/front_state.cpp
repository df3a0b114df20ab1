#include "screens/front_state.h"

#include "platform/input.h"
#include "json/json_writer.h"

namespace screens {
namespace {
FrontEnd g_front;
}  // namespace

FrontEnd& GetFrontEnd() { return g_front; }
void ResetFrontEnd() { g_front = FrontEnd{}; }

void TakeFrontEndInput(FrontEnd& f, platform::InputHandOver& input) {
  f.input = platform::TakeRows(input);
  f.first_joystick = input.first_joystick;
}

void AppendFrontEndJson(std::string& out, const Options& options, const world::World& w) {
  json::Writer j(out, json::Writer::kMembers);
  j.Key("menu_state").Int(g_front.menu_state);
  j.Key("menu_cursor").Int(g_front.menu_cursor);
  j.Key("previous_cursor").Int(g_front.previous_cursor);
  j.Key("repeat_counter").Int(g_front.repeat_counter);
  j.Key("credit_timer").Int(g_front.credit_timer);
  j.Key("menu_entry_delay").Int(g_front.main_entry_delay);
  j.Key("option_entry_delay").Int(g_front.option_entry_delay);
  j.Key("options").BeginObject();
  j.Key("true_color").Int(options.true_color);
  j.Key("start_lives").Int(options.start_lives);
  j.Key("pacing_mode").Int(options.pacing_mode);
  j.Key("joy_buttons").BeginArray();
  for (const int32_t button : options.joy_buttons) j.Int(button);
  j.EndArray().EndObject();
  j.Key("games_started").Int(options.games_started);
  j.Key("two_controller").Int(w.play.two_controllers ? 1 : 0);
}

}  // namespace screens
