// settings.cfg: any bytes read over the defaults. The notes are the first
// few of the lines that cannot be read, each one line with no control
// character in it. What the writer makes of the settings read reads back as
// them; the player's file with a change written in (RewriteSettings) reads
// back as the changed settings, with as many lines it cannot read as before.
#include "fuzz_support.h"
#include "platform/input.h"
#include "shell/settings_file.h"

namespace {

using krv_fuzz::Require;

int Parse(std::string_view text, shell::Settings& s, std::vector<std::string>& notes) {
  notes.clear();
  return shell::ParseSettings(text, s, platform::IsKeyboardKeyName, notes);
}

std::string Describe(const shell::Settings& s) {
  std::string out = shell::FormatSettings(s);
  for (char& c : out)
    if (c == '\n') c = '|';
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  krv_fuzz::Input in(data, size);
  // The first bytes choose the run's change; the rest is the file.
  const uint8_t change = in.Byte();
  const uint16_t width = in.Word();
  const std::string_view text = in.Rest();

  shell::Settings read;
  std::vector<std::string> notes;
  const int unread = Parse(text, read, notes);
  Require(unread >= 0 && notes.size() == std::min<size_t>(size_t(unread), shell::kSettingsNotesKept),
          "notes beside the count");
  for (const std::string& note : notes) {
    for (const char c : note)
      Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a control character in a note");
    Require(note.rfind("settings.cfg line ", 0) == 0, "a note that names no line");
  }

  // The documented file of what was read reads back as it.
  shell::Settings again;
  Require(Parse(shell::FormatSettings(read), again, notes) == 0, "the written file has lines it cannot read");
  Require(again == read, "the written file reads back otherwise: " + Describe(read) + " / " + Describe(again));

  // A run that changed the window, a size, a volume or a key.
  shell::Settings now = read;
  if (change & 1) now.windowed = !now.windowed;
  if (change & 2) {
    now.window_width = 240 + width % 16000;
    now.window_height = 240 + (width / 7) % 16000;
  }
  if (change & 4) now.music_volume = (read.music_volume + 1 + change) % 101;
  if (change & 8) now.keys[size_t(change >> 4) % shell::kKeyRoles] = (change & 16) ? "Space" : "Keypad 8";
  const std::string rewritten = shell::RewriteSettings(text, read, now, platform::IsKeyboardKeyName);
  shell::Settings back;
  const int unread_after = Parse(rewritten, back, notes);
  Require(back == now, "the rewritten file reads back otherwise: " + Describe(now) + " / " + Describe(back));
  if (!text.empty()) Require(unread_after == unread, "the rewrite changed the lines it cannot read");
  if (now == read) Require(text.empty() || rewritten == text, "a rewrite without a change changed the file");
  return 0;
}
