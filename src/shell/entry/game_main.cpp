// project-krv: the game. --help and --version exit 0 and a bad command line
// exits 2; everything else, a failed start included, ends with exit code 0.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/message_box.h"
#include "shell/command_line.h"
#include "shell/game.h"
#include "shell/game_folder.h"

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
  // The world holds every table of a play: too big for the stack.
  const auto game = std::make_unique<shell::Game>();
  shell::RunGame(*game, services);
  return 0;
}
