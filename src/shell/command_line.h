#pragma once
#include <optional>
#include <string>
#include <vector>

// The game's command line. Every option is one row of the table in
// command_line.cpp (its name, whether it takes a value, the text --help
// shows, and what it sets in GameCommand), so a new option is one row and
// one field. Options are GNU style: "--name", "--name=VALUE" or
// "--name VALUE" for those that take one ("--name=VALUE" only for those whose
// value may be left out). There are no operands.

namespace shell {

struct GameCommand {
  bool help = false;
  bool version = false;
  // --window, --window=WIDTHxHEIGHT or --fullscreen for this run; the last
  // one given counts. Unset: as the settings say.
  std::optional<bool> windowed;
  int window_width = 0;  // 0: the settings' size, or the window's own
  int window_height = 0;
  // --scale=integer: whole multiples of the picture only (--scale=fit, the
  // default, fills as much of the screen as 4:3 allows).
  bool whole_scale = false;
  std::string replay;  // --replay FILE: watch a recorded play
};

// Parses argv[1..]; false with `error` (one line, no program name) on an
// unknown option, a missing or unexpected value, or an operand.
bool ParseGameCommand(const std::vector<std::string>& args, GameCommand& command, std::string& error);

// "usage: project-krv [--help] [--version] ..." on one line, with a newline.
std::string GameUsageLine();
// The full --help text.
std::string GameHelpText();
// The --version text.
std::string GameVersionText();

}  // namespace shell
