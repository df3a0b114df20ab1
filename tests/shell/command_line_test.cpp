// The game's command line: what each option sets, and the command lines it
// refuses with the line the player sees.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace {

using shell::GameCommand;
using shell::ParseGameCommand;

TEST(GameCommandLine, ReadsHelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    bool help, version;
  };
  const Case cases[] = {
      {{}, false, false},
      {{"--help"}, true, false},
      {{"-h"}, true, false},
      {{"--version"}, false, true},
      {{"--version", "--help"}, true, true},
  };
  for (const Case& c : cases) {
    GameCommand command;
    std::string error;
    ASSERT_TRUE(ParseGameCommand(c.args, command, error)) << error;
    EXPECT_EQ(command.help, c.help);
    EXPECT_EQ(command.version, c.version);
  }
}

TEST(GameCommandLine, ReadsTheWindowAndTheScale) {
  struct Case {
    std::vector<std::string> args;
    std::optional<bool> windowed;
    int width, height;
    bool whole;
  };
  const Case cases[] = {
      {{"--window"}, true, 0, 0, false},
      {{"--window=800x600"}, true, 800, 600, false},
      {{"--window=800x600", "--fullscreen"}, false, 800, 600, false},
      {{"--fullscreen", "--window"}, true, 0, 0, false},
      {{"--scale=integer"}, std::nullopt, 0, 0, true},
      {{"--scale", "integer"}, std::nullopt, 0, 0, true},
      {{"--scale=integer", "--scale=fit"}, std::nullopt, 0, 0, false},
  };
  for (const Case& c : cases) {
    GameCommand command;
    std::string error;
    ASSERT_TRUE(ParseGameCommand(c.args, command, error)) << c.args[0] << ": " << error;
    EXPECT_EQ(command.windowed, c.windowed) << c.args[0];
    EXPECT_EQ(command.window_width, c.width) << c.args[0];
    EXPECT_EQ(command.window_height, c.height) << c.args[0];
    EXPECT_EQ(command.whole_scale, c.whole) << c.args[0];
  }
}

TEST(GameCommandLine, RefusesWhatItDoesNotKnow) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=3"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--"}, "unknown option '--'"},
      {{"stage1"}, "unexpected argument 'stage1'"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--help", "--helps"}, "unknown option '--helps'"},
      {{"--window", "800x600"}, "unexpected argument '800x600'"},  // its size only after '='
      {{"--window=big"}, "--window=big: a size is WIDTHxHEIGHT, each from 240 to 16384"},
      {{"--window=100x100"}, "--window=100x100: a size is WIDTHxHEIGHT, each from 240 to 16384"},
      {{"--fullscreen=yes"}, "option '--fullscreen' takes no value"},
      {{"--scale"}, "option '--scale' needs a value"},
      {{"--scale=2"}, "--scale=2: the scale is 'integer' or 'fit'"},
  };
  for (const Case& c : cases) {
    GameCommand command;
    std::string error;
    EXPECT_FALSE(ParseGameCommand(c.args, command, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

TEST(GameCommandLine, UsageIsOneLineAndHelpNamesEveryOption) {
  const std::string usage = shell::GameUsageLine();
  EXPECT_EQ(usage.rfind("usage: project-krv ", 0), 0u);
  EXPECT_EQ(usage.find('\n'), usage.size() - 1);
  const std::string help = shell::GameHelpText();
  for (const char* option : {"--help", "--version", "--window", "--fullscreen", "--scale"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(shell::GameVersionText().rfind("project-krv ", 0), 0u);
}

}  // namespace
