// Reading krv-sim's input file: which keys are held from which frame on.
#include <charconv>
#include <sstream>

#include "sim/sim.h"
#include "platform/input_headless.h"

namespace sim {
namespace {

using platform::headless::Key;

struct KeyName {
  const char* name;
  Key key;
};
// Names are matched whole and in upper case: "left" is an unknown key.
constexpr KeyName kKeyNames[] = {
    {"LEFT", Key::Left}, {"RIGHT", Key::Right}, {"UP", Key::Up}, {"DOWN", Key::Down},
    {"Z", Key::Z},       {"X", Key::X},         {"C", Key::C},   {"V", Key::V},
    {"P", Key::P},       {"ESC", Key::Escape},
};

// Wider than 16 bits because +32768 is one more than an int16_t can hold.
constexpr int32_t kAxisFull = 32768;

// "J0.B3", "J1.LEFT" and so on.
bool ApplyJoystickKey(std::string_view key, SimHeldKeys& held, SimInputScript& script) {
  // The length test comes first: it makes the indexing and the substr below valid, and refuses
  // "J0." with nothing after the dot.
  if (key.size() < 4 || key[0] != 'J' || key[2] != '.') return false;
  const int slot = key[1] - '0';
  if (slot < 0 || slot >= kSimJoysticks) return false;
  const std::string_view what = key.substr(3);
  platform::JoystickState& joy = held.joysticks[slot];
  if (what.size() == 2 && what[0] == 'B' && what[1] >= '0' && what[1] <= '7') {
    joy.buttons[what[1] - '0'] = 0x80;
  } else if (what == "LEFT") {
    // Opposite directions on one line cancel: "J0.LEFT J0.RIGHT" sets x to -32768, then RIGHT
    // finds it negative and makes it 0.
    joy.x = joy.x > 0 ? 0 : -kAxisFull;
  } else if (what == "RIGHT") {
    joy.x = joy.x < 0 ? 0 : kAxisFull;
  } else if (what == "UP") {
    joy.y = joy.y > 0 ? 0 : -kAxisFull;
  } else if (what == "DOWN") {
    joy.y = joy.y < 0 ? 0 : kAxisFull;
  } else {
    return false;
  }
  // Reached only for a known name. The mark belongs to the whole script, not to this step.
  script.joystick_named[slot] = true;
  return true;
}

bool ApplyKey(std::string_view key, SimHeldKeys& held, SimInputScript& script) {
  for (const KeyName& k : kKeyNames) {
    if (key == k.name) {
      held.keyboard[static_cast<int>(k.key)] = true;
      return true;
    }
  }
  return ApplyJoystickKey(key, held, script);
}

}  // namespace

// The sign test is needed because std::from_chars accepts "-5". In that case value has already
// been written, so use it only after true.
bool ParseSimCount(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= 0;
}

// Each line gives the complete set of held keys, not a change to the one before. With "10 LEFT Z"
// and then "20 Z", LEFT is released at frame 20. A failure leaves the earlier steps in script.
platform::Status ParseSimInput(std::string_view text, SimInputScript& script) {
  script = SimInputScript{};
  std::istringstream lines{std::string(text)};
  std::string line;
  int line_number = 0;
  while (std::getline(lines, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word;
    // Leading blanks are skipped, so an indented '#' also starts a comment. After a frame number
    // it is read as a key and refused.
    if (!(words >> word) || word[0] == '#') continue;
    const std::string where = "line " + std::to_string(line_number) + ": ";
    SimInputStep step;
    if (!ParseSimCount(word, step.frame)) {
      return platform::Status::Fail(where + "expected a frame number, found '" + word + "'");
    }
    if (!script.steps.empty() && step.frame <= script.steps.back().frame) {
      return platform::Status::Fail(where + "frame " + word + " does not come after frame " +
              std::to_string(script.steps.back().frame));
    }
    while (words >> word) {
      if (!ApplyKey(word, step.held, script)) {
        return platform::Status::Fail(where + "unknown key '" + word + "'");
      }
    }
    // A line with only a frame number is kept too: its empty step releases everything.
    script.steps.push_back(step);
  }
  return {};
}

}  // namespace sim
