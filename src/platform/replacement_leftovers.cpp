// The clean-up of new files that a killed run left beside their names (see
// FileReplacement::Begin for the pattern).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "platform/plain_file.h"

namespace platform {
namespace {

constexpr size_t kUniqueLength = 6;  // mkstemp's XXXXXX

bool IsUniqueChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The NAME of ".NAME.XXXXXX", or "" when `file` is not of that pattern.
std::string_view LeftoverOf(std::string_view file) {
  if (file.size() < 2 + kUniqueLength + 1 || file[0] != '.') return {};
  const std::string_view unique = file.substr(file.size() - kUniqueLength);
  for (const char c : unique)
    if (!IsUniqueChar(c)) return {};
  if (file[file.size() - kUniqueLength - 1] != '.') return {};
  return file.substr(1, file.size() - kUniqueLength - 2);
}

}  // namespace

int RemoveLeftoverReplacements(const std::string& folder, const std::vector<std::string>& names) {
  return RemoveLeftoverReplacementsIf(folder, [&names](std::string_view name) {
    for (const std::string& n : names)
      if (name == n) return true;
    return false;
  });
}

int RemoveLeftoverReplacementsIf(const std::string& folder, const std::function<bool(std::string_view)>& is_name) {
  const char* path = folder.empty() ? "." : folder.c_str();
  // A link at the folder's name is refused, as the saves refuse it: the
  // clean-up never sweeps a folder the link points to.
  const int dir_fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir_fd < 0) return 0;
  DIR* dir = fdopendir(dir_fd);
  if (dir == nullptr) {
    close(dir_fd);
    return 0;
  }
  const uid_t me = geteuid();
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = LeftoverOf(entry->d_name);
    if (name.empty() || !is_name(name)) continue;
    struct stat info;
    if (fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A second link is no reason to keep it: the unpack keeps an older file
    // aside under such a name as a hard link while it renames, and removing
    // a name never takes the contents from the file's other names.
    if (!S_ISREG(info.st_mode) || info.st_uid != me) continue;
    if (unlinkat(dir_fd, entry->d_name, 0) == 0) ++removed;
  }
  closedir(dir);  // closes dir_fd too
  return removed;
}

}  // namespace platform
