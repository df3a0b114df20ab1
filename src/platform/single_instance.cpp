// The folder lock: an exclusive flock on FOLDER/.lock, taken without
// waiting. The file is opened through a descriptor of the folder, so the
// working folder may change afterwards.
//
// The file is removed again when the lock is given up. Removing a lock file
// is safe only because every taker checks, once it holds the lock, that the
// name still leads to the file it locked: a copy that locked a file just
// removed by the copy before finds the name gone (or leading to a newer
// file) and tries again on whatever is at the name now.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/plain_file.h"

namespace platform {
namespace {

struct HeldLock {
  int folder_fd = -1;
  int fd = -1;
};
// A handful: the game takes one; a test may take a few in one process.
std::array<HeldLock, 8> g_held{};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int FlockWithoutWaiting(int fd) {
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

}  // namespace

Status AcquireFolderLock(const char* folder, bool& in_use) {
  in_use = false;
  const std::string where = std::string(folder) + "/" + kLockFileName;
  HeldLock* slot = nullptr;
  for (HeldLock& held : g_held)
    if (held.fd < 0) {
      slot = &held;
      break;
    }
  if (slot == nullptr) return Status::Fail(where + ": too many locks held");
  const int folder_fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return Status::Fail(std::string(folder) + ": " + std::strerror(errno));
  // A few rounds at most: each one that fails the check lost a race with a
  // copy that ended meanwhile.
  for (int round = 0; round < 16; ++round) {
    // No link is followed, and a pipe or a device at the name never holds
    // the open up.
    const int fd = openat(folder_fd, kLockFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                          0600);
    if (fd < 0) {
      const int error = errno;
      close(folder_fd);
      if (error == ELOOP) return Status::Fail(where + ": a symbolic link is at its name");
      if (error == EISDIR) return Status::Fail(where + ": a folder is at its name");
      return Status::Fail(where + ": " + std::strerror(error));
    }
    struct stat opened;
    const bool stated = fstat(fd, &opened) == 0;
    if (!stated || !S_ISREG(opened.st_mode)) {
      const std::string what =
          stated ? std::string(DescribeFileType(opened.st_mode)) + " is at its name" : std::strerror(errno);
      close(fd);
      close(folder_fd);
      return Status::Fail(where + ": " + what);
    }
    if (FlockWithoutWaiting(fd) != 0) {
      const int error = errno;
      close(fd);
      close(folder_fd);
      in_use = error == EWOULDBLOCK;
      return Status::Fail(in_use ? where + ": held by another process" : where + ": " + std::strerror(error));
    }
    struct stat named;
    if (fstatat(folder_fd, kLockFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, opened)) {
      slot->folder_fd = folder_fd;
      slot->fd = fd;
      return Status{};
    }
    close(fd);  // the copy before removed it: try the name again
  }
  close(folder_fd);
  return Status::Fail(where + ": the file keeps changing");
}

void ReleaseFolderLocks() {
  for (HeldLock& held : g_held) {
    if (held.fd < 0) continue;
    // Still holding it, so nobody else can be using the file at the name
    // when it is ours; one put there by hand since is left alone.
    struct stat mine, named;
    if (fstat(held.fd, &mine) == 0 && fstatat(held.folder_fd, kLockFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(mine, named))
      unlinkat(held.folder_fd, kLockFileName, 0);
    close(held.fd);
    close(held.folder_fd);
    held = HeldLock{};
  }
}

void CloseFolderLocksInChild() {
  for (HeldLock& held : g_held) {
    if (held.fd < 0) continue;
    close(held.fd);
    close(held.folder_fd);
    held = HeldLock{};
  }
}

}  // namespace platform
