/*
 * Reads settings.cfg into a Settings value and, when something changed, edits that same text to
 * hold the new values. ParseSettings and RewriteSettings both go through ReadLine, so a save
 * replaces a value exactly where the parser would have taken it from. The caller keeps what
 * LoadSettings returned and later hands it to SaveSettingsIfChanged beside the current values:
 * their difference decides what is written. The save reads the file afresh, since no text is kept
 * here between the two calls.
 */
#include "shell/settings_file.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/input.h"
#include "platform/plain_file.h"
#include "platform/printable_text.h"
#include "shell/text_lines.h"

namespace shell {

// Position i names Settings::keys[i] and the setting kFirstKey + i, so a reorder here would move
// the player's keys to other roles.
const std::array<const char*, kKeyRoles> kKeyRoleNames = {
    "key_left", "key_right", "key_up", "key_down", "key_fire", "key_slow", "key_throw", "key_extra", "key_pause",
};

namespace {

// Both limits are themselves valid sizes. ReadValue's message spells the same numbers out, so they
// change together.
constexpr int kMinWindowSide = 240;
constexpr int kMaxWindowSide = 16384;

// The settings a line may set: the five of their own, then the key roles.
enum SettingId {
  kWindow,
  kWindowSize,
  kMusicVolume,
  kEffectsVolume,
  kSound,
  // Ids from here on are key roles: id - kFirstKey indexes Settings::keys. With nine roles they
  // run from 5 to 13, and kSettingCount is 14.
  kFirstKey,
  kSettingCount = kFirstKey + kKeyRoles
};

// An id other than the five named ones is taken as a key role, so it must lie below kSettingCount;
// FindSetting's -1 would index outside the array.
const char* SettingName(int id) {
  switch (id) {
    case kWindow: return "window";
    case kWindowSize: return "window_size";
    case kMusicVolume: return "music_volume";
    case kEffectsVolume: return "effects_volume";
    case kSound: return "sound";
    default: return kKeyRoleNames[size_t(id - kFirstKey)];
  }
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds A to Z alone, whatever the locale; other bytes must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The setting a name stands for, regardless of case; -1 for none.
int FindSetting(std::string_view name) {
  for (int id = 0; id < kSettingCount; ++id)
    if (SameLetters(name, SettingName(id))) return id;
  return -1;
}

// A setting's value as the file writes it.
std::string FormatValue(int id, const Settings& s) {
  switch (id) {
    case kWindow: return s.windowed ? "window" : "fullscreen";
    case kWindowSize:
      // A size not yet set gives an empty text, which RewriteSettings takes as nothing to write.
      return s.window_width > 0 && s.window_height > 0
                 ? std::to_string(s.window_width) + "x" + std::to_string(s.window_height)
                 : "";
    case kMusicVolume: return std::to_string(s.music_volume);
    case kEffectsVolume: return std::to_string(s.effects_volume);
    case kSound: return s.sound ? "on" : "off";
    default: return s.keys[size_t(id - kFirstKey)];
  }
}

// One setting's value into `s`; the reason when it cannot be read.
std::string ReadValue(int id, std::string_view value, Settings& s, KeyNameCheck is_key) {
  // Values are matched with their case, unlike names: "sound = On" is refused. A refused value
  // leaves `s` untouched, as ParseWindowSize and ParseNumber store only on success.
  switch (id) {
    case kWindow:
      if (value == "window") s.windowed = true;
      else if (value == "fullscreen") s.windowed = false;
      else return "window is 'window' or 'fullscreen'";
      return "";
    case kWindowSize:
      return ParseWindowSize(value, s.window_width, s.window_height) ? ""
                                                                     : "a size is WIDTHxHEIGHT, each from 240 to 16384";
    case kMusicVolume:
    case kEffectsVolume:
      return ParseNumber(value, 0, 100, id == kMusicVolume ? s.music_volume : s.effects_volume)
                 ? ""
                 : "a volume is a whole number from 0 to 100";
    case kSound:
      if (value == "on") s.sound = true;
      else if (value == "off") s.sound = false;
      else return "sound is 'on' or 'off'";
      return "";
    default: {
      const std::string key(value);
      // Without a check function no key passes. Two roles may name the same key: nothing here
      // compares them.
      if (is_key == nullptr || !is_key(key)) {
        // The one key that is a key but takes no role: Escape always ends the game.
        if (platform::IsKeyboardKeyName(key)) return "'" + key + "' is the key that ends the game; it takes no other role";
        return "no key is named '" + key + "'";
      }
      s.keys[size_t(id - kFirstKey)] = key;
      return "";
    }
  }
}

// One line of the file, as ParseSettings and RewriteSettings both see it.
struct Line {
  // A view into the text being read, which must therefore outlive the Line.
  std::string_view raw;    // without its newline
  int id = -1;             // the setting it sets, -1: none (a comment, a line that cannot be read)
  std::string why;         // why it cannot be read; "" for a comment or a good line
  size_t value_at = 0;     // in raw: where the value starts (after '=' and blanks)
  size_t value_end = 0;    // and ends (before trailing blanks and '\r')
};

Line ReadLine(std::string_view raw, Settings& s, KeyNameCheck is_key) {
  Line out;
  out.raw = raw;
  const std::string_view line = Trim(raw);
  // A '#' opens a comment only as the first character after leading blanks: "sound = on # loud"
  // has the value "on # loud" and is refused.
  if (line.empty() || line.front() == '#') return out;
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    out.why = "no '='";
    return out;
  }
  const std::string_view name = Trim(line.substr(0, equals));
  const std::string_view value = Trim(line.substr(equals + 1));
  const int id = FindSetting(name);
  if (id < 0) {
    out.why = "no setting is named '" + std::string(name) + "'";
    return out;
  }
  out.why = ReadValue(id, value, s, is_key);
  if (!out.why.empty()) return out;
  // Set only once the value was read, so a refused line keeps -1 and RewriteSettings copies it
  // unchanged.
  out.id = id;
  // The value's place in the line as written.
  const size_t after_equals = size_t(line.data() - raw.data()) + equals + 1;
  // Trim returns views into `raw`, so subtracting pointers gives offsets. In "  sound = off" the
  // '=' is at 8, after_equals is 9, value_at 10 and value_end 13.
  out.value_at = value.empty() ? after_equals : size_t(value.data() - raw.data());
  out.value_end = out.value_at + value.size();
  // An empty value gets this far only for a key role whose check accepts the empty name. Its place
  // is an empty range after the blanks that follow '=', where a new value can be inserted.
  if (value.empty()) {
    while (out.value_at < raw.size() && (raw[out.value_at] == ' ' || raw[out.value_at] == '\t')) ++out.value_at;
    out.value_end = out.value_at;
  }
  return out;
}

}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  // Both sides are read into locals first, so "800x100" fails on its height without having changed
  // `width`. Blanks around the 'x' fail too, as ParseNumber must use up its whole text.
  int w = 0, h = 0;
  if (!ParseNumber(text.substr(0, x), kMinWindowSide, kMaxWindowSide, w) ||
      !ParseNumber(text.substr(x + 1), kMinWindowSide, kMaxWindowSide, h))
    return false;
  width = w;
  height = h;
  return true;
}

int ParseSettings(std::string_view text, Settings& settings, KeyNameCheck is_key,
                  std::vector<std::string>& notes, const char* file) {
  int number = 0;
  int unread = 0;
  ForEachLine(text, [&](std::string_view raw, bool) {
    // Comments and blank lines count too, so the number is the line's real place in the file.
    ++number;
    const Line line = ReadLine(raw, settings, is_key);
    if (line.why.empty()) return;
    // Counting goes on past the limit: seven bad lines give five notes and a return of 7, from
    // which LoadSettings reports 2 more.
    if (size_t(unread++) >= kSettingsNotesKept) return;
    // The line as it is, cut short; the reason may quote a part of it.
    notes.push_back(std::string(file) + " line " + std::to_string(number) + ": " + platform::PrintableText(line.why) +
                    ": " + platform::PrintableText(Trim(raw).substr(0, 80)));
  });
  return unread;
}

std::string FormatSettings(const Settings& s) {
  std::string text =
      "# Project-KRV settings (option.cfg keeps the option screen's). One \"name = value\" a line;\n"
      "# the game reads them when it starts and writes this file when Alt+Enter or resizing the\n"
      "# window changes one.\n";
  text += "# How the game starts: fullscreen or window.\n";
  text += std::string("window = ") + (s.windowed ? "window" : "fullscreen") + "\n";
  // An empty window_size would be refused at the next start, so the line is left out until there
  // is a size.
  if (s.window_width > 0 && s.window_height > 0) {
    text += "# The window's size in window mode, WIDTHxHEIGHT.\n";
    text += "window_size = " + std::to_string(s.window_width) + "x" + std::to_string(s.window_height) + "\n";
  }
  text += "# Volumes in percent, 0 to 100.\n";
  text += "music_volume = " + std::to_string(s.music_volume) + "\n";
  text += "effects_volume = " + std::to_string(s.effects_volume) + "\n";
  text += "# off: play without sound (no sound device is opened), as --no-sound.\n";
  text += std::string("sound = ") + (s.sound ? "on" : "off") + "\n";
  text += "# The keyboard's keys, by name (\"Left Shift\", \"Space\", \"Keypad 8\", ...).\n";
  for (int role = 0; role < kKeyRoles; ++role)
    text += std::string(kKeyRoleNames[size_t(role)]) + " = " + s.keys[size_t(role)] + "\n";
  return text;
}

Settings LoadSettings(KeyNameCheck is_key) {
  Settings settings;
  std::string bytes;
  if (const platform::Status read = platform::ReadPlainFile(kSettingsFile, bytes); !read.Ok()) {
    struct stat info;
    // lstat looks at the name itself, so even a link that leads nowhere is reported; a name that
    // does not exist stays quiet.
    if (lstat(kSettingsFile, &info) == 0)
      std::fprintf(stderr, "Project-KRV: %s cannot be read (%s); the settings are the defaults\n", kSettingsFile,
                   read.Why().c_str());
    return settings;
  }
  std::vector<std::string> notes;
  const int unread = ParseSettings(bytes, settings, is_key, notes);
  for (const std::string& note : notes) std::fprintf(stderr, "Project-KRV: %s (skipped)\n", note.c_str());
  if (size_t(unread) > notes.size())
    std::fprintf(stderr, "Project-KRV: %s: %zu more lines cannot be read (skipped)\n", kSettingsFile,
                 size_t(unread) - notes.size());
  return settings;
}

std::string RewriteSettings(std::string_view text, const Settings& loaded, const Settings& now,
                            KeyNameCheck is_key) {
  if (text.empty()) return FormatSettings(now);
  // Where each setting is set last, as the file is read.
  std::vector<Line> lines;
  std::array<int, kSettingCount> last{};
  last.fill(-1);
  // Takes the values ReadLine stores; only the lines' ids and places are used.
  Settings scratch;
  bool ends_in_newline = true;
  ForEachLine(text, [&](std::string_view raw, bool newline) {
    lines.push_back(ReadLine(raw, scratch, is_key));
    if (lines.back().id >= 0) last[size_t(lines.back().id)] = int(lines.size()) - 1;
    ends_in_newline = newline;
  });
  std::array<std::string, kSettingCount> changed;
  std::array<bool, kSettingCount> changes{};
  for (int id = 0; id < kSettingCount; ++id) {
    changed[size_t(id)] = FormatValue(id, now);
    // A value that cannot be written (no window size) is left to the file.
    changes[size_t(id)] = changed[size_t(id)] != FormatValue(id, loaded) && !changed[size_t(id)].empty();
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (line.id >= 0 && changes[size_t(line.id)] && last[size_t(line.id)] == int(i)) {
      // With 50 for 70, "music_volume = 70" keeps its first 15 characters, and whatever follows
      // offset 17, trailing blanks or '\r', is copied back.
      out.append(line.raw.substr(0, line.value_at));
      out += changed[size_t(line.id)];
      out.append(line.raw.substr(line.value_end));
    } else {
      out.append(line.raw);
    }
    if (i + 1 < lines.size() || ends_in_newline) out += '\n';
  }
  for (int id = 0; id < kSettingCount; ++id) {
    if (!changes[size_t(id)] || last[size_t(id)] >= 0) continue;
    // Without this a setting added after an unterminated last line would run into it.
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += std::string(SettingName(id)) + " = " + changed[size_t(id)] + "\n";
  }
  return out;
}

platform::Status SaveSettingsIfChanged(const Settings& loaded, const Settings& now, KeyNameCheck is_key) {
  if (now == loaded) return {};
  const auto fail = [](const std::string& why) {
    return platform::Status::Fail(std::string(kSettingsFile) + ": " + why);
  };
  // The same rule as option.cfg's: only a plain file is replaced.
  if (const platform::Status target = platform::CheckSaveTarget(kSettingsFile); !target.Ok()) return fail(target.Why());
  // The file as it is now, which the player may have changed meanwhile.
  std::string text;
  struct stat info;
  // No file leaves `text` empty, and the whole file is written. One that exists but cannot be read
  // stops the save, or its contents would be replaced by defaults and comments.
  if (lstat(kSettingsFile, &info) == 0) {
    if (const platform::Status read = platform::ReadPlainFile(kSettingsFile, text); !read.Ok()) return fail(read.Why());
  }
  const std::string written = RewriteSettings(text, loaded, now, is_key);
  platform::FileReplacement file;
  if (const platform::Status begun = file.Begin(kSettingsFile); !begun.Ok()) return fail(begun.Why());
  // A short write drops the replacement before it takes the old file's place. A full count may
  // still mean buffered data, so Finish's result is checked as well.
  if (std::fwrite(written.data(), 1, written.size(), file.stream()) != written.size()) {
    file.Abandon();
    return fail("a write failed");
  }
  if (const platform::Status finished = file.Finish(true); !finished.Ok()) return fail(finished.Why());
  return {};
}

}  // namespace shell
