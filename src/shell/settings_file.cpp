#include "shell/settings_file.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>

#include "platform/plain_file.h"
#include "platform/printable_text.h"

namespace shell {

const std::array<const char*, kKeyRoles> kKeyRoleNames = {
    "key_left", "key_right", "key_up", "key_down", "key_fire", "key_slow", "key_throw", "key_extra", "key_pause",
};

namespace {

constexpr int kMinWindowSide = 240;
constexpr int kMaxWindowSide = 16384;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view text, int low, int high, int& value) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  value = v;
  return true;
}

// One "name = value" line into `s`; the reason when it cannot be read.
std::string ReadLine(std::string_view name, std::string_view value, Settings& s, KeyNameCheck is_key) {
  if (name == "window") {
    if (value == "window") s.windowed = true;
    else if (value == "fullscreen") s.windowed = false;
    else return "window is 'window' or 'fullscreen'";
    return "";
  }
  if (name == "window_size") {
    return ParseWindowSize(value, s.window_width, s.window_height) ? "" : "a size is WIDTHxHEIGHT, each from 240 to 16384";
  }
  if (name == "music_volume" || name == "effects_volume") {
    return ParseInt(value, 0, 100, name == "music_volume" ? s.music_volume : s.effects_volume)
               ? ""
               : "a volume is a whole number from 0 to 100";
  }
  for (int role = 0; role < kKeyRoles; ++role) {
    if (name != kKeyRoleNames[size_t(role)]) continue;
    const std::string key(value);
    if (is_key == nullptr || !is_key(key)) return "no key is named '" + key + "'";
    s.keys[size_t(role)] = key;
    return "";
  }
  return "no setting is named '" + std::string(name) + "'";
}

}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!ParseInt(text.substr(0, x), kMinWindowSide, kMaxWindowSide, w) ||
      !ParseInt(text.substr(x + 1), kMinWindowSide, kMaxWindowSide, h))
    return false;
  width = w;
  height = h;
  return true;
}

int ParseSettings(std::string_view text, Settings& settings, KeyNameCheck is_key,
                  std::vector<std::string>& notes, const char* file) {
  int number = 0;
  int unread = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    std::string why;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      why = "no '='";
    } else {
      why = ReadLine(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), settings, is_key);
    }
    if (why.empty()) continue;
    if (size_t(unread++) >= kSettingsNotesKept) continue;
    // The line as it is, cut short; the reason may quote a part of it.
    notes.push_back(std::string(file) + " line " + std::to_string(number) + ": " + platform::PrintableText(why) +
                    ": " + platform::PrintableText(line.substr(0, 80)));
  }
  return unread;
}

std::string FormatSettings(const Settings& s) {
  std::string text =
      "# Project-KRV settings (option.cfg keeps the option screen's). One \"name = value\" a line;\n"
      "# the game reads them when it starts and writes this file when Alt+Enter or resizing the\n"
      "# window changes one.\n";
  text += "# How the game starts: fullscreen or window.\n";
  text += std::string("window = ") + (s.windowed ? "window" : "fullscreen") + "\n";
  if (s.window_width > 0 && s.window_height > 0) {
    text += "# The window's size in window mode, WIDTHxHEIGHT.\n";
    text += "window_size = " + std::to_string(s.window_width) + "x" + std::to_string(s.window_height) + "\n";
  }
  text += "# Volumes in percent, 0 to 100.\n";
  text += "music_volume = " + std::to_string(s.music_volume) + "\n";
  text += "effects_volume = " + std::to_string(s.effects_volume) + "\n";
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

platform::Status SaveSettingsIfChanged(const Settings& loaded, const Settings& now) {
  if (now == loaded) return {};
  // As option.cfg: a folder, a pipe or a device at the name is left alone.
  struct stat info;
  if (lstat(kSettingsFile, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
    return platform::Status::Fail(std::string(kSettingsFile) + " is " + platform::DescribeFileType(info.st_mode));
  platform::FileReplacement file;
  if (platform::Status begun = file.Begin(kSettingsFile); !begun.Ok()) return begun;
  const std::string text = FormatSettings(now);
  std::fwrite(text.data(), 1, text.size(), file.stream());
  return file.Finish(true);
}

}  // namespace shell
