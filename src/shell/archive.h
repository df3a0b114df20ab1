#pragma once
#include <array>
#include <cstdint>
#include <cstdio>

#include "shell/archive_format.h"

// The packed data archive: at start-up every file of data.prs is written into
// the working directory under its own name; at exit (and after a failed
// start) those files are deleted again.
//
// Refused as a failed unpack, before anything is written: a missing archive,
// a tag word that does not pass MatchTag, a negative count or one above 96, a
// word of 40 characters or more, a header cut short, and any entry name that
// is not a plain file name (see IsPlainFileName). An archive that ends before
// its announced sizes fails at the entry it cuts short.

namespace shell {

struct ArchiveEntry {
  std::array<char, kArchiveWordSlot> name{};
  int32_t size = 0;  // 0 or less: an empty file
};

struct ArchiveTable {
  int32_t count = 0;  // 0 until a header was read in full
  std::array<ArchiveEntry, kMaxArchiveEntries> entries{};
};

// True when every character of `word` matches `tag` at the same position,
// so the tag and any leading part of it pass; a longer word fails.
bool MatchTag(const char* word, const char* tag);

// True for a name that stays in the folder it is written to: not empty, not
// "." or "..", no '/', '\\' or control character, and not the archive's own
// name (writing data.prs would clobber the archive being read).
bool IsPlainFileName(const char* name);

// Reads the header and the separator byte from `in` into `table`. On failure
// the table's count is left at 0.
bool ReadArchiveHeader(std::FILE* in, ArchiveTable& table);

// Unpacks the archive at `archive_path` into the folder `dir`, writing the
// progress lines to `progress` (nullptr: none). `table` keeps the entries for
// RemoveArchiveFiles, also after a failure in the middle.
bool UnpackArchiveTo(const char* archive_path, const char* dir, ArchiveTable& table,
                     std::FILE* progress);

// Deletes every file named in the table from `dir`; failures are ignored.
void RemoveArchiveFiles(const char* dir, const ArchiveTable& table);

// The game's own calls: data.prs into the working directory, progress on
// standard output, and the process-wide table that RemoveUnpackedFiles uses.
bool UnpackArchive();
void RemoveUnpackedFiles();
const ArchiveTable& GetArchiveTable();

}  // namespace shell
