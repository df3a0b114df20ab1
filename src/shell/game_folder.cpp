/*
 * Finds the folder the program lies in and the data.prs installed beside it, then settles and
 * prepares the player's own folder. GetProgramFolder feeds FindInstalledArchive, and both answer
 * "" instead of an error. For the player's folder, GetFolderEnvironment gathers the candidate
 * homes, GetGameFolderPath turns them into a path without touching the disk, and MakeGameFolder
 * creates and tests that path. The last two functions word the warning and the failure message.
 */
#include "shell/game_folder.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/plain_file.h"

// The data folder as the install rules place it, relative to the folder the
// program is installed in; the build's configured layout (cmake/layout.cmake)
// sets it.
#ifndef KRV_DATA_FROM_PROGRAM
#define KRV_DATA_FROM_PROGRAM "../share/project-krv"
#endif

namespace shell {
namespace {

constexpr const char* kFolderName = "project-krv";

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The size test spares the root: "/data//" becomes "/data", while "///" stops at "/".
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string GetProgramFolder() {
  char buffer[PATH_MAX];
  // readlink adds no terminator, so the string below is built from the count it returns.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  const std::string program(buffer, size_t(n));
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return "";
  // For a program directly under the root, substr would give "", which FindInstalledArchive takes
  // as not found.
  return slash == 0 ? "/" : program.substr(0, slash);
}

const char* const kDataFromProgram = KRV_DATA_FROM_PROGRAM;

std::string FindInstalledArchive(const std::string& program_folder, const char* data_from_program) {
  if (program_folder.empty() || data_from_program == nullptr) return "";
  // The ".." stays in the path: "/usr/bin" gives "/usr/bin/../share/project-krv/data.prs" with the
  // fallback layout.
  const std::string path = program_folder + "/" + data_from_program + "/data.prs";
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
  return path;
}

FolderEnvironment GetFolderEnvironment() {
  FolderEnvironment env;
  env.xdg_data_home = std::getenv("XDG_DATA_HOME");
  env.home = std::getenv("HOME");
  if (const passwd* entry = getpwuid(getuid())) {
    // The entry lies in storage that a later getpwuid call may overwrite. The static copy keeps
    // the pointer in env good after the return, until this function runs again.
    static std::string password_home;
    password_home = entry->pw_dir != nullptr ? entry->pw_dir : "";
    env.password_home = password_home.c_str();
  }
  return env;
}

platform::Status GetGameFolderPath(const FolderEnvironment& env, std::string& path) {
  path.clear();
  // A relative XDG_DATA_HOME is to be ignored, as the base directory rules
  // say; HOME likewise, since a relative one would follow the working folder.
  if (IsAbsolute(env.xdg_data_home)) {
    path = WithoutTrailingSlashes(env.xdg_data_home) + "/" + kFolderName;
    return {};
  }
  // An empty HOME is not absolute either, so it falls through to the password database.
  const char* home = IsAbsolute(env.home) ? env.home : IsAbsolute(env.password_home) ? env.password_home : nullptr;
  if (home == nullptr)
    return platform::Status::Fail("no home folder: neither XDG_DATA_HOME nor HOME is an absolute path");
  std::string base = WithoutTrailingSlashes(home);
  // With "/" as home the path becomes "/.local/share/project-krv", without a doubled slash at its
  // start.
  if (base == "/") base.clear();
  path = base + "/.local/share/" + kFolderName;
  return {};
}

platform::Status MakeGameFolder(const std::string& path) {
  if (!IsAbsolute(path.c_str())) return platform::Status::Fail("not an absolute path");
  // Each folder from the top down: made when missing, refused when something
  // else is at its name.
  if (platform::Status made = platform::MakeFolders(path, 0700); !made.Ok()) return made;
  // A folder that was already there keeps its mode, so MakeFolders succeeding does not show that
  // the game can use it.
  if (access(path.c_str(), R_OK | W_OK | X_OK) != 0)
    return platform::Status::Fail(std::string("cannot write in it: ") + std::strerror(errno));
  return {};
}

std::string LooseFolderWarning(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return "";
  char mode[8];
  // The mask drops the file type bits, leaving at most four octal digits. Mode 0775 is put down to
  // the group, 0777 to every user.
  std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
  return "the game's folder " + path + " may be written by " +
         ((info.st_mode & S_IWOTH) != 0 ? "every user" : std::string("its group")) + " (mode " + mode +
         "); 'chmod go-w " + path + "' keeps it the player's own";
}

std::string GameFolderFailure(const std::string& path, const std::string& why) {
  return "The game cannot use its folder " + (path.empty() ? std::string("(none)") : path) + ": " + why;
}

}  // namespace shell
