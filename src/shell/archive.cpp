#include "shell/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <string>

namespace shell {
namespace {

ArchiveTable g_table;

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int SkipSpace(std::FILE* in) {
  int c;
  do {
    c = std::fgetc(in);
  } while (c != EOF && IsSpace(c));
  return c;
}

// One white-space separated word into a 40-byte slot; a word that does not
// fit is refused. The character that ends the word stays in the stream.
bool ReadWord(std::FILE* in, std::array<char, kArchiveWordSlot>& slot) {
  int c = SkipSpace(in);
  if (c == EOF) return false;
  int length = 0;
  while (c != EOF && !IsSpace(c)) {
    if (length == kArchiveWordSlot - 1) return false;
    slot[length++] = static_cast<char>(c);
    c = std::fgetc(in);
  }
  slot[length] = '\0';
  if (c != EOF) std::ungetc(c, in);
  return true;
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

// Creates or truncates a file without following a symbolic link, so that a
// planted link can never make the unpack write outside the folder. Only a
// plain file is written: a named pipe in the way fails at once instead of
// waiting for a reader.
std::FILE* CreateFileNoFollow(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) close(fd);
  return f;
}

bool CopyBody(std::FILE* in, std::FILE* out, int32_t size) {
  unsigned char buffer[16384];
  int64_t left = size;
  while (left > 0) {
    const size_t want = left < int64_t(sizeof buffer) ? size_t(left) : sizeof buffer;
    const size_t got = std::fread(buffer, 1, want, in);
    for (size_t i = 0; i < got; ++i) buffer[i] = UnscrambleByte(buffer[i]);
    if (std::fwrite(buffer, 1, got, out) != got) return false;
    if (got != want) return false;  // the archive ends before its announced size
    left -= int64_t(got);
  }
  return true;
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

bool IsPlainFileName(const char* name) {
  if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  if (std::strcmp(name, kArchiveFile) == 0) return false;
  for (const char* p = name; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool ReadArchiveHeader(std::FILE* in, ArchiveTable& table) {
  table.count = 0;
  std::array<char, kArchiveWordSlot> word{};
  if (!ReadWord(in, word)) return false;  // the first word is not looked at
  if (!ReadWord(in, word) || !MatchTag(word.data(), kArchiveTag)) return false;
  int32_t count = 0;
  if (!ReadInt(in, count) || count < 0 || count > kMaxArchiveEntries) return false;
  for (int32_t i = 0; i < count; ++i) {
    ArchiveEntry& entry = table.entries[i];
    if (!ReadWord(in, entry.name) || !IsPlainFileName(entry.name.data())) return false;
    if (!ReadInt(in, entry.size)) return false;
  }
  std::fgetc(in);  // the one separator byte, thrown away
  table.count = count;
  return true;
}

bool UnpackArchiveTo(const char* archive_path, const char* dir, ArchiveTable& table,
                     std::FILE* progress) {
  table.count = 0;
  std::FILE* in = std::fopen(archive_path, "rb");
  if (in == nullptr) return false;
  bool ok = ReadArchiveHeader(in, table);
  for (int32_t i = 0; ok && i < table.count; ++i) {
    const ArchiveEntry& entry = table.entries[i];
    if (progress) std::fprintf(progress, "Unpacking %s @ %d\n", entry.name.data(), entry.size);
    std::FILE* out = CreateFileNoFollow(PathIn(dir, entry.name.data()));
    if (out == nullptr) {
      ok = false;
      break;
    }
    ok = CopyBody(in, out, entry.size);
    if (std::fclose(out) != 0) ok = false;
    if (ok && progress) std::fprintf(progress, "   Complete.\n");
  }
  std::fclose(in);
  if (ok && progress) std::fprintf(progress, "All Complete.\n");
  if (progress) std::fflush(progress);
  return ok;
}

void RemoveArchiveFiles(const char* dir, const ArchiveTable& table) {
  for (int32_t i = 0; i < table.count; ++i) unlink(PathIn(dir, table.entries[i].name.data()).c_str());
}

bool UnpackArchive() { return UnpackArchiveTo(kArchiveFile, ".", g_table, stdout); }
void RemoveUnpackedFiles() { RemoveArchiveFiles(".", g_table); }
const ArchiveTable& GetArchiveTable() { return g_table; }

}  // namespace shell
