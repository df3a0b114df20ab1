// The settings file of our own: what each line sets, the lines that are
// skipped with a note naming them, and when the file is written.
#include "shell/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/input.h"
#include "support/files.h"

namespace {

using shell::ParseSettings;
using shell::Settings;

Settings Parse(const std::string& text, std::vector<std::string>* notes_out = nullptr) {
  Settings s;
  std::vector<std::string> notes;
  ParseSettings(text, s, platform::IsKeyboardKeyName, notes);
  if (notes_out != nullptr) *notes_out = notes;
  return s;
}

TEST(SettingsFile, ReadsEachSetting) {
  const Settings s = Parse(
      "# a comment\n"
      "\n"
      "window = window\r\n"
      "  window_size=1024x768  \n"
      "music_volume = 0\n"
      "effects_volume = 55\n"
      "sound = off\n"
      "key_left = A\n"
      "key_fire = left shift\n"
      "key_pause = Space\n");
  EXPECT_TRUE(s.windowed);
  EXPECT_EQ(s.window_width, 1024);
  EXPECT_EQ(s.window_height, 768);
  EXPECT_EQ(s.music_volume, 0);
  EXPECT_EQ(s.effects_volume, 55);
  EXPECT_FALSE(s.sound);
  EXPECT_TRUE(Parse("sound = off\nsound = on\n").sound);
  EXPECT_EQ(s.keys[0], "A");
  EXPECT_EQ(s.keys[4], "left shift");
  EXPECT_EQ(s.keys[8], "Space");
  EXPECT_EQ(s.keys[1], "Right");  // the others keep the fixed table
  EXPECT_FALSE(Parse("window = window\nwindow = fullscreen\n").windowed);  // the last line counts
}

TEST(SettingsFile, SkipsWhatItCannotReadAndNamesTheLine) {
  struct Case {
    std::string line;
    std::string note;
  };
  const Case cases[] = {
      {"window = maybe", "window is 'window' or 'fullscreen'"},
      {"window_size = 100x100", "a size is WIDTHxHEIGHT, each from 240 to 16384"},
      {"window_size = 800", "a size is WIDTHxHEIGHT, each from 240 to 16384"},
      {"window_size = 800x600x2", "a size is WIDTHxHEIGHT, each from 240 to 16384"},
      {"music_volume = 101", "a volume is a whole number from 0 to 100"},
      {"effects_volume = -1", "a volume is a whole number from 0 to 100"},
      {"sound = no", "sound is 'on' or 'off'"},
      {"effects_volume = 5%", "a volume is a whole number from 0 to 100"},
      {"music_volume =", "a volume is a whole number from 0 to 100"},
      {"key_fire = Banana", "no key is named 'Banana'"},
      {"key_escape = Q", "no setting is named 'key_escape'"},
      {"just words", "no '='"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> notes;
    const Settings s = Parse("music_volume = 40\n# two\n" + c.line + "\neffects_volume = 30\n", &notes);
    ASSERT_EQ(notes.size(), 1u) << c.line;
    EXPECT_EQ(notes[0], "settings.cfg line 3: " + c.note + ": " + c.line) << c.line;
    // The lines around it still count; the bad one changed nothing.
    EXPECT_EQ(s.music_volume, 40) << c.line;
    EXPECT_EQ(s.effects_volume, 30) << c.line;
    Settings defaults;
    defaults.music_volume = 40;
    defaults.effects_volume = 30;
    EXPECT_EQ(s, defaults) << c.line;
  }
}

// Escape is a key but ends the game: a line giving it a role says that, not
// that there is no such key.
TEST(SettingsFile, EscapeIsRefusedAsTheKeyThatEndsTheGame) {
  for (const std::string name : {"Escape", "escape"}) {
    Settings s;
    std::vector<std::string> notes;
    ParseSettings("key_fire = " + name + "\n", s, platform::IsBindableKeyName, notes);
    ASSERT_EQ(notes.size(), 1u) << name;
    EXPECT_EQ(notes[0], "settings.cfg line 1: '" + name + "' is the key that ends the game; it takes no other role: key_fire = " + name);
    EXPECT_EQ(s, Settings{}) << name;
  }
}

TEST(SettingsFile, NotesEscapeControlCharactersAndStopAfterAFew) {
  // Control characters in a bad line, in the part of it the reason quotes
  // too, reach the terminal escaped.
  const struct {
    std::string line, note;
  } cases[] = {
      {"window = \x1b[31mred", "window is 'window' or 'fullscreen': window = \\x1b[31mred"},
      {"key_fire = \x1b]0;x\x07", "no key is named '\\x1b]0;x\\x07': key_fire = \\x1b]0;x\\x07"},
      {"no\x1b[2Jsetting = 1", "no setting is named 'no\\x1b[2Jsetting': no\\x1b[2Jsetting = 1"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> notes;
    Parse(c.line + "\n", &notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "settings.cfg line 1: " + c.note);
  }
  // A file of many bad lines: the first few notes, the count of all, and
  // the good line among them still read.
  std::string text;
  for (int i = 0; i < 100000; ++i) text += i == 500 ? "music_volume = 7\n" : "bad line\n";
  Settings s;
  std::vector<std::string> notes;
  EXPECT_EQ(shell::ParseSettings(text, s, platform::IsKeyboardKeyName, notes), 99999);
  ASSERT_EQ(notes.size(), shell::kSettingsNotesKept);
  EXPECT_EQ(notes.back(), "settings.cfg line 5: no '=': bad line");
  EXPECT_EQ(s.music_volume, 7);

  krv_test::InTempDir here;
  krv_test::WriteFile("settings.cfg", text);
  testing::internal::CaptureStderr();
  (void)shell::LoadSettings(platform::IsKeyboardKeyName);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), long(shell::kSettingsNotesKept) + 1) << err.substr(0, 500);
  EXPECT_NE(err.find("Project-KRV: settings.cfg: 99994 more lines cannot be read (skipped)\n"), std::string::npos)
      << err.substr(0, 500);
}

TEST(SettingsFile, WhatItWritesReadsBackTheSame) {
  Settings s;
  s.windowed = true;
  s.window_width = 800;
  s.window_height = 600;
  s.music_volume = 70;
  s.effects_volume = 0;
  s.keys[2] = "Keypad 8";
  std::vector<std::string> notes;
  EXPECT_EQ(Parse(shell::FormatSettings(s), &notes), s);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(Parse(shell::FormatSettings(Settings{})), Settings{});
}

TEST(SettingsFile, NamesAreMatchedRegardlessOfCase) {
  std::vector<std::string> notes;
  const Settings s = Parse("Window = window\nMUSIC_VOLUME = 30\nKey_Fire = Space\nWindow_Size = 800x600\n", &notes);
  EXPECT_TRUE(notes.empty()) << notes[0];
  EXPECT_TRUE(s.windowed);
  EXPECT_EQ(s.music_volume, 30);
  EXPECT_EQ(s.keys[4], "Space");
  EXPECT_EQ(s.window_width, 800);
}

// The player's file as they wrote it, with what the run changed written in.
TEST(SettingsFile, ARewriteChangesOnlyTheLinesOfTheSettingsThatChanged) {
  Settings windowed;
  windowed.windowed = true;
  Settings sized = windowed;
  sized.window_width = 1000;
  sized.window_height = 700;
  const struct {
    const char* name;
    std::string file;
    Settings loaded, now;
    std::string written;
  } cases[] = {
      {"comments, blank lines and the player's spacing stay",
       "# my settings\n\n  window   =  fullscreen   # not a comment: part of no value\nwindow=fullscreen\n",
       Settings{}, windowed,
       "# my settings\n\n  window   =  fullscreen   # not a comment: part of no value\nwindow=window\n"},
      {"the last line that sets it is the one changed, a name in any case",
       "WINDOW = fullscreen\nWindow = fullscreen\nwindow = bogus\n", Settings{}, windowed,
       "WINDOW = fullscreen\nWindow = window\nwindow = bogus\n"},
      {"lines it cannot read and unknown names stay, an out-of-range value too",
       "music_volume = 150\nfuture_setting = 3\nkey_fire = Banana\nwindow = fullscreen\r\n", Settings{}, windowed,
       "music_volume = 150\nfuture_setting = 3\nkey_fire = Banana\nwindow = window\r\n"},
      {"a setting without a line gets one at the end", "# only a comment", Settings{}, sized,
       "# only a comment\nwindow = window\nwindow_size = 1000x700\n"},
      {"a line without a value gets one", "music_volume = 40\nwindow_size = 800x600\n", Settings{}, sized,
       "music_volume = 40\nwindow_size = 1000x700\nwindow = window\n"},
      {"nothing changed, nothing changes", "# as it was\nwindow = window\n", windowed, windowed,
       "# as it was\nwindow = window\n"},
  };
  for (const auto& c : cases) {
    const std::string written = shell::RewriteSettings(c.file, c.loaded, c.now, platform::IsKeyboardKeyName);
    EXPECT_EQ(written, c.written) << c.name;
    // What is written reads back as what the run had, and the lines
    // around stay as readable or as unreadable as they were.
    Settings back = c.loaded;
    std::vector<std::string> notes_before, notes_after;
    Parse(c.file, &notes_before);
    shell::ParseSettings(written, back, platform::IsKeyboardKeyName, notes_after);
    EXPECT_EQ(back.windowed, c.now.windowed) << c.name;
    EXPECT_EQ(back.window_width, c.now.window_width) << c.name;
    EXPECT_EQ(notes_after.size(), notes_before.size()) << c.name;
  }
  // Without a file, the whole documented file.
  EXPECT_EQ(shell::RewriteSettings("", Settings{}, sized, platform::IsKeyboardKeyName), shell::FormatSettings(sized));
}

TEST(SettingsFile, IsWrittenOnlyWhenASettingChangedAndNeverThroughALink) {
  krv_test::InTempDir here;
  const auto save = [](const Settings& loaded, const Settings& now) {
    return shell::SaveSettingsIfChanged(loaded, now, platform::IsKeyboardKeyName);
  };
  Settings loaded;
  EXPECT_TRUE(save(loaded, loaded).Ok());
  EXPECT_FALSE(std::filesystem::exists(shell::kSettingsFile));  // nothing changed: no file

  // The player's file, with a line the game cannot read, is left as it is
  // while nothing changes...
  krv_test::WriteFile(shell::kSettingsFile, "music_volume = 20\nnonsense\n");
  loaded = shell::LoadSettings(platform::IsKeyboardKeyName);
  EXPECT_EQ(loaded.music_volume, 20);
  EXPECT_TRUE(save(loaded, loaded).Ok());
  EXPECT_EQ(krv_test::ReadFile(shell::kSettingsFile), "music_volume = 20\nnonsense\n");
  Settings now = loaded;
  now.windowed = true;
  // ... and when one does, only it is written in, by replacing the file.
  EXPECT_TRUE(save(loaded, now).Ok());
  EXPECT_EQ(krv_test::ReadFile(shell::kSettingsFile), "music_volume = 20\nnonsense\nwindow = window\n");

  // A link, a folder or a pipe at the name is left as it is, and the save
  // says why it was not made.
  const struct {
    const char* name;
    void (*make)();
    std::string why;
  } cases[] = {
      {"a link", [] { std::filesystem::create_symlink("elsewhere.cfg", shell::kSettingsFile); },
       "settings.cfg: a symbolic link is at its name, which the game neither writes through nor replaces"},
      {"a dangling link", [] { std::filesystem::create_symlink("nowhere.cfg", shell::kSettingsFile); },
       "settings.cfg: a symbolic link is at its name, which the game neither writes through nor replaces"},
      {"a folder", [] { std::filesystem::create_directory(shell::kSettingsFile); },
       "settings.cfg: a folder is at its name"},
      {"a named pipe", [] { ASSERT_EQ(mkfifo(shell::kSettingsFile, 0600), 0); },
       "settings.cfg: a named pipe is at its name"},
  };
  krv_test::WriteFile("elsewhere.cfg", "music_volume = 20\n");
  for (const auto& c : cases) {
    std::filesystem::remove_all(shell::kSettingsFile);
    c.make();
    const platform::Status saved = save(loaded, now);
    EXPECT_FALSE(saved.Ok()) << c.name;
    EXPECT_EQ(saved.Why(), c.why) << c.name;
    EXPECT_EQ(krv_test::ReadFile("elsewhere.cfg"), "music_volume = 20\n") << c.name;
    EXPECT_FALSE(std::filesystem::exists("nowhere.cfg")) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(shell::kSettingsFile));
}

}  // namespace
