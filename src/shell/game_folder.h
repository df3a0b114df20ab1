#pragma once
#include <string>

#include "platform/status.h"

// Where the game runs. Started from the build (build/run/), it runs in the
// working folder, with data.prs there, as it always has. Installed, the
// program finds the archive in its data folder relative to its own location
// (so any prefix, or a package unpacked anywhere, works) and runs in a folder
// of the player's own: it unpacks there, keeps option.cfg and the settings
// there, and removes the unpacked files at exit as usual. The archive is read
// where it was installed and never copied, so an upgrade takes effect at the
// next start and the player's folder holds no stale copy of it.

namespace shell {

// The folder the running program's file is in (from /proc/self/exe, links
// resolved); "" when it cannot be found.
std::string GetProgramFolder();

// The data folder relative to the program's folder in the layout this build
// installs ("../share/project-krv" for bin/ and share/, or
// "../share/games/project-krv" for Debian's games/ and share/games/).
extern const char* const kDataFromProgram;

// The installed data.prs for a program in `program_folder`: the data folder
// at `data_from_program` relative to it, when a plain file named data.prs is
// there; "" otherwise (the program runs from the build).
std::string FindInstalledArchive(const std::string& program_folder,
                                 const char* data_from_program = kDataFromProgram);

// The player's folder for the game: $XDG_DATA_HOME/project-krv when that is
// an absolute path, else HOME/.local/share/project-krv (HOME from the
// environment, else the password database). Fails, with `path` empty, when
// there is no home folder to put it in.
struct FolderEnvironment {
  const char* xdg_data_home = nullptr;
  const char* home = nullptr;
  const char* password_home = nullptr;  // the user's home in the password database
};
FolderEnvironment GetFolderEnvironment();
platform::Status GetGameFolderPath(const FolderEnvironment& env, std::string& path);

// Makes `path` and any missing folder above it, each new one with mode 0700
// (a folder already there keeps its mode), and checks that the game can read,
// write and enter it. A failure names the cause ("cannot make /home/a/.local:
// Permission denied", "a plain file is in the way: /home/a/.local", ...).
platform::Status MakeGameFolder(const std::string& path);

// The warning for a game folder that others may change (group or others
// may write in it: they could swap the player's files or the data the game
// unpacks), or "" when only its owner may write there.
std::string LooseFolderWarning(const std::string& path);

// The message of a folder that cannot be used, for the box and standard
// error: names the folder and the reason.
std::string GameFolderFailure(const std::string& path, const std::string& why);

}  // namespace shell
