#include "shell/options.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/input.h"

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

void ResetOptions() {
  g_options = Options{};
  for (int b = 0; b < platform::kLogicalButtons; ++b) platform::SetJoyButton(b, kDefaultJoyButtons[b]);
}

void LoadOptions() {
  std::FILE* f = std::fopen(kOptionFile, "rb");
  if (f == nullptr) return;
  // A folder of that name opens on this system but is no option file.
  struct stat info;
  if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(f);
    return;
  }
  // Bytes are read one at a time; past the end each read gives EOF (-1),
  // which is stored as it is.
  g_options.true_color = std::fgetc(f) == 0 ? 1 : 0;
  g_options.start_lives = std::fgetc(f);
  g_options.pacing_mode = std::fgetc(f);
  for (int b = 0; b < platform::kLogicalButtons; ++b) platform::SetJoyButton(b, std::fgetc(f));
  g_options.games_started = std::fgetc(f);
  std::fclose(f);
}

void SaveOptions() {
  std::FILE* f = std::fopen(kOptionFile, "wb");
  if (f == nullptr) return;
  std::fputc(g_options.true_color == 1 ? 0 : 1, f);
  if (g_options.start_lives > 255) g_options.start_lives = 2;
  std::fputc(g_options.start_lives & 0xFF, f);
  std::fputc(g_options.pacing_mode & 0xFF, f);
  for (int b = 0; b < platform::kLogicalButtons; ++b) std::fputc(platform::GetJoyButton(b) & 0xFF, f);
  if (g_options.games_started > 255) g_options.games_started = 255;
  std::fputc(g_options.games_started & 0xFF, f);
  std::fclose(f);
}

}  // namespace shell
