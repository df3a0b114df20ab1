#include "shell/options.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/input.h"
#include "platform/plain_file.h"

namespace shell {
namespace {
Options g_options;
constexpr int kDefaultJoyButtons[platform::kLogicalButtons] = {0, 1, 2, 3, 4};

}  // namespace

uint8_t GetTrueColor() { return g_options.true_color; }
void SetTrueColor(uint8_t value) { g_options.true_color = value; }
int32_t GetStartLives() { return g_options.start_lives; }
void SetStartLives(int32_t value) { g_options.start_lives = value; }
int32_t GetPacingMode() { return g_options.pacing_mode; }
void SetPacingMode(int32_t value) { g_options.pacing_mode = value; }
int32_t GetGamesStarted() { return g_options.games_started; }
void SetGamesStarted(int32_t value) { g_options.games_started = value; }

Options& GetOptions() { return g_options; }

void ResetOptions() {
  g_options = Options{};
  for (int b = 0; b < platform::kLogicalButtons; ++b) platform::SetJoyButton(b, kDefaultJoyButtons[b]);
}

void LoadOptions() {
  // Only a plain file is read: a folder of that name is no option file, and
  // a named pipe would hold the game up until someone opened its other end.
  // Both count as no file.
  std::FILE* f = platform::OpenPlainFileStream(kOptionFile);
  if (f == nullptr) return;
  // Bytes are read one at a time; past the end each read gives EOF (-1),
  // which is stored as it is.
  g_options.true_color = std::fgetc(f) == 0 ? 1 : 0;
  g_options.start_lives = std::fgetc(f);
  g_options.pacing_mode = std::fgetc(f);
  for (int b = 0; b < platform::kLogicalButtons; ++b) platform::SetJoyButton(b, std::fgetc(f));
  g_options.games_started = std::fgetc(f);
  std::fclose(f);
}

bool SaveOptions() {
  // A new file renamed over the name: a link at option.cfg is replaced, not
  // written through, and a save that fails half way leaves the old file. A
  // folder, a pipe or a device at the name is not the player's settings and
  // stays as it is.
  struct stat info;
  if (lstat(kOptionFile, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return false;
  platform::FileReplacement file;
  if (!file.Begin(kOptionFile)) return false;
  std::FILE* f = file.stream();
  std::fputc(g_options.true_color == 1 ? 0 : 1, f);
  if (g_options.start_lives > 255) g_options.start_lives = 2;
  std::fputc(g_options.start_lives & 0xFF, f);
  std::fputc(g_options.pacing_mode & 0xFF, f);
  for (int b = 0; b < platform::kLogicalButtons; ++b) std::fputc(platform::GetJoyButton(b) & 0xFF, f);
  if (g_options.games_started > 255) g_options.games_started = 255;
  std::fputc(g_options.games_started & 0xFF, f);
  return file.Finish(true);
}

}  // namespace shell
