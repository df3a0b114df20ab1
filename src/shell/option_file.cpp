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
  const auto fail = [](const std::string& why) { return platform::Status::Fail(std::string(kOptionFile) + ": " + why); };
  // A new file renamed over the name, so that a save that fails half way
  // leaves the old file. Only a plain file is replaced: a link at the name
  // is neither written through nor replaced, and a folder, a pipe or a
  // device is not the player's settings; each stays as it is.
  if (const platform::Status target = platform::CheckSaveTarget(kOptionFile); !target.Ok()) return fail(target.Why());
  platform::FileReplacement file;
  if (const platform::Status begun = file.Begin(kOptionFile); !begun.Ok()) return fail(begun.Why());
  std::FILE* f = file.stream();
  std::fputc(options.true_color == 1 ? 0 : 1, f);
  std::fputc((options.start_lives > 255 ? 2 : options.start_lives) & 0xFF, f);
  std::fputc(options.pacing_mode & 0xFF, f);
  for (const int32_t button : options.joy_buttons) std::fputc(button & 0xFF, f);
  std::fputc((options.games_started > 255 ? 255 : options.games_started) & 0xFF, f);
  if (const platform::Status finished = file.Finish(true); !finished.Ok()) return fail(finished.Why());
  return {};
}

}  // namespace shell
