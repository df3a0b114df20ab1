/*
 * Opens and reads plain files, makes folders, and replaces files by way of a temporary one. Both
 * the stream form and the whole-file reader go through one opener, which refuses other file types.
 * A replacement runs in the order Begin, writes to the stream, Close, Commit; until the rename in
 * Commit the target keeps its old content, and a failed step removes the temporary file.
 */
#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/steps.h"

namespace platform {
namespace {

std::string ErrnoText(int error) {
  if (error == ENOENT) return "no such file";
  return std::strerror(error);
}

}  // namespace

const char* DescribeFileType(mode_t mode) {
  if (S_ISREG(mode)) return "a plain file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

// Keeps the folder and hides the name: "saves/a.dat" gives "saves/.a.dat.XXXXXX", and "a.dat"
// gives ".a.dat.XXXXXX". The six X are what mkostemp fills in.
std::string HiddenSiblingPattern(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".XXXXXX";
}

// Takes the path one prefix at a time, so "a/b" handles "a" and then "a/b". Folders made before a
// failure stay.
Status MakeFolders(const std::string& path, mode_t mode) {
  if (path.empty()) return Status::Fail("no folder name");
  size_t at = path[0] == '/' ? 1 : 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(0, slash);
    at = slash + 1;
    // A doubled or trailing slash gives a prefix ending in a slash, such as "a/" from "a//b",
    // whose folder the previous turn already handled.
    if (part.empty() || part.back() == '/') continue;
    struct stat info;
    // stat follows links, so a symbolic link to a folder counts as a folder.
    if (stat(part.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode))
        return Status::Fail(std::string(DescribeFileType(info.st_mode)) +
                            (part == path ? " is there in its place" : " is in the way: " + part));
      continue;
    }
    if (errno != ENOENT) return Status::Fail(std::string(std::strerror(errno)) + ": " + part);
    if (mkdir(part.c_str(), mode) != 0) {
      if (errno == EEXIST) continue;  // made by someone else meanwhile
      return Status::Fail("cannot make " + part + ": " + std::strerror(errno));
    }
    // The umask can strip the owner's bits from the new folder, and without them the next level
    // could not be made inside it.
    if (stat(part.c_str(), &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU)
      chmod(part.c_str(), (info.st_mode & 07777) | S_IRWXU);
  }
  return {};
}

Status OpenPlainFileForReading(const char* path, int& fd) {
  fd = -1;
  if (path == nullptr || path[0] == '\0') return Status::Fail("no file name");
  // Without O_NONBLOCK opening a named pipe waits for a writer; a device
  // could wait for anything.
  const int opened = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (opened < 0) return Status::Fail(ErrnoText(errno));
  struct stat info;
  // The type is read from the open descriptor, not from the name, so the file checked is the one
  // that will be read even if the name is replaced meanwhile.
  if (fstat(opened, &info) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    close(opened);
    return Status::Fail(ErrnoText(error));
  }
  if (!S_ISREG(info.st_mode)) {
    close(opened);
    return Status::Fail(std::string(DescribeFileType(info.st_mode)) + ", not a plain file");
  }
  // A plain file never blocks; reads go on as usual.
  const int flags = fcntl(opened, F_GETFL);
  if (flags >= 0) fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
  NoteStep("read", path);
  fd = opened;
  return {};
}

Status OpenPlainFileStream(const char* path, std::FILE*& stream) {
  stream = nullptr;
  int fd = -1;
  if (Status s = OpenPlainFileForReading(path, fd); !s.Ok()) return s;
  // From here the stream owns the descriptor, and fclose ends both; only when fdopen fails must it
  // be closed by hand.
  stream = fdopen(fd, "rb");
  if (stream == nullptr) {
    const int error = errno;
    close(fd);
    return Status::Fail(ErrnoText(error));
  }
  return {};
}

Status CheckSaveTarget(const char* path) {
  struct stat info;
  // lstat looks at a link itself instead of its target. A missing file is fine, since a save may
  // create it.
  if (lstat(path, &info) != 0) {
    if (errno == ENOENT) return {};
    return Status::Fail(ErrnoText(errno));
  }
  if (S_ISREG(info.st_mode)) return {};
  if (S_ISLNK(info.st_mode))
    return Status::Fail("a symbolic link is at its name, which the game neither writes through nor replaces");
  return Status::Fail(std::string(DescribeFileType(info.st_mode)) + " is at its name");
}

Status ReadPlainFile(const char* path, std::string& bytes, size_t max_bytes) {
  bytes.clear();
  int fd = -1;
  if (Status s = OpenPlainFileForReading(path, fd); !s.Ok()) return s;
  const auto fail = [&fd, &bytes](std::string why) {
    close(fd);
    bytes.clear();
    // clear alone would keep the reserved memory.
    bytes.shrink_to_fit();
    return Status::Fail(std::move(why));
  };
  const auto too_large = [max_bytes](uint64_t size) {
    return "a file of " + std::to_string(size) + " bytes, more than " + std::to_string(max_bytes);
  };
  struct stat info;
  if (fstat(fd, &info) == 0 && uint64_t(info.st_size) > max_bytes) return fail(too_large(uint64_t(info.st_size)));
  try {
    if (fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(size_t(info.st_size));
    char buffer[16384];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        return fail(ErrnoText(errno));
      }
      // The size can change after the first check, so the limit is held on each read too. bytes
      // never exceeds max_bytes, so the subtraction cannot wrap: with a limit of 100 and 90 held,
      // 10 more pass and 11 fail.
      if (size_t(got) > max_bytes - bytes.size()) return fail(too_large(bytes.size() + size_t(got)) + " (it grew)");
      bytes.append(buffer, size_t(got));
    }
  } catch (const std::bad_alloc&) {
    return fail("not enough memory to read it");
  }
  close(fd);
  return {};
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept { *this = std::move(other); }

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    Abandon();
    path_ = std::move(other.path_);
    temp_ = std::move(other.temp_);
    stream_ = std::exchange(other.stream_, nullptr);
    closed_ = other.closed_;
    // A moved-from string may still hold its text, and other's next Abandon would then unlink the
    // file that now belongs here.
    other.temp_.clear();
  }
  return *this;
}

Status FileReplacement::Begin(const std::string& path) {
  Abandon();
  path_ = path;
  closed_ = false;
  // A hidden name in the same folder, so that the rename never crosses file
  // systems; mkstemp makes it unique and never opens anything already there.
  std::string pattern = HiddenSiblingPattern(path);
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return Status::Fail(std::strerror(errno));
  temp_ = pattern;
  // mkostemp creates the file for its owner alone, and the rename carries its mode over to the
  // target.
  fchmod(fd, 0644);
  stream_ = fdopen(fd, "wb");
  if (stream_ == nullptr) {
    const int error = errno;
    close(fd);
    Abandon();
    return Status::Fail(std::strerror(error));
  }
  return {};
}

Status FileReplacement::Close(bool sync) {
  if (stream_ == nullptr) return Status::Fail("nothing to close");
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  int error = ok ? 0 : errno;
  // Syncing before the rename keeps a crash from leaving the final name on data that never reached
  // the disk.
  if (ok && sync && fsync(fileno(stream_)) != 0) {
    ok = false;
    error = errno;
  }
  // fclose runs even after an earlier error, to free the stream, but the first error is the one
  // reported.
  if (std::fclose(stream_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  stream_ = nullptr;
  if (!ok) {
    Abandon();
    return Status::Fail(error != 0 ? std::strerror(error) : "write error");
  }
  closed_ = true;
  return {};
}

Status FileReplacement::Commit() {
  if (!closed_ || temp_.empty()) return Status::Fail("nothing to commit");
  // rename swaps the name in one step, so a reader opening it finds either the whole old file or
  // the whole new one.
  if (rename(temp_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    Abandon();
    return Status::Fail(error == EISDIR ? "a folder is in the way" : std::strerror(error));
  }
  temp_.clear();
  closed_ = false;
  NoteStep("write", path_.c_str());
  return {};
}

// Touches only the stream and the temporary file, not the target. Both are reset, so a repeated
// call does nothing.
void FileReplacement::Abandon() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
  closed_ = false;
}

}  // namespace platform
