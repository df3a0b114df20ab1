// The game's command line: what each option sets, and the command lines it
// refuses with the line the player sees.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace {

using shell::GameCommand;
using shell::ParseGameCommand;

// Feeds lists of words to ParseGameCommand and checks what comes back: for an accepted line the
// fields of GameCommand, for a refused one the exact text of Why(). Most tests walk a table with a
// new GameCommand for each row, so one row's settings cannot leak into the next. The lists hold
// only the words after the program's name. Two tests differ: one parses twice in a row to see that
// nothing carries over, and one checks the usage, help and version texts.
TEST(GameCommandLine, ReadsHelpAndVersionAndHelpWinsOverAnyError) {
  struct Case {
    std::vector<std::string> args;
    bool help, version;
  };
  const Case cases[] = {
      {{}, false, false},
      {{"--help"}, true, false},
      {{"-h"}, true, false},
      {{"--hel"}, true, false},  // any unambiguous start of a long name
      {{"--version"}, false, true},
      {{"-V"}, false, true},
      {{"--version", "--help"}, true, true},
      {{"-Vh"}, true, true},
      // Whatever else is wrong on the line, before or after it, even where
      // another option would take it as its value.
      {{"--bogus", "--help"}, true, false},
      {{"--window=1x1", "-x", "a.krvr", "b.krvr", "--he"}, true, false},
      {{"--help", "--scale"}, true, false},
      {{"--scale", "--help"}, true, false},
      {{"--replay", "-h"}, true, false},
      // After "--" it is a file's name.
      {{"--", "--help"}, false, false},
  };
  for (const Case& c : cases) {
    GameCommand command;
    const platform::Status parsed = ParseGameCommand(c.args, command);
    // A refused line ends the whole test here, since the fields of a failed parse would prove
    // nothing.
    ASSERT_TRUE(parsed.Ok()) << parsed.Why();
    EXPECT_EQ(command.help, c.help) << testing::PrintToString(c.args);
    // Once help is set the version field is left open, so the rows that expect both check only
    // help.
    if (!command.help) {
      EXPECT_EQ(command.version, c.version) << testing::PrintToString(c.args);
    }
  }
}

TEST(GameCommandLine, ReadsTheWindowTheScaleAndTheReplay) {
  struct Case {
    std::vector<std::string> args;
    // Three states: no value when neither -w nor -f was given, true for a window, false for full
    // screen.
    std::optional<bool> windowed;
    // 0 by 0 means no size was asked for. A later --window without a size or a later --fullscreen
    // brings an earlier 800x600 back to it.
    int width, height;
    // False both for 'fit' and for no --scale at all, so only the row that gives 'integer' first
    // shows that 'fit' really sets the field.
    bool whole;
    // Filled alike by --replay and by a bare word; empty when the line names no file.
    std::string replay;
  };
  const Case cases[] = {
      {{"--window"}, true, 0, 0, false, ""},
      {{"-w"}, true, 0, 0, false, ""},
      {{"--window=800x600"}, true, 800, 600, false, ""},
      {{"--window=800x600", "-w"}, true, 0, 0, false, ""},  // the last one counts, size and all
      {{"--window=800x600", "--fullscreen"}, false, 0, 0, false, ""},
      {{"--fullscreen", "--window"}, true, 0, 0, false, ""},
      {{"-w", "-f"}, false, 0, 0, false, ""},
      {{"-fw"}, true, 0, 0, false, ""},
      {{"--scale=integer"}, std::nullopt, 0, 0, true, ""},
      {{"--scale", "integer"}, std::nullopt, 0, 0, true, ""},
      {{"--sc=integer", "--scale=fit"}, std::nullopt, 0, 0, false, ""},
      {{"--replay=a.krvr"}, std::nullopt, 0, 0, false, "a.krvr"},
      {{"--replay", "a.krvr"}, std::nullopt, 0, 0, false, "a.krvr"},
      {{"a.krvr"}, std::nullopt, 0, 0, false, "a.krvr"},
      {{"a.krvr", "-w"}, true, 0, 0, false, "a.krvr"},
      {{"-w", "--", "-f.krvr"}, true, 0, 0, false, "-f.krvr"},
      {{"--window", "800x600"}, true, 0, 0, false, "800x600"},  // a size only after '='
      {{"-"}, std::nullopt, 0, 0, false, "-"},
  };
  for (const Case& c : cases) {
    GameCommand command;
    const platform::Status parsed = ParseGameCommand(c.args, command);
    // The messages index args[0], so each row here needs at least one word; an empty list would be
    // read out of range.
    ASSERT_TRUE(parsed.Ok()) << c.args[0] << ": " << parsed.Why();
    EXPECT_EQ(command.windowed, c.windowed) << c.args[0];
    EXPECT_EQ(command.window_width, c.width) << c.args[0];
    EXPECT_EQ(command.window_height, c.height) << c.args[0];
    EXPECT_EQ(command.whole_scale, c.whole) << c.args[0];
    EXPECT_EQ(command.replay, c.replay) << c.args[0];
    EXPECT_FALSE(command.help);
  }
}

TEST(GameCommandLine, NoSoundPlaysWithoutSound) {
  // The row with "--no" holds only while no other long option begins that way; a second one would
  // make the short form ambiguous.
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, false}, {{"--no-sound"}, true}, {{"--no"}, true}, {{"-w", "--no-sound", "a.krvr"}, true},
  };
  for (const auto& [args, silent] : cases) {
    GameCommand command;
    ASSERT_TRUE(ParseGameCommand(args, command).Ok()) << testing::PrintToString(args);
    EXPECT_EQ(command.no_sound, silent) << testing::PrintToString(args);
  }
  GameCommand command;
  // The error names the option alone, without the '=yes' that was joined to it.
  EXPECT_EQ(ParseGameCommand({"--no-sound=yes"}, command).Why(), "option '--no-sound' takes no value");
  // Checked here because the list of options in the help test below does not include this one.
  EXPECT_NE(shell::GameHelpText().find("--no-sound"), std::string::npos);
}

TEST(GameCommandLine, RefusesWhatItDoesNotKnowWithTheFirstError) {
  // Messages are compared whole, so any change of wording, quoting or escaping in the parser has
  // to be made here too.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A size needs both the form and the range: 100x100 is well formed but under 240, and gets the
  // same answer as 'big'. In a bundle the letters are read in turn, so '-fx' accepts f and names
  // only x. A shortened name is reported in full, '--hel=yes' as '--help'. That row also shows
  // that help wins over errors only when it is itself well formed.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=3"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-fx"}, "unknown option '-x'"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--hel=yes"}, "option '--help' takes no value"},
      {{"--helps"}, "unknown option '--helps'"},
      {{"--window=big"}, "--window=big: a size is WIDTHxHEIGHT, each from 240 to 16384"},
      {{"--window=100x100"}, "--window=100x100: a size is WIDTHxHEIGHT, each from 240 to 16384"},
      {{"--fullscreen=yes"}, "option '--fullscreen' takes no value"},
      {{"--scale"}, "option '--scale' needs a value"},
      {{"--replay"}, "option '--replay' needs a value"},
      {{"--replay="}, "a replay file's name is empty"},
      {{""}, "a replay file's name is empty"},
      {{"--scale=2"}, "--scale=2: the scale is 'integer' or 'fit'"},
      {{"a.krvr", "b.krvr"}, "one replay at a time: 'a.krvr' and 'b.krvr'"},
      {{"--replay=a.krvr", "b.krvr"}, "one replay at a time: 'a.krvr' and 'b.krvr'"},
      // The first error of several, in the order of the line.
      {{"--scale=2", "--bogus", "-x"}, "--scale=2: the scale is 'integer' or 'fit'"},
      {{"-x", "--scale=2"}, "unknown option '-x'"},
      // Outside text comes back escaped: a newline or an escape sequence
      // cannot start a line or drive the terminal.
      {{"--bo\ngus"}, "unknown option '--bo\\ngus'"},
      {{"--window=\x1b[2J"}, "--window=\\x1b[2J: a size is WIDTHxHEIGHT, each from 240 to 16384"},
      {{"a\n", "b\x1b"}, "one replay at a time: 'a\\n' and 'b\\x1b'"},
  };
  for (const Case& c : cases) {
    GameCommand command;
    const platform::Status parsed = ParseGameCommand(c.args, command);
    EXPECT_FALSE(parsed.Ok()) << c.args[0];
    EXPECT_EQ(parsed.Why(), c.error);
  }
}

TEST(GameCommandLine, AParseStartsAfresh) {
  // getopt_long keeps its place between calls; each parse starts from the
  // first word, in the middle of a bundle or not.
  GameCommand first, second;
  // Stops at the x, inside the first word and with '-V' still unread, which is the worst place for
  // a kept position.
  EXPECT_FALSE(ParseGameCommand({"-fx", "-V"}, first).Ok());
  const platform::Status parsed = ParseGameCommand({"-V"}, second);
  ASSERT_TRUE(parsed.Ok()) << parsed.Why();
  EXPECT_TRUE(second.version);
  // The f of the first line must not show up here. The two parses fill separate objects, so a
  // value could only have come through state kept by the parser.
  EXPECT_FALSE(second.windowed.has_value());
}

TEST(GameCommandLine, UsageIsOneLineAndHelpNamesEveryOption) {
  const std::string usage = shell::GameUsageLine();
  // With 0 as the start, rfind can match only at the beginning, so this asks whether the text
  // starts with these words.
  EXPECT_EQ(usage.rfind("usage: project-krv ", 0), 0u);
  // The first newline must be the last character, which makes it one finished line. On an empty
  // text both sides would be npos and agree; the check above rules that out.
  EXPECT_EQ(usage.find('\n'), usage.size() - 1);
  const std::string help = shell::GameHelpText();
  // The short options are searched with their comma because '-h', '-w' and '-f' alone would also
  // be found inside '--help', '--window' and '--fullscreen'.
  for (const char* option : {"--help", "--version", "--window", "--fullscreen", "--scale", "--replay", "-h,", "-V,",
                             "-w,", "-f,", "FILE"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  for (const char* option : {"--help", "--version", "--window", "--fullscreen", "--scale", "--replay", "[FILE]"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  EXPECT_EQ(shell::GameVersionText().rfind("project-krv ", 0), 0u);
}

}  // namespace
