#include "shell/command_line.h"

#include <getopt.h>

#include <string_view>

#include "platform/printable_text.h"
#include "platform/version.h"
#include "shell/settings_file.h"


namespace shell {
namespace {

enum class Value { None, Optional, Required };

struct OptionRow {
  const char* name;  // without the leading "--"
  char letter;       // the short form, 0 when none
  Value value;
  const char* meta;  // the value's name in the help text, "" when none
  const char* help;
  // Sets the option in `command`; fails for a bad value.
  platform::Status (*apply)(GameCommand& command, std::string_view value);
};

std::string Quoted(std::string_view text) { return "'" + platform::PrintableText(text) + "'"; }

platform::Status ApplyWindow(GameCommand& c, std::string_view value) {
  c.windowed = true;
  c.window_width = c.window_height = 0;  // -w after a size: the saved size again
  if (value.empty()) return {};
  if (!ParseWindowSize(value, c.window_width, c.window_height)) {
    c.window_width = c.window_height = 0;
    return platform::Status::Fail("--window=" + platform::PrintableText(value) +
                                  ": a size is WIDTHxHEIGHT, each from 240 to 16384");
  }
  return {};
}

platform::Status ApplyFullscreen(GameCommand& c, std::string_view) {
  c.windowed = false;
  c.window_width = c.window_height = 0;
  return {};
}

platform::Status ApplyScale(GameCommand& c, std::string_view value) {
  if (value == "integer") c.whole_scale = true;
  else if (value == "fit") c.whole_scale = false;
  else return platform::Status::Fail("--scale=" + platform::PrintableText(value) + ": the scale is 'integer' or 'fit'");
  return {};
}

platform::Status ApplyReplay(GameCommand& c, std::string_view value) {
  if (value.empty()) return platform::Status::Fail("a replay file's name is empty");
  if (!c.replay.empty())
    return platform::Status::Fail("one replay at a time: " + Quoted(c.replay) + " and " + Quoted(value));
  c.replay = std::string(value);
  return {};
}

constexpr OptionRow kOptions[] = {
    {"help", 'h', Value::None, "", "show this help and exit",
     [](GameCommand& c, std::string_view) {
       c.help = true;
       return platform::Status{};
     }},
    {"version", 'V', Value::None, "", "show the version and exit",
     [](GameCommand& c, std::string_view) {
       c.version = true;
       return platform::Status{};
     }},
    {"window", 'w', Value::Optional, "WxH",
     "play in a resizable window, of that size for this run only (-w: the saved size); Alt+Enter switches",
     ApplyWindow},
    {"fullscreen", 'f', Value::None, "", "play in full screen (the first start's way)", ApplyFullscreen},
    {"scale", 0, Value::Required, "integer|fit", "integer: crisp whole multiples of the picture; fit: fill the screen",
     ApplyScale},
    {"no-sound", 0, Value::None, "", "play without sound: no sound device is opened, every effect and piece is silent",
     [](GameCommand& c, std::string_view) {
       c.no_sound = true;
       return platform::Status{};
     }},
    {"replay", 0, Value::Required, "FILE",
     "watch a recorded play (from replays/; FILE alone does the same): P pauses, Z held runs four times as fast, "
     "Escape ends",
     ApplyReplay},
};
constexpr int kOptionCount = int(std::size(kOptions));
// getopt_long's value of a row: its short letter, or past every character.
constexpr int kLongOnly = 0x100;

int ValueOf(int row) { return kOptions[row].letter != 0 ? kOptions[row].letter : kLongOnly + row; }

int RowOf(int value) {
  for (int row = 0; row < kOptionCount; ++row)
    if (ValueOf(row) == value) return row;
  return -1;
}

std::string LongName(int row) { return std::string("--") + kOptions[row].name; }

// The option word the parser stopped at: "--name" of "--name=value".
std::string_view OptionWord(std::string_view arg) { return arg.substr(0, arg.find('=')); }

// Whether `word` asks for the help however getopt_long would read it: -h,
// or --help or an unambiguous start of it. Looked for in every word before
// "--", the value of another option included: "--replay --help" shows the help.
bool AsksForHelp(std::string_view word) {
  if (word == "-h") return true;
  return word.size() >= 3 && word.substr(0, 2) == "--" && std::string_view("help").substr(0, word.size() - 2) ==
                                                              word.substr(2);
}

}  // namespace

platform::Status ParseGameCommand(const std::vector<std::string>& args, GameCommand& command) {
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.emplace_back("project-krv");
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::vector<option> longs;
  std::string shorts = ":";  // ':' first: a missing value is told from an unknown option
  for (int row = 0; row < kOptionCount; ++row) {
    const int has = kOptions[row].value == Value::None       ? no_argument
                    : kOptions[row].value == Value::Optional ? optional_argument
                                                             : required_argument;
    longs.push_back({kOptions[row].name, has, nullptr, ValueOf(row)});
    // A short form takes no value: -w is the saved size, a size only as --window=WxH.
    if (kOptions[row].letter != 0) shorts += kOptions[row].letter;
  }
  longs.push_back({nullptr, 0, nullptr, 0});

  // getopt keeps its place in globals: 0 starts it afresh, as for a new
  // program, and its own messages stay off.
  optind = 0;
  opterr = 0;
  std::string first_error;
  const auto fail = [&first_error](std::string text) {
    if (first_error.empty()) first_error = std::move(text);
  };
  for (;;) {
    const int c = getopt_long(int(words.size()), argv.data(), shorts.c_str(), longs.data(), nullptr);
    if (c == -1) break;
    // The word just read (getopt_long has moved past a long option's word).
    const std::string_view last = optind > 0 && optind <= int(words.size()) ? argv[optind - 1] : "";
    if (c == '?') {
      const int row = RowOf(optopt);
      if (optopt == 0) fail("unknown option " + Quoted(OptionWord(last)));
      else if (row >= 0 && last.substr(0, 2) == "--") fail("option '" + LongName(row) + "' takes no value");
      else fail("unknown option " + Quoted(std::string("-") + char(optopt)));
      continue;
    }
    if (c == ':') {
      const int row = RowOf(optopt);
      fail("option '" + (row >= 0 ? LongName(row) : std::string("?")) + "' needs a value");
      continue;
    }
    const int row = RowOf(c);
    if (row < 0) continue;
    if (const platform::Status applied = kOptions[row].apply(command, optarg != nullptr ? optarg : "");
        !applied.Ok())
      fail(applied.Why());
  }
  // The operands, moved behind the options by getopt_long.
  for (int i = optind; i < int(words.size()); ++i) {
    if (const platform::Status applied = ApplyReplay(command, argv[size_t(i)]); !applied.Ok()) fail(applied.Why());
  }
  for (const std::string& word : args) {
    if (word == "--") break;
    if (AsksForHelp(word)) command.help = true;
  }
  if (command.help || first_error.empty()) return {};
  return platform::Status::Fail(first_error);
}

std::string GameUsageLine() {
  std::string line = "usage: project-krv";
  for (const OptionRow& row : kOptions) {
    line += " [";
    if (row.letter != 0) line += std::string("-") + row.letter + "|";
    line += std::string("--") + row.name;
    if (row.value == Value::Required) line += std::string("=") + row.meta;
    if (row.value == Value::Optional) line += std::string("[=") + row.meta + "]";
    line += "]";
  }
  return line + " [FILE]\n";
}

std::string GameHelpText() {
  std::string text = GameUsageLine();
  text +=
      "\nProject-KRV, a fixed-screen 2D shoot-'em-up. Arrow keys move, Z fires, X slows time,\n"
      "C throws the companion, P pauses, Alt+Enter switches between full screen and a window,\n"
      "Escape quits. With a FILE, the recorded play in it is watched.\n\nOptions:\n";
  for (const OptionRow& row : kOptions) {
    std::string left = row.letter != 0 ? std::string("  -") + row.letter + ", --" : std::string("      --");
    left += row.name;
    if (row.value == Value::Required) left += std::string("=") + row.meta;
    if (row.value == Value::Optional) left += std::string("[=") + row.meta + "]";
    if (left.size() < 26) left.resize(26, ' ');
    else left += "  ";
    text += left + row.help + "\n";
  }
  text += "\nThe window choice, the volumes and the keys are kept in settings.cfg in the game's folder;\n"
          "see project-krv(6).\n";
  return text;
}

std::string GameVersionText() { return std::string("project-krv ") + platform::GameVersion() + "\n"; }

}  // namespace shell
