// The per-user single-instance lock: an exclusive flock on a lock file in the
// user's runtime folder (XDG_RUNTIME_DIR), or /tmp/<name>-<uid>.lock when that
// is not set. The descriptor stays open for the life of the process, so the
// kernel drops the lock when the process ends, however it ends. The file is
// never removed: removing it would let a third copy lock a fresh file while
// the second still waits on the old one.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

std::string LockPath(const char* name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/" + name + ".lock";
  return "/tmp/" + std::string(name) + "-" + std::to_string(getuid()) + ".lock";
}

// Takes an exclusive lock on an open descriptor and keeps it open for the
// rest of the process. A descriptor that could not be opened gives true:
// without it there is no way to see another copy, and running is better than
// refusing to start at all.
bool LockForLife(int fd) {
  if (fd < 0) return true;
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    close(fd);
    return error != EWOULDBLOCK;
  }
  return true;  // fd deliberately left open until the process ends
}

}  // namespace

bool AcquireSingleInstance(const char* name) {
  return LockForLife(open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
}

bool AcquireFolderLock(const char* folder) {
  return LockForLife(open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace platform
