#include "shell/command_line.h"

#include <string_view>

#include "shell/settings_file.h"

#ifndef KRV_VERSION
#define KRV_VERSION "0"
#endif

namespace shell {
namespace {

enum class Value { None, Optional, Required };

struct OptionRow {
  const char* name;     // without the leading "--"
  Value value;
  const char* meta;     // the value's name in the help text, "" when none
  const char* help;
  // Sets the option in `command`; false with `error` for a bad value.
  bool (*apply)(GameCommand& command, std::string_view value, std::string& error);
};

bool ApplyWindow(GameCommand& c, std::string_view value, std::string& error) {
  c.windowed = true;
  if (value.empty()) return true;
  if (!ParseWindowSize(value, c.window_width, c.window_height)) {
    error = "--window=" + std::string(value) + ": a size is WIDTHxHEIGHT, each from 240 to 16384";
    return false;
  }
  return true;
}

bool ApplyScale(GameCommand& c, std::string_view value, std::string& error) {
  if (value == "integer") c.whole_scale = true;
  else if (value == "fit") c.whole_scale = false;
  else {
    error = "--scale=" + std::string(value) + ": the scale is 'integer' or 'fit'";
    return false;
  }
  return true;
}

constexpr OptionRow kOptions[] = {
    {"help", Value::None, "", "show this help and exit",
     [](GameCommand& c, std::string_view, std::string&) { return c.help = true; }},
    {"version", Value::None, "", "show the version and exit",
     [](GameCommand& c, std::string_view, std::string&) { return c.version = true; }},
    {"window", Value::Optional, "WxH", "play in a resizable window (of that size); Alt+Enter switches",
     ApplyWindow},
    {"fullscreen", Value::None, "", "play in full screen (the first start's way)",
     [](GameCommand& c, std::string_view, std::string&) {
       c.windowed = false;
       return true;
     }},
    {"scale", Value::Required, "integer|fit", "integer: crisp whole multiples of the picture; fit: fill the screen",
     ApplyScale},
    {"replay", Value::Required, "FILE",
     "watch a recorded play (from replays/): P pauses, Z held runs four times as fast, Escape ends",
     [](GameCommand& c, std::string_view v, std::string& error) {
       c.replay = std::string(v);
       if (c.replay.empty()) error = "option '--replay' needs a file name";
       return !c.replay.empty();
     }},
};

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace

bool ParseGameCommand(const std::vector<std::string>& args, GameCommand& command, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-h") {
      command.help = true;
      continue;
    }
    if (arg.size() < 3 || arg.substr(0, 2) != "--") {
      error = arg.empty() || arg[0] != '-' ? "unexpected argument '" + std::string(arg) + "'"
                                           : "unknown option '" + std::string(arg) + "'";
      return false;
    }
    const std::string_view body = arg.substr(2);
    const size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const OptionRow* row = FindOption(name);
    if (row == nullptr) {
      error = "unknown option '--" + std::string(name) + "'";
      return false;
    }
    std::string_view value;
    if (row->value == Value::Optional) {
      if (equals != std::string_view::npos) value = body.substr(equals + 1);
    } else if (row->value == Value::None) {
      if (equals != std::string_view::npos) {
        error = "option '--" + std::string(name) + "' takes no value";
        return false;
      }
    } else if (equals != std::string_view::npos) {
      value = body.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      error = "option '--" + std::string(name) + "' needs a value";
      return false;
    }
    if (!row->apply(command, value, error)) return false;
  }
  return true;
}

std::string GameUsageLine() {
  std::string line = "usage: project-krv";
  for (const OptionRow& row : kOptions) {
    line += " [--";
    line += row.name;
    if (row.value == Value::Required) line += std::string("=") + row.meta;
    if (row.value == Value::Optional) line += std::string("[=") + row.meta + "]";
    line += "]";
  }
  return line + "\n";
}

std::string GameHelpText() {
  std::string text = GameUsageLine();
  text +=
      "\nProject-KRV, a fixed-screen 2D shoot-'em-up. Arrow keys move, Z fires, X slows time,\n"
      "C throws the companion, P pauses, Alt+Enter switches between full screen and a window,\n"
      "Escape quits.\n\nOptions:\n";
  for (const OptionRow& row : kOptions) {
    std::string left = std::string("  --") + row.name;
    if (row.value == Value::Required) left += std::string("=") + row.meta;
    if (row.value == Value::Optional) left += std::string("[=") + row.meta + "]";
    if (left.size() < 24) left.resize(24, ' ');
    else left += "  ";
    text += left + row.help + "\n";
  }
  text += "\nThe window choice, the volumes and the keys are kept in settings.cfg in the game's folder;\n"
          "see project-krv(6).\n";
  return text;
}

std::string GameVersionText() { return std::string("project-krv ") + KRV_VERSION + "\n"; }

}  // namespace shell
