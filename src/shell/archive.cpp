#include "shell/archive.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/plain_file.h"
#include "platform/stop_signals.h"
#include "shell/option_file.h"
#include "shell/settings_file.h"

namespace shell {
namespace {

using platform::Status;


platform::Status CommitReplacement(platform::FileReplacement& file) { return file.Commit(); }
EntryRename g_entry_rename = CommitReplacement;

// The game's programs: an entry of one of these names would replace a program
// in the folder it runs from (and the clean-up would then delete it).
constexpr const char* kProgramNames[] = {"project-krv", "krv-sim", "krv-pack"};

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int SkipSpace(std::FILE* in) {
  int c;
  do {
    c = std::fgetc(in);
  } while (c != EOF && IsSpace(c));
  return c;
}

enum class Word { Ok, End, TooLong, Nul };

// One white-space separated word into a 40-byte slot; a word that does not
// fit is refused, and so is a NUL byte inside it (the name would silently end
// there). The character that ends the word stays in the stream.
Word ReadWord(std::FILE* in, std::array<char, kArchiveWordSlot>& slot) {
  int c = SkipSpace(in);
  if (c == EOF) return Word::End;
  int length = 0;
  while (c != EOF && !IsSpace(c)) {
    if (c == '\0') return Word::Nul;
    if (length == kArchiveWordSlot - 1) return Word::TooLong;
    slot[length++] = static_cast<char>(c);
    c = std::fgetc(in);
  }
  slot[length] = '\0';
  if (c != EOF) std::ungetc(c, in);
  return Word::Ok;
}

const char* WordProblem(Word w) {
  switch (w) {
    case Word::End: return "the header is cut short";
    case Word::TooLong: return "a header word of 40 characters or more";
    case Word::Nul: return "a NUL byte inside a header word";
    case Word::Ok: break;
  }
  return "";
}

// A decimal integer as formatted input reads it: leading white space, an
// optional sign, at least one digit. The first character after the digits
// stays in the stream (it is the separator after the last size).
bool ReadInt(std::FILE* in, int32_t& value) {
  int c = SkipSpace(in);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = std::fgetc(in);
  }
  if (c == EOF || !std::isdigit(c)) return false;
  int64_t v = 0;
  while (c != EOF && std::isdigit(c)) {
    v = v * 10 + (c - '0');
    if (v > int64_t(INT32_MAX) + 1) return false;
    c = std::fgetc(in);
  }
  if (c != EOF) std::ungetc(c, in);
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::string PathIn(const char* dir, const char* name) {
  if (dir == nullptr || std::strcmp(dir, ".") == 0) return name;
  return std::string(dir) + "/" + name;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names the running program goes by: the file it was started from and
// the name it was started as.
const std::vector<std::string>& RunningProgramNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) out.push_back(BaseName(std::string(buffer, size_t(n))));
    if (program_invocation_short_name != nullptr && program_invocation_short_name[0] != '\0')
      out.push_back(program_invocation_short_name);
    return out;
  }();
  return names;
}

bool IsRunningProgram(const struct stat& info) {
  struct stat self;
  return stat("/proc/self/exe", &self) == 0 && self.st_dev == info.st_dev && self.st_ino == info.st_ino;
}

// Whether the entry can be written at `path`: the name is free or holds a
// plain file of one link, which the unpack replaces.
Status CheckTarget(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? Status{} : Status::Fail(std::strerror(errno));
  if (S_ISLNK(info.st_mode)) return Status::Fail("a symbolic link is in the way");
  if (!S_ISREG(info.st_mode)) return Status::Fail(std::string(platform::DescribeFileType(info.st_mode)) + " is in the way");
  if (IsRunningProgram(info)) return Status::Fail("the running program is in the way");
  if (info.st_nlink > 1) return Status::Fail("a file with other hard links is in the way");
  return {};
}

constexpr const char* kInterrupted = "the unpack was interrupted";

// Copies one body.
Status CopyBody(std::FILE* in, std::FILE* out, int32_t size) {
  unsigned char buffer[16384];
  int64_t left = size;
  while (left > 0) {
    const size_t want = left < int64_t(sizeof buffer) ? size_t(left) : sizeof buffer;
    const size_t got = std::fread(buffer, 1, want, in);
    for (size_t i = 0; i < got; ++i) buffer[i] = UnscrambleByte(buffer[i]);
    if (std::fwrite(buffer, 1, got, out) != got) return Status::Fail(std::strerror(errno));
    if (got != want) {
      if (std::ferror(in)) return Status::Fail(std::string("cannot read the archive: ") + std::strerror(errno));
      return Status::Fail("the archive is cut short " + std::to_string(left - int64_t(got)) +
                          " bytes before the end of this entry");
    }
    left -= int64_t(got);
    if (platform::IsStopRequested()) return Status::Fail(kInterrupted);
  }
  return {};
}

int64_t ChangedNs(const struct stat& info) {
  return int64_t(info.st_ctim.tv_sec) * 1000000000 + int64_t(info.st_ctim.tv_nsec);
}

// The failure with the entry it happened at.
Status AtEntry(const ArchiveEntry& entry, const std::string& why) {
  return Status::Fail("entry '" + std::string(entry.name.data()) + "': " + why);
}

}  // namespace

bool MatchTag(const char* word, const char* tag) {
  for (size_t i = 0; word[i] != '\0'; ++i) {
    // The tag's terminating NUL differs from any character of the word, so a
    // word longer than the tag fails here.
    if (word[i] != tag[i]) return false;
  }
  return true;
}

Status CheckEntryName(const char* name) {
  if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
    return Status::Fail("not a file name");
  for (const char* p = name; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '/' || c == '\\') return Status::Fail("a name with a folder in it");
    if (c < 0x20 || c == 0x7F) return Status::Fail("a control character in the name");
  }
  if (std::strcmp(name, kArchiveFile) == 0) return Status::Fail("the name of the archive itself");
  if (std::strcmp(name, kOptionFile) == 0) return Status::Fail("the name of the option file");
  if (std::strcmp(name, kSettingsFile) == 0) return Status::Fail("the name of the settings file");
  for (const char* program : kProgramNames)
    if (std::strcmp(name, program) == 0) return Status::Fail("the name of one of the game's programs");
  for (const std::string& program : RunningProgramNames())
    if (program == name) return Status::Fail("the name of the running program");
  return {};
}

Status ReadArchiveHeader(std::FILE* in, ArchiveTable& table) {
  table.count = 0;
  auto fail = [](const std::string& text) { return Status::Fail(text); };
  std::array<char, kArchiveWordSlot> word{};
  Word w = ReadWord(in, word);  // the first word is not looked at
  if (w == Word::End) return fail("the archive is empty");
  if (w != Word::Ok) return fail(WordProblem(w));
  w = ReadWord(in, word);
  if (w != Word::Ok) return fail(WordProblem(w));
  if (!MatchTag(word.data(), kArchiveTag)) return fail("the tag word is not " + std::string(kArchiveTag));
  int32_t count = 0;
  if (!ReadInt(in, count)) return fail("the entry count is missing or not a number");
  if (count < 0 || count > kMaxArchiveEntries)
    return fail("an entry count of " + std::to_string(count) + " (0 to " + std::to_string(kMaxArchiveEntries) +
                " fit)");
  for (int32_t i = 0; i < count; ++i) {
    ArchiveEntry& entry = table.entries[i];
    entry = ArchiveEntry{};
    w = ReadWord(in, entry.name);
    if (w != Word::Ok) return fail("entry " + std::to_string(i + 1) + ": " + WordProblem(w));
    if (const Status name = CheckEntryName(entry.name.data()); !name.Ok()) return AtEntry(entry, name.Why());
    if (!ReadInt(in, entry.size)) return AtEntry(entry, "the size is missing or not a number");
  }
  std::fgetc(in);  // the one separator byte, thrown away
  table.count = count;
  return {};
}

namespace {

// An older file at an entry's name, kept under a second name beside it until
// every entry's rename has succeeded.
struct OldBody {
  std::string path;
  std::string aside;      // empty: nothing was at the name
  bool moved = false;     // renamed aside (no hard link), the name left free
  bool replaced = false;  // this run's file was renamed over the name
  uint64_t device = 0;    // and is this one
  uint64_t inode = 0;
};

bool g_refuse_hard_links = false;  // tests: a folder without hard links

// Gives the plain file at `path`, if there is one, a second hidden name
// beside it: a hard link, so that the name itself never goes missing and
// nothing is copied. Where the folder takes no hard links (a FAT stick, or
// a file of another owner under the system's link protection) the file is
// renamed to that name instead (`moved`), and put back on failure. The
// hidden name has the pattern of a new file, so what a killed run left is
// cleared with those (see RemoveLeftoverReplacements).
Status KeepAside(const std::string& path, std::string& aside, bool& moved) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? Status{} : Status::Fail(std::strerror(errno));
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string pattern = platform::HiddenSiblingPattern(path);
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return Status::Fail(std::strerror(errno));
    close(fd);
    unlink(pattern.c_str());  // only the unique name was wanted
    const int linked = g_refuse_hard_links ? (errno = EPERM, -1) : link(path.c_str(), pattern.c_str());
    if (linked == 0) {
      aside = pattern;
      return {};
    }
    if (errno == EEXIST) continue;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
      return Status::Fail(std::strerror(errno));
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, pattern.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EEXIST) continue;
      // Without that rename's guard the name is still the unique one made.
      if ((errno != EINVAL && errno != ENOSYS) || rename(path.c_str(), pattern.c_str()) != 0)
        return Status::Fail(std::strerror(errno));
    }
    aside = pattern;
    moved = true;
    return {};
  }
  return Status::Fail("no free name beside it");
}

// After a failed rename: every name gets its older file back (or, where there
// was none, loses the file this run put there), so the folder is as it was.
// Returns what could not be put back.
std::string PutOldBodiesBack(std::vector<OldBody>& old, ArchiveTable& table) {
  std::string failed;
  for (OldBody& body : old) {
    if (!body.replaced) continue;
    if (!body.aside.empty()) {
      if (rename(body.aside.c_str(), body.path.c_str()) == 0) {
        body.aside.clear();
      } else {
        failed += (failed.empty() ? "" : ", ") + body.path;
      }
    } else {
      // This run's own file, renamed there moments ago, unless something
      // else has taken the name since.
      struct stat info;
      if (lstat(body.path.c_str(), &info) == 0 && uint64_t(info.st_dev) == body.device &&
          uint64_t(info.st_ino) == body.inode)
        unlink(body.path.c_str());
    }
  }
  for (int32_t i = 0; i < table.count; ++i) table.entries[i].written = false;
  return failed;
}

}  // namespace

platform::Status ReadArchiveEntry(const char* archive_path, const char* name, std::string& bytes,
                                  size_t max_bytes, bool& found) {
  bytes.clear();
  found = false;
  std::FILE* in = nullptr;
  if (const platform::Status opened = platform::OpenPlainFileStream(archive_path, in); !opened.Ok())
    return platform::Status::Fail(std::string(archive_path) + ": " + opened.Why());
  const auto fail = [in, archive_path](const std::string& why) {
    std::fclose(in);
    return platform::Status::Fail(std::string(archive_path) + ": " + why);
  };
  ArchiveTable table;
  if (const platform::Status header = ReadArchiveHeader(in, table); !header.Ok()) return fail(header.Why());
  // The bodies follow the header back to back; a later entry of the same
  // name is the one the unpack leaves at the name.
  int64_t offset = 0, at = -1;
  int32_t index = -1;
  for (int32_t i = 0; i < table.count; ++i) {
    if (std::strcmp(table.entries[i].name.data(), name) == 0) {
      index = i;
      at = offset;
    }
    offset += table.entries[i].size > 0 ? table.entries[i].size : 0;
  }
  if (index < 0) {
    std::fclose(in);
    return {};
  }
  found = true;
  const int32_t size = table.entries[index].size > 0 ? table.entries[index].size : 0;
  if (uint64_t(size) > max_bytes)
    return fail(std::string(name) + " is " + std::to_string(size) + " bytes, more than " + std::to_string(max_bytes));
  if (fseeko(in, off_t(at), SEEK_CUR) != 0) return fail(std::string("cannot read it: ") + std::strerror(errno));
  bytes.resize(size_t(size));
  if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) {
    bytes.clear();
    return fail(std::string("the archive is cut short in ") + name);
  }
  for (char& c : bytes) c = static_cast<char>(UnscrambleByte(static_cast<uint8_t>(c)));
  std::fclose(in);
  return {};
}

void SetEntryRenameForTest(EntryRename rename) { g_entry_rename = rename ? rename : CommitReplacement; }
void RefuseHardLinksForTest(bool refuse) { g_refuse_hard_links = refuse; }

Status UnpackArchiveTo(const char* archive_path, const char* dir, ArchiveTable& table, std::FILE* progress) {
  table = ArchiveTable{};
  std::FILE* in = nullptr;
  if (const Status opened = platform::OpenPlainFileStream(archive_path, in); !opened.Ok())
    return Status::Fail(std::string(archive_path) + ": " + opened.Why());
  if (const Status header = ReadArchiveHeader(in, table); !header.Ok()) {
    std::fclose(in);
    return Status::Fail(std::string(archive_path) + ": " + header.Why());
  }
  // What a killed run left beside the names goes first.
  std::vector<std::string> names;
  for (int32_t i = 0; i < table.count; ++i) names.emplace_back(table.entries[i].name.data());
  platform::RemoveLeftoverReplacements(dir == nullptr ? "." : dir, names);
  // Every body into a new file beside its name first; the names are only
  // taken once all of them are complete.
  std::vector<platform::FileReplacement> files(size_t(table.count));
  Status result;
  for (int32_t i = 0; result.Ok() && i < table.count; ++i) {
    const ArchiveEntry& entry = table.entries[i];
    if (progress) std::fprintf(progress, "Unpacking %s @ %d\n", entry.name.data(), entry.size);
    const std::string path = PathIn(dir, entry.name.data());
    Status step = platform::IsStopRequested() ? Status::Fail(kInterrupted) : CheckTarget(path);
    if (step.Ok()) step = files[i].Begin(path);
    if (step.Ok()) step = CopyBody(in, files[i].stream(), entry.size);
    if (step.Ok()) step = files[i].Close(false);
    if (!step.Ok()) {
      result = AtEntry(entry, step.Why());
      break;
    }
    if (progress) std::fprintf(progress, "   Complete.\n");
  }
  std::fclose(in);
  // The older files at the names stay reachable until every rename has
  // succeeded, so that a failure part way leaves the folder as it was. A name
  // that comes twice in the archive keeps its older file once.
  std::vector<OldBody> old;
  std::vector<size_t> old_of(size_t(table.count));
  for (int32_t i = 0; result.Ok() && i < table.count; ++i) {
    const std::string path = PathIn(dir, table.entries[i].name.data());
    size_t k = 0;
    while (k < old.size() && old[k].path != path) ++k;
    old_of[size_t(i)] = k;
    if (k < old.size()) continue;
    old.emplace_back();
    old.back().path = path;
    if (const Status kept = KeepAside(path, old.back().aside, old.back().moved); !kept.Ok())
      result = AtEntry(table.entries[i], kept.Why());
  }
  for (int32_t i = 0; result.Ok() && i < table.count; ++i) {
    ArchiveEntry& entry = table.entries[i];
    if (const Status renamed = g_entry_rename(files[i]); !renamed.Ok()) {
      const std::string stuck = PutOldBodiesBack(old, table);
      result = AtEntry(entry, renamed.Why() + (stuck.empty() ? "" : "; not put back: " + stuck));
      break;
    }
    old[old_of[size_t(i)]].replaced = true;
    struct stat info;
    if (lstat(PathIn(dir, entry.name.data()).c_str(), &info) == 0) {
      entry.written = true;
      entry.device = uint64_t(info.st_dev);
      entry.inode = uint64_t(info.st_ino);
      entry.changed_ns = ChangedNs(info);
      old[old_of[size_t(i)]].device = entry.device;
      old[old_of[size_t(i)]].inode = entry.inode;
    }
  }
  files.clear();  // the new files that were not renamed go
  for (const OldBody& body : old) {
    if (body.aside.empty()) continue;
    if (!result.Ok() && body.moved) {
      rename(body.aside.c_str(), body.path.c_str());  // not replaced: the name is free
    } else {
      unlink(body.aside.c_str());
    }
  }
  if (result.Ok() && progress) std::fprintf(progress, "All Complete.\n");
  if (progress) std::fflush(progress);
  return result;
}

void RemoveArchiveFiles(const char* dir, const ArchiveTable& table) {
  for (int32_t i = 0; i < table.count; ++i) {
    const ArchiveEntry& entry = table.entries[i];
    if (!entry.written) continue;
    const std::string path = PathIn(dir, entry.name.data());
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (uint64_t(info.st_dev) != entry.device || uint64_t(info.st_ino) != entry.inode ||
        ChangedNs(info) != entry.changed_ns)
      continue;
    unlink(path.c_str());
  }
}

Status UnpackArchive(const char* archive_path, ArchiveTable& table) {
  return UnpackArchiveTo(archive_path, ".", table, stdout);
}

void RemoveUnpackedFiles(const ArchiveTable& table) { RemoveArchiveFiles(".", table); }

bool ArchiveHolds(const ArchiveTable& table, const std::string& name) {
  if (name.empty()) return false;
  for (int32_t i = 0; i < table.count; ++i)
    if (name == table.entries[size_t(i)].name.data()) return true;
  return false;
}

}  // namespace shell
