#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"

// The game's command line, read with getopt_long as GNU programs read
// theirs. Every option is one row of the table in command_line.cpp (its long
// name, its short letter if any, whether it takes a value, the text --help
// shows, and what it sets in GameCommand), so a new option is one row and one
// field. Long options are "--name", "--name=VALUE" or "--name VALUE" for those
// that need a value ("--name=VALUE" only for the window's optional size), and
// may be shortened to any unambiguous start; short ones may be bundled
// ("-fV"). "--" ends the options. One operand, wherever it stands, is a replay
// file to watch, as with --replay=FILE.

namespace shell {

struct GameCommand {
  bool help = false;
  bool version = false;
  // -w or --window (at the saved size), --window=WIDTHxHEIGHT, or -f and
  // --fullscreen for this run; the last one given counts. Unset: as the
  // settings say.
  std::optional<bool> windowed;
  int window_width = 0;  // 0: the settings' size, or the window's own
  int window_height = 0;
  // --scale=integer: whole multiples of the picture only (--scale=fit, the
  // default, fills as much of the screen as 4:3 allows).
  bool whole_scale = false;
  // --no-sound: the sound's start-up is skipped, the play is silent.
  bool no_sound = false;
  std::string replay;  // --replay FILE or the one operand: watch a recorded play
};

// Parses argv[1..]. --help (or -h) anywhere among the options succeeds with
// `help` set, whatever else is wrong. Otherwise it fails (one line, no
// program name, outside text escaped) at the first of: an unknown or
// ambiguous option, a missing or unexpected value, a bad size or scale, a
// second replay.
platform::Status ParseGameCommand(const std::vector<std::string>& args, GameCommand& command);

// "usage: project-krv [-h] [-V] ..." on one line, with a newline.
std::string GameUsageLine();
// The full --help text.
std::string GameHelpText();
// The --version text.
std::string GameVersionText();

}  // namespace shell
