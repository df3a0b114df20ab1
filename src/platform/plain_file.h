#pragma once
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

// The game's files live in its working folder under fixed names, and anything
// may sit at such a name: a folder, a named pipe that would hold the game up
// until someone opened its other end, a link to a file elsewhere. These
// helpers read only plain files and write only by replacing the name, never
// through what is there.

namespace platform {

// Opens `path` for reading without waiting on it. Anything but a plain file
// (after symbolic links) is closed again at once and counts as no file.
// Gives the descriptor in `fd` (-1 on failure, with a short reason: "no such
// file", "a named pipe, not a plain file", ...).
Status OpenPlainFileForReading(const char* path, int& fd);

// The same as a stdio stream in mode "rb" (nullptr on failure).
Status OpenPlainFileStream(const char* path, std::FILE*& stream);

// The whole of a plain file (empty on failure). With `max_bytes`, a file
// larger than that is refused before anything is read ("a file of N bytes,
// more than M"), and the read stops there should the file grow meanwhile.
// Memory that cannot be had for the bytes is a failure too, never an end
// of the program.
Status ReadPlainFile(const char* path, std::string& bytes, size_t max_bytes = SIZE_MAX);

// Whether a save may put a new file at `path`: Ok when nothing is there or
// a plain file is. The player's files are never written through a link nor
// is a link replaced: a symbolic link, a folder, a pipe or a device at the
// name is left as it is, and the failure says what is there.
Status CheckSaveTarget(const char* path);

// What a file type is, for messages: "a folder", "a named pipe", ...
const char* DescribeFileType(mode_t mode);

// The hidden name beside `path` under which a new file for it is made:
// ".NAME.XXXXXX" in the same folder, the X's for mkstemp to fill. What a
// killed run leaves under such names is cleared by RemoveLeftoverReplacements.
std::string HiddenSiblingPattern(const std::string& path);

// Makes the folder `path` and every missing folder above it, from the top
// down, each new one with `mode` (and its owner's rights whatever the umask
// took away); folders already there, links to folders among them, are used
// as they are. Fails, naming the cause, when something else stands at one
// of the names ("a plain file is there in its place", "a plain file is in
// the way: /a/b") or a folder cannot be made ("cannot make /a/b: Permission
// denied").
Status MakeFolders(const std::string& path, mode_t mode);

// Writes the file `path` as a new file in the same folder that is renamed
// over the name at the end. A link, a file or a pipe at the name is replaced,
// never written through; a write that fails or is cut short leaves whatever
// was at the name whole, and the new file is removed again.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement() { Abandon(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&& other) noexcept;

  // Creates the new file (mode 0644) beside `path`.
  Status Begin(const std::string& path);
  // Where to write, between Begin and Close.
  std::FILE* stream() const { return stream_; }
  // Flushes and closes the new file (with `sync`, waits until it is on the
  // disk); fails when any write to it failed. The name is not touched yet.
  Status Close(bool sync);
  // Renames the closed new file over the name. On failure the new file is
  // removed and the name is left as it was.
  Status Commit();
  // Close(sync) and Commit in one.
  Status Finish(bool sync) {
    Status closed = Close(sync);
    return closed.Ok() ? Commit() : closed;
  }
  // Removes the new file if it was not committed.
  void Abandon();

 private:
  std::string path_;
  std::string temp_;
  std::FILE* stream_ = nullptr;
  bool closed_ = false;
};

// What a run that was killed before it could clean up left of its new files:
// in `folder` ("" or "." for the working folder), every file named exactly
// ".NAME.XXXXXX" (six letters or digits, the new file's pattern) for one of
// `names`, that is a plain file (of any number of links) owned by the user running now, is
// removed. Nothing else is touched, and a `folder` that is a symbolic link
// is not looked into. Returns how many were removed.
int RemoveLeftoverReplacements(const std::string& folder, const std::vector<std::string>& names);
// The same for every NAME that `is_name` accepts, for names not known ahead
// (a replay's, say).
int RemoveLeftoverReplacementsIf(const std::string& folder, const std::function<bool(std::string_view)>& is_name);

}  // namespace platform
