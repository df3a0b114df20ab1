/*
 * Opens files for reading only once the opened descriptor proves to be a plain file, and writes
 * files by building a temporary one and renaming it into place. Both stream and whole-file reads
 * go through the same descriptor check. A replacement runs Begin, writes to the stream, Close,
 * then Commit; the temporary name stays set from Begin until the rename succeeds, and while it is
 * set Abandon, which the destructor also runs, deletes that file. Failures give their reason
 * through an optional string.
 */
#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/steps.h"

namespace platform {
namespace {

void Say(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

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

int OpenPlainFileForReading(const char* path, std::string* why) {
  if (path == nullptr || path[0] == '\0') {
    Say(why, "no file name");
    return -1;
  }
  // Without O_NONBLOCK opening a named pipe waits for a writer; a device
  // could wait for anything.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Say(why, ErrnoText(errno));
    return -1;
  }
  struct stat info;
  // Asks about the open descriptor rather than the path, so the file checked is the file read even
  // if the name is replaced in between.
  if (fstat(fd, &info) != 0) {
    Say(why, ErrnoText(errno));
    close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    Say(why, std::string(DescribeFileType(info.st_mode)) + ", not a plain file");
    close(fd);
    return -1;
  }
  // A plain file never blocks; reads go on as usual.
  const int flags = fcntl(fd, F_GETFL);
  // Clears just this one flag and keeps the others; if the flags could not be read, the descriptor
  // stays as it was opened.
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  NoteStep("read", path);
  return fd;
}

std::FILE* OpenPlainFileStream(const char* path, std::string* why) {
  const int fd = OpenPlainFileForReading(path, why);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) {
    Say(why, ErrnoText(errno));
    // A failed fdopen leaves the descriptor with us; after a successful one, fclose on the stream
    // closes it too.
    close(fd);
  }
  return f;
}

bool ReadPlainFile(const char* path, std::string& bytes, std::string* why) {
  bytes.clear();
  const int fd = OpenPlainFileForReading(path, why);
  if (fd < 0) return false;
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      // A signal arrived before any data was read, so the same read is tried again.
      if (errno == EINTR) continue;
      Say(why, ErrnoText(errno));
      close(fd);
      // Drops what was read so far, so a false result never comes with half a file.
      bytes.clear();
      return false;
    }
    bytes.append(buffer, size_t(got));
  }
  close(fd);
  return true;
}

// The member initialisers leave this object empty first, so the Abandon inside the assignment
// finds nothing to remove.
FileReplacement::FileReplacement(FileReplacement&& other) noexcept { *this = std::move(other); }

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    Abandon();
    path_ = std::move(other.path_);
    temp_ = std::move(other.temp_);
    stream_ = std::exchange(other.stream_, nullptr);
    closed_ = other.closed_;
    // A moved-from string may keep its text; left set, the other object's destructor would delete
    // the temporary file that now belongs here.
    other.temp_.clear();
  }
  return *this;
}

bool FileReplacement::Begin(const std::string& path, std::string* why) {
  Abandon();
  path_ = path;
  closed_ = false;
  // A hidden name in the same folder, so that the rename never crosses file
  // systems; mkstemp makes it unique and never opens anything already there.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // For "data/score.dat" this gives "data/.score.dat.XXXXXX", and for "score.dat" it gives
  // ".score.dat.XXXXXX"; mkostemp fills in the six X's in place.
  std::string pattern = folder + "." + name + ".XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    Say(why, std::strerror(errno));
    return false;
  }
  temp_ = pattern;
  // mkostemp creates the file readable by its owner alone; fchmod sets the mode exactly, whatever
  // the umask.
  fchmod(fd, 0644);
  stream_ = fdopen(fd, "wb");
  if (stream_ == nullptr) {
    Say(why, std::strerror(errno));
    close(fd);
    // No stream owns the descriptor yet, so it is closed by hand above; Abandon then deletes the
    // file by its stored name.
    Abandon();
    return false;
  }
  return true;
}

bool FileReplacement::Close(bool sync, std::string* why) {
  if (stream_ == nullptr) {
    Say(why, "nothing to close");
    return false;
  }
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  int error = ok ? 0 : errno;
  if (ok && sync && fsync(fileno(stream_)) != 0) {
    ok = false;
    error = errno;
  }
  if (std::fclose(stream_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // fclose ends the stream even when it reports an error, so the pointer must go before Abandon
  // could close it a second time.
  stream_ = nullptr;
  if (!ok) {
    Say(why, error != 0 ? std::strerror(error) : "write error");
    Abandon();
    return false;
  }
  closed_ = true;
  return true;
}

bool FileReplacement::Commit(std::string* why) {
  if (!closed_ || temp_.empty()) {
    Say(why, "nothing to commit");
    return false;
  }
  if (rename(temp_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    Say(why, error == EISDIR ? "a folder is in the way" : std::strerror(error));
    Abandon();
    return false;
  }
  // The temporary name no longer exists after the rename; forgetting it keeps the destructor from
  // trying to delete it.
  temp_.clear();
  closed_ = false;
  NoteStep("write", path_.c_str());
  return true;
}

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
