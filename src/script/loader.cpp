#include "script/loader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/plain_file.h"

namespace script {
namespace {

constexpr int kEnd = -1;  // end of the bytes

// The bytes of a script, one at a time, from an open file or from memory.
// Reading stops for good at the end, at a read error, or after
// kMaxScriptBytes bytes.
class ByteReader {
 public:
  explicit ByteReader(int fd) : fd_(fd) {}
  explicit ByteReader(std::string_view bytes)
      : next_(reinterpret_cast<const unsigned char*>(bytes.data())), end_(next_ + bytes.size()) {}

  int Get() {
    if (next_ == end_ && !Refill()) return kEnd;
    if (taken_ >= kMaxScriptBytes) return kEnd;
    ++taken_;
    return *next_++;
  }

 private:
  bool Refill() {
    if (fd_ < 0) return false;
    for (;;) {
      const ssize_t n = read(fd_, buffer_, sizeof buffer_);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fd_ = -1;  // the end, or an error that ends the file here
        return false;
      }
      next_ = buffer_;
      end_ = buffer_ + n;
      return true;
    }
  }

  int fd_ = -1;
  const unsigned char* next_ = nullptr;
  const unsigned char* end_ = nullptr;
  int64_t taken_ = 0;
  unsigned char buffer_[4096];
};

// Reads the next line into `line` (kLineChars characters and a zero byte);
// returns its length, or -1 at the end. Control characters before a line
// (line ends, blank lines) are skipped and those inside it are dropped; bytes
// of 128 and above are kept, so Shift-JIS text passes through. A line ends
// at a line feed, at the end, or when kLineChars characters are stored: the
// rest of a longer line is then read as a line of its own. A returned line is
// never empty.
int ReadScriptLine(ByteReader& in, char (&line)[kLineChars + 1]) {
  int c = in.Get();
  if (c == kEnd) return -1;
  while (c < 32) {
    c = in.Get();
    if (c == kEnd) return -1;
  }
  int n = 0;
  for (;;) {
    if (c >= 32) line[n++] = static_cast<char>(c);
    if (n == kLineChars) break;
    c = in.Get();
    if (c == kEnd || c == '\n') break;
  }
  line[n] = '\0';
  return n;
}

bool Contains(std::string_view line, std::string_view needle) { return FindText(line, needle, 0) >= 0; }

int LoadFrom(ScriptTable& table, ByteReader& in) {
  int kept = 0;
  bool in_comment = false;
  char buffer[kLineChars + 1];
  for (;;) {
    const int n = ReadScriptLine(in, buffer);
    if (n < 0 || kept >= kScriptLines) break;  // a line read past the last slot is dropped
    const std::string_view line(buffer, static_cast<size_t>(n));
    // Block comments do not nest; a line holding both markers leaves the
    // block closed. A '#' anywhere drops its whole line, so the marker lines
    // are dropped too.
    if (Contains(line, "#/*")) in_comment = true;
    if (Contains(line, "#*/")) in_comment = false;
    if (in_comment || Contains(line, "#")) continue;
    table.lines[kept] = ParseScriptLine(line);
    ++kept;
  }
  for (int i = kept; i < kScriptLines; ++i) table.lines[i].texts[0] = ScriptText{};
  return kept;
}

void ResetInterpreter(world::World& w) { w.script = world::ScriptState{}; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view TextOf(const ScriptText& text) {
  const void* zero = std::memchr(text.data(), 0, text.size());
  const size_t n = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text.data()) : text.size();
  return std::string_view(text.data(), n);
}

int FindText(std::string_view text, std::string_view needle, int start) {
  if (start < 0 || text.size() < static_cast<size_t>(start) + 1) return -1;
  if (needle.empty()) return -1;
  const size_t at = text.find(needle, static_cast<size_t>(start));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

ScriptLine ParseScriptLine(std::string_view line) {
  ScriptLine out;
  int numbers = 0;
  int texts = 0;
  const size_t length = line.size() < kParsedChars ? line.size() : kParsedChars;
  size_t pos = 0;
  while (pos < length) {
    size_t end = pos;
    while (end < length && line[end] != ':') ++end;
    const std::string_view field = line.substr(pos, end - pos);
    if (!field.empty() && (IsDigit(field[0]) || field[0] == '-')) {
      // Digits count wherever they stand in the field; anything else is
      // ignored (1.5 gives 15). Built in unsigned 32-bit arithmetic, so a
      // number too long for 32 bits keeps its low bits instead of overflowing.
      const bool negative = field[0] == '-';
      uint32_t value = 0;
      for (size_t i = negative ? 1 : 0; i < field.size(); ++i) {
        if (IsDigit(field[i])) value = value * 10u + static_cast<uint32_t>(field[i] - '0');
      }
      if (negative) value = 0u - value;
      if (numbers < kLineNumbers) out.numbers[numbers] = static_cast<int32_t>(value);
      ++numbers;
    } else {
      // A text field, also when it starts with a space or is empty. It holds
      // at most kParsedChars characters, so it always fits with its zero byte.
      if (texts < kLineTexts) {
        ScriptText& text = out.texts[texts];
        for (size_t i = 0; i < field.size(); ++i) {
          char c = field[i];
          if (texts == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
          text[i] = c;
        }
      }
      ++texts;
    }
    pos = end + 1;
  }
  return out;
}

int LoadScript(world::World& w, ScriptTable& table, const char* file_name) {
  ResetInterpreter(w);
  if (file_name == nullptr) return -1;
  // A folder or a named pipe at the name counts as no script.
  int fd = -1;
  if (!platform::OpenPlainFileForReading(file_name, fd).Ok()) return -1;
  ByteReader in(fd);
  const int kept = LoadFrom(table, in);
  close(fd);
  return kept;
}

int LoadScriptBytes(world::World& w, ScriptTable& table, std::string_view bytes) {
  ResetInterpreter(w);
  ByteReader in(bytes);
  return LoadFrom(table, in);
}

}  // namespace script
