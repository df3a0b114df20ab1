// project-krv: the game. --help and --version exit 0, a bad command line
// exits 2 and a replay that cannot be watched 1; everything else, a failed
// start included, ends with exit code 0.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/mixer.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "render/frame_scaler.h"
#include "replay/replay_record.h"
#include "shell/command_line.h"
#include "shell/game.h"
#include "shell/game_folder.h"
#include "shell/settings_file.h"

namespace {

// Installed, the game runs in the player's own folder and reads the archive
// where it was installed. False when that folder cannot be used; its message
// has been shown by then.
bool EnterInstalledGame() {
  std::string why;
  const std::string folder = shell::GetGameFolderPath(shell::GetFolderEnvironment(), &why);
  bool usable = !folder.empty() && shell::MakeGameFolder(folder, why);
  if (usable && chdir(folder.c_str()) != 0) {
    why = std::string("cannot enter it: ") + std::strerror(errno);
    usable = false;
  }
  if (!usable) {
    platform::ShowErrorBox(shell::GameFolderFailure(folder, why).c_str(), shell::kCaptionGame);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  shell::GameCommand command;
  std::string error;
  if (!shell::ParseGameCommand(std::vector<std::string>(argv + 1, argv + argc), command, error)) {
    // One line: what was wrong, then the usage.
    std::fprintf(stderr, "project-krv: %s; %s", error.c_str(), shell::GameUsageLine().c_str());
    return 2;
  }
  if (command.help) {
    std::fputs(shell::GameHelpText().c_str(), stdout);
    return 0;
  }
  if (command.version) {
    std::fputs(shell::GameVersionText().c_str(), stdout);
    return 0;
  }

  platform::UseBackend(platform::Backend::Real);
  shell::GameServices services;
  // From the build the game runs in the working folder with its data.prs;
  // installed, in the player's folder with the installed archive.
  const std::string installed_archive = shell::FindInstalledArchive(shell::GetProgramFolder());
  if (!installed_archive.empty()) {
    if (!EnterInstalledGame()) return 0;
    services.archive = installed_archive.c_str();
  }
  // The settings of our own, in the folder the game runs in, with the
  // command line over them for this run.
  const shell::Settings loaded = shell::LoadSettings(platform::IsKeyboardKeyName);
  platform::WindowChoice start{loaded.windowed, loaded.window_width, loaded.window_height};
  if (command.windowed.has_value()) start.windowed = *command.windowed;
  if (command.window_width > 0) {
    start.width = command.window_width;
    start.height = command.window_height;
  }
  platform::SetWindowChoice(start);
  render::SetWholeMultipleScaling(command.whole_scale);
  for (int role = 0; role < shell::kKeyRoles; ++role) platform::SetKeyboardKey(role, loaded.keys[size_t(role)]);
  services.init_sound = [&loaded] {
    if (!platform::InitSound()) return false;
    platform::SetOverallVolumes(loaded.music_volume, loaded.effects_volume);
    return true;
  };

  // The world holds every table of a play: too big for the stack.
  const auto game = std::make_unique<shell::Game>();
  if (!command.replay.empty()) {
    // A file that cannot be watched is said before anything starts.
    std::string message;
    if (!game->watch.Load(command.replay, message)) {
      std::fprintf(stderr, "project-krv: %s\n", message.c_str());
      return 1;
    }
  }
  // Every play started from the menu is kept in replays/ in the game's folder.
  game->live.recorder.SetSaving(replay::ReplaySaving::kFolder, replay::kReplayFolder);
  if (shell::RunGame(*game, services) != shell::RunResult::Ran) return 0;

  // What the player changed during the run is kept: the mode Alt+Enter left,
  // and the size the window was given.
  shell::Settings now = loaded;
  const platform::WindowChoice end = platform::GetWindowChoice();
  if (end.windowed != start.windowed) now.windowed = end.windowed;
  if (end.windowed && end.width > 0 && (end.width != start.width || end.height != start.height)) {
    now.window_width = end.width;
    now.window_height = end.height;
  }
  shell::SaveSettingsIfChanged(loaded, now);
  return 0;
}
