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
  for (const char* option : {"--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(shell::GameVersionText().rfind("project-krv ", 0), 0u);
}

}  // namespace
