// project-krv: the game. --help and --version exit 0, a bad command line
// exits 2, and every start that fails (a replay that cannot be watched, a
// folder that cannot be used, a start-up step) exits 1. A second copy on the
// same game folder says so on one line and exits 0, touching nothing.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/mixer.h"
#include "platform/printable_text.h"
#include "platform/single_instance.h"
#include "platform/sound.h"
#include "platform/stop_signals.h"
#include "platform/window.h"
#include "render/frame_scaler.h"
#include "replay/replay_record.h"
#include "shell/archive.h"
#include "shell/command_line.h"
#include "shell/game.h"
#include "shell/game_folder.h"
#include "shell/settings_file.h"
#include "world/play.h"

namespace {

// The box of a start with a replay to watch while the game already runs.
constexpr const char* kMsgAlreadyRunningReplay =
    "Project-KRV is already running. Close it, then open the replay again to watch it.";
// The box of a replay that cannot be watched; under it, why.
constexpr const char* kMsgReplayRefused = "This replay cannot be watched.";

// Installed, the game runs in the player's own folder and reads the archive
// where it was installed. False when that folder cannot be used; its message
// has been shown by then. A folder others may write in is used, with a
// warning.
bool EnterInstalledGame(std::string& folder) {
  platform::Status usable = shell::GetGameFolderPath(shell::GetFolderEnvironment(), folder);
  if (usable.Ok()) usable = shell::MakeGameFolder(folder);
  if (usable.Ok() && chdir(folder.c_str()) != 0)
    usable = platform::Status::Fail(std::string("cannot enter it: ") + std::strerror(errno));
  if (!usable.Ok()) {
    platform::ShowErrorBox(shell::GameFolderFailure(folder, usable.Why()).c_str(), shell::kCaptionGame);
    return false;
  }
  if (const std::string warning = shell::LooseFolderWarning(folder); !warning.empty())
    std::fprintf(stderr, "Project-KRV: warning: %s\n", platform::PrintableText(warning).c_str());
  return true;
}

// A replay to watch, read and checked before anything is written: false,
// with its message on standard error and in a box, when it cannot be
// watched, its rules (the stage's script, read from the archive in memory)
// included. A replay opened from the desktop has no terminal to show the
// line in. An archive that cannot be read is left to the start, which fails
// on it.
bool Refuse(const std::string& why) {
  const std::string shown = platform::PrintableText(why);
  std::fprintf(stderr, "project-krv: %s\n", shown.c_str());
  platform::ShowErrorBox(kMsgReplayRefused, shell::kCaptionGame, nullptr, shown.c_str());
  return false;
}

bool CheckReplayToWatch(shell::Game& game, const std::string& path, const std::string& archive) {
  if (const platform::Status loaded = game.watch.Load(path); !loaded.Ok()) return Refuse(loaded.Why());
  constexpr size_t kMaxScriptBytes = 16 << 20;
  std::string script;
  bool found = false;
  const platform::Status read = shell::ReadArchiveEntry(
      archive.c_str(), world::StageScriptFileOf(game.watch.Stage()).name, script, kMaxScriptBytes, found);
  if (read.Ok() && !game.watch.RulesMatch(script)) return Refuse(path + ": " + game.watch.OtherRulesMessage());
  return true;
}

// The locks this process took are given up when main returns, whichever way.
struct FolderLockRelease {
  ~FolderLockRelease() { platform::ReleaseFolderLocks(); }
};

}  // namespace

int main(int argc, char** argv) {
  shell::GameCommand command;
  if (const platform::Status parsed = shell::ParseGameCommand(std::vector<std::string>(argv + 1, argv + argc), command);
      !parsed.Ok()) {
    // One line: what was wrong, then the usage.
    std::fprintf(stderr, "project-krv: %s; %s", parsed.Why().c_str(), shell::GameUsageLine().c_str());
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
  // The start's order: a replay to watch is read and checked in memory
  // first (from where the game was started), then the game's folder is
  // made, then its lock taken, and only then is anything written.
  // From the build the game runs in the working folder with its data.prs;
  // installed, in the player's folder with the installed archive.
  const std::string installed_archive = shell::FindInstalledArchive(shell::GetProgramFolder());
  const auto game = std::make_unique<shell::Game>();  // every table of a play: too big for the stack
  if (!command.replay.empty() &&
      !CheckReplayToWatch(*game, command.replay, installed_archive.empty() ? shell::kArchiveFile : installed_archive))
    return 1;
  shell::GameServices services;
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  if (!installed_archive.empty()) {
    if (!EnterInstalledGame(folder)) return 1;
    services.archive = installed_archive.c_str();
  }
  // One copy per game folder. From here on a stop signal ends the run
  // cleanly (the run's own handling takes over in RunGame).
  const FolderLockRelease release_lock;
  const platform::StopSignals stop_signals;
  bool in_use = false;
  if (const platform::Status lock = platform::AcquireFolderLock(".", in_use); !lock.Ok()) {
    if (in_use) {
      std::fprintf(stderr, "Project-KRV: the game is already running in %s; this start ends\n",
                   platform::PrintableText(folder).c_str());
      // A replay opened from the desktop comes with no terminal to read that
      // line in: a box says why nothing else happens.
      if (!command.replay.empty())
        platform::ShowErrorBox(kMsgAlreadyRunningReplay, shell::kCaptionGame,
                               ("the replay " + command.replay + " was not opened").c_str());
      return 0;
    }
    platform::ShowErrorBox(shell::GameFolderFailure(folder, "its lock cannot be taken: " + lock.Why()).c_str(),
                           shell::kCaptionGame);
    return 1;
  }
  // The settings of our own, in the folder the game runs in, with the
  // command line over them for this run.
  shell::GameSettings& settings = game->settings;
  settings.saved = shell::LoadSettings(platform::IsBindableKeyName);
  settings.written = settings.saved;
  settings.run = {.windowed = command.windowed,
                  .window_width = command.window_width,
                  .window_height = command.window_height,
                  .whole_scale = command.whole_scale,
                  .no_sound = command.no_sound};
  const platform::WindowChoice start = shell::StartWindow(settings);

  // Every play started from the menu is kept in replays/ in the game's folder.
  game->live.recorder.SetSaving(replay::ReplaySaving::kFolder, replay::kReplayFolder);
  if (shell::RunGame(*game, services) != shell::RunResult::Ran) return 1;

  // What the player changed during the run is kept: the mode Alt+Enter left,
  // and the size the player gave the window. A size from the command line
  // is for this run only, and so is the window's own when none was chosen.
  shell::Settings now = settings.saved;
  const platform::WindowChoice end = platform::GetWindowChoice();
  if (end.windowed != start.windowed) now.windowed = end.windowed;
  if (end.windowed && end.resized_by_player && end.width > 0 && command.window_width == 0) {
    now.window_width = end.width;
    now.window_height = end.height;
  }
  // The settings page's changes are in the record already (and saved when
  // the page was left); a run that ended on the page saves them here.
  if (const platform::Status saved = shell::SaveSettingsIfChanged(settings.written, now, platform::IsBindableKeyName);
      !saved.Ok())
    std::fprintf(stderr, "Project-KRV: the settings were not saved: %s\n", platform::PrintableText(saved.Why()).c_str());
  return 0;
}
