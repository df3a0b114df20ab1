#include "shell/option_file.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/plain_file.h"

namespace shell {

void ResetOptions(Options& options) { options = Options{}; }

void LoadOptions(Options& options) {
  // Only a plain file is read: a folder of that name is no option file, and
  // a named pipe would hold the game up until someone opened its other end.
  // Both count as no file.
  std::FILE* f = nullptr;
  if (!platform::OpenPlainFileStream(kOptionFile, f).Ok()) return;
  // Bytes are read one at a time; past the end each read gives EOF (-1),
  // which is stored as it is.
  options.true_color = std::fgetc(f) == 0 ? 1 : 0;
  options.start_lives = std::fgetc(f);
  options.pacing_mode = std::fgetc(f);
  for (int32_t& button : options.joy_buttons) button = std::fgetc(f);
  options.games_started = std::fgetc(f);
  std::fclose(f);
}

platform::Status SaveOptions(const Options& options) {
  // A new file renamed over the name: a link at option.cfg is replaced, not
  // written through, and a save that fails half way leaves the old file. A
  // folder, a pipe or a device at the name is not the player's settings and
  // stays as it is.
  struct stat info;
  if (lstat(kOptionFile, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
    return platform::Status::Fail(std::string(kOptionFile) + " is " + platform::DescribeFileType(info.st_mode));
  platform::FileReplacement file;
  if (platform::Status begun = file.Begin(kOptionFile); !begun.Ok()) return begun;
  std::FILE* f = file.stream();
  std::fputc(options.true_color == 1 ? 0 : 1, f);
  std::fputc((options.start_lives > 255 ? 2 : options.start_lives) & 0xFF, f);
  std::fputc(options.pacing_mode & 0xFF, f);
  for (const int32_t button : options.joy_buttons) std::fputc(button & 0xFF, f);
  std::fputc((options.games_started > 255 ? 255 : options.games_started) & 0xFF, f);
  return file.Finish(true);
}

}  // namespace shell
