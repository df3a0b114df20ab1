#include "screens/front_state.h"

#include <cstdio>

#include "platform/input.h"

namespace screens {
namespace {
FrontEnd g_front;
}  // namespace

FrontEnd& GetFrontEnd() { return g_front; }
void ResetFrontEnd() { g_front = FrontEnd{}; }

void AppendFrontEndJson(std::string& out, const Options& options, const world::World& w) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                ",\"menu_state\":%d,\"menu_cursor\":%d,\"previous_cursor\":%d,\"repeat_counter\":%d,"
                "\"credit_timer\":%d,\"menu_entry_delay\":%d,\"option_entry_delay\":%d",
                g_front.menu_state, g_front.menu_cursor, g_front.previous_cursor,
                g_front.repeat_counter, g_front.credit_timer, g_front.main_entry_delay,
                g_front.option_entry_delay);
  out += buf;
  std::snprintf(buf, sizeof buf,
                ",\"options\":{\"true_color\":%d,\"start_lives\":%d,\"pacing_mode\":%d,"
                "\"joy_buttons\":[%d,%d,%d,%d,%d]}",
                options.true_color, options.start_lives, options.pacing_mode,
                platform::GetJoyButton(0), platform::GetJoyButton(1), platform::GetJoyButton(2),
                platform::GetJoyButton(3), platform::GetJoyButton(4));
  out += buf;
  std::snprintf(buf, sizeof buf, ",\"games_started\":%d,\"two_controller\":%d", options.games_started,
                w.play.two_controllers ? 1 : 0);
  out += buf;
}

}  // namespace screens
