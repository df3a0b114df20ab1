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

// ".NAME.XXXXXX" for one of the names.
bool IsLeftoverName(std::string_view file, const std::vector<std::string>& names) {
  if (file.size() < 2 + kUniqueLength + 1 || file[0] != '.') return false;
  const std::string_view unique = file.substr(file.size() - kUniqueLength);
  for (const char c : unique)
    if (!IsUniqueChar(c)) return false;
  if (file[file.size() - kUniqueLength - 1] != '.') return false;
  const std::string_view name = file.substr(1, file.size() - kUniqueLength - 2);
  for (const std::string& n : names)
    if (!n.empty() && name == n) return true;
  return false;
}

}  // namespace

int RemoveLeftoverReplacements(const std::string& folder, const std::vector<std::string>& names) {
  const char* path = folder.empty() ? "." : folder.c_str();
  const int dir_fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return 0;
  DIR* dir = fdopendir(dir_fd);
  if (dir == nullptr) {
    close(dir_fd);
    return 0;
  }
  const uid_t me = geteuid();
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsLeftoverName(entry->d_name, names)) continue;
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
