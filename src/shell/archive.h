#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/plain_file.h"
#include "shell/archive_format.h"

// The packed data archive: at start-up every file of data.prs is written into
// the working directory under its own name; at exit (and after a failed
// start) those files are deleted again.
//
// Refused as a failed unpack, before anything is written: a missing archive
// or anything at data.prs that is not a plain file, a tag word that does not
// pass MatchTag, a negative count or one above 96, a word of 40 characters or
// more, a NUL byte inside a word, a header cut short, and any entry name that
// is not a plain file name (see CheckEntryName). An archive that ends
// before its announced sizes fails at the entry it cuts short, and so does an
// entry whose name in the folder is taken by a folder, a link, a pipe, a file
// with other hard links or the running program (any other plain file there,
// an executable one too, is replaced). A stop signal (see
// platform/stop_signals.h) fails the unpack between two reads.
//
// Nothing at an entry's name is written through or changed until every body
// has been read: each entry goes into a new file beside its name, and only
// when all are complete are they renamed over their names. A failed unpack
// therefore leaves the folder as it was, and the clean-up only ever removes
// files this run wrote. The older files at the names are kept under a second
// name until every rename has succeeded: when one fails, those already
// renamed over are put back, so a failure there too leaves the folder as it
// was. Before the first body, the new files a killed run
// left beside the archive's names are removed (see
// platform::RemoveLeftoverReplacements).

namespace shell {

struct ArchiveEntry {
  std::array<char, kArchiveWordSlot> name{};
  int32_t size = 0;  // 0 or less: an empty file
  // Set once this run has put its file at the name; the identity (an inode
  // number may be reused, its change time to the nanosecond hardly) tells
  // that file from anything put at the name later.
  bool written = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t changed_ns = 0;
};

struct ArchiveTable {
  int32_t count = 0;  // 0 until a header was read in full
  std::array<ArchiveEntry, kMaxArchiveEntries> entries{};
};

// True when every character of `word` matches `tag` at the same position,
// so the tag and any leading part of it pass; a longer word fails.
bool MatchTag(const char* word, const char* tag);

// Fails, saying why, when `name` cannot be an entry. An entry name stays
// in the folder it is written to (not empty, not "." or "..", no '/', '\\'
// or control character) and is none of the game's own files: not data.prs
// (the archive being read), not option.cfg or settings.cfg (the player's settings), not the
// name of one of the game's programs or of the program running now.
platform::Status CheckEntryName(const char* name);
inline bool IsPlainFileName(const char* name) { return CheckEntryName(name).Ok(); }

// Reads the header and the separator byte from `in` into `table`. On failure
// the table's count is left at 0.
platform::Status ReadArchiveHeader(std::FILE* in, ArchiveTable& table);

// Unpacks the archive at `archive_path` into the folder `dir`, writing the
// progress lines to `progress` (nullptr: none). `table` starts afresh and
// keeps the entries and what was written for RemoveArchiveFiles. A failure
// says which entry and why.
platform::Status UnpackArchiveTo(const char* archive_path, const char* dir, ArchiveTable& table,
                                 std::FILE* progress);

// The body of the entry `name` (its last one, as the unpack leaves it) read
// into memory without writing anything: for a check that must come before
// the unpack. `found` tells whether the archive has such an entry (when it
// has none, `bytes` is empty and the result Ok). A failure says why: the
// archive cannot be read, the body is larger than `max_bytes` or cut short.
platform::Status ReadArchiveEntry(const char* archive_path, const char* name, std::string& bytes,
                                  size_t max_bytes, bool& found);

// For tests: the call that renames an entry's complete new file over its
// name (by default FileReplacement::Commit). On failure it must leave the
// name as it was, as Commit does. nullptr puts the default back.
using EntryRename = platform::Status (*)(platform::FileReplacement& file);
void SetEntryRenameForTest(EntryRename rename);
// For tests: the folder takes no hard links, as a FAT one does.
void RefuseHardLinksForTest(bool refuse);

// Deletes from `dir` the files this run wrote for the table's entries: a
// file at such a name that is not the one written (put there since) stays.
// Failures are ignored.
void RemoveArchiveFiles(const char* dir, const ArchiveTable& table);

// The game's own calls: the archive into the working directory, progress on
// standard output, into the run's table that RemoveUnpackedFiles then uses.
platform::Status UnpackArchive(const char* archive_path, ArchiveTable& table);
void RemoveUnpackedFiles(const ArchiveTable& table);
// True when the table holds an entry of that name.
bool ArchiveHolds(const ArchiveTable& table, const std::string& name);

}  // namespace shell
