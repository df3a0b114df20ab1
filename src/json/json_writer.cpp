/*
 * Appends JSON text to a string the caller owns, adding commas and colons itself. Every value
 * passes through BeforeValue, which reads two pieces of state: whether a key was just written, and
 * whether the current container is still empty. Opening a container goes one level deeper and
 * marks it empty; closing goes back up. The caller keeps the grammar: a value after each key, and
 * an end to match each beginning.
 */
#include "json/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace json {

Writer::Writer(std::string& out, Start start) : out_(out) { empty_[0] = start == kValue; }

void Writer::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!empty_[depth_]) out_ += ',';
  empty_[depth_] = false;
}

void Writer::Open(char bracket) {
  // Must come before the level changes: the comma and the cleared flag belong to the parent, so
  // Close has nothing to restore. In [[1],2] the inner array clears level 1's flag, and the 2 then
  // gets its comma.
  BeforeValue();
  out_ += bracket;
  // Deeper than any dump goes: the nesting is still written, commas are
  // then judged at the deepest level kept.
  if (depth_ < kMaxDepth) ++depth_;
  empty_[depth_] = true;
}

void Writer::Close(char bracket) {
  out_ += bracket;
  if (depth_ > 0) --depth_;
}

Writer& Writer::BeginObject() {
  Open('{');
  return *this;
}

Writer& Writer::EndObject() {
  Close('}');
  return *this;
}

Writer& Writer::BeginArray() {
  Open('[');
  return *this;
}

Writer& Writer::EndArray() {
  Close(']');
  return *this;
}

Writer& Writer::Key(std::string_view key) {
  // The dump's names are short and plain: comma, quotes, name and colon go
  // in with one append.
  char buf[64];
  // The 4 counts a possible comma, two quotes and the colon, so names of up to 60 bytes take the
  // fast path.
  const bool plain = key.size() + 4 <= sizeof buf &&
                     std::all_of(key.begin(), key.end(), [](char ch) {
                       const auto c = static_cast<unsigned char>(ch);
                       return c >= 0x20 && c != '"' && c != '\\';
                     });
  if (!plain) {
    // String writes any comma through BeforeValue; the fast path below repeats that logic by hand,
    // so a change to one must be made in both.
    String(key);
    out_ += ':';
  } else {
    size_t n = 0;
    if (after_key_) {
      after_key_ = false;
    } else {
      if (!empty_[depth_]) buf[n++] = ',';
      empty_[depth_] = false;
    }
    buf[n++] = '"';
    std::memcpy(buf + n, key.data(), key.size());
    n += key.size();
    buf[n++] = '"';
    buf[n++] = ':';
    out_.append(buf, n);
  }
  after_key_ = true;
  return *this;
}

Writer& Writer::Key(int64_t key) {
  BeforeValue();
  out_ += '"';
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, key);
  out_.append(buf, r.ptr);
  out_ += "\":";
  after_key_ = true;
  return *this;
}

Writer& Writer::Int(int64_t value) {
  BeforeValue();
  // The longest int64_t, -9223372036854775808, is 20 characters, so the conversion cannot run out
  // of room and its error is not checked.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, r.ptr);
  return *this;
}

Writer& Writer::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

Writer& Writer::Fixed(double value, int decimals) {
  BeforeValue();
  // Exact decimal conversion, the same digits as printf's; large values take
  // more room than the buffer, and printf then writes them.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec == std::errc{}) {
    out_.append(buf, r.ptr);
  } else {
    char big[400];
    const int n = std::snprintf(big, sizeof big, "%.*f", decimals, value);
    // snprintf returns the length it needed, which can exceed the buffer; the cap keeps the append
    // to the 399 characters really written.
    if (n > 0) out_.append(big, static_cast<size_t>(n) < sizeof big ? static_cast<size_t>(n) : sizeof big - 1);
  }
  return *this;
}

Writer& Writer::Hex(uint64_t value, int digits) {
  BeforeValue();
  char buf[17];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
  const int length = static_cast<int>(r.ptr - buf);
  out_ += '"';
  // A value longer than `digits` is written whole: 0x1f with 4 digits gives "001f", with 1 digit
  // "1f".
  if (digits > length) out_.append(static_cast<size_t>(digits - length), '0');
  out_.append(buf, r.ptr);
  out_ += '"';
  return *this;
}

Writer& Writer::String(std::string_view value) {
  BeforeValue();
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  // Runs of plain characters go in with one append each.
  size_t run = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    // Unsigned, or a byte of 0x80 and above could turn negative and pass for a control character;
    // such bytes go out unchanged.
    const auto c = static_cast<unsigned char>(value[i]);
    if (c != '"' && c != '\\' && c >= 0x20) continue;
    out_.append(value.data() + run, i - run);
    run = i + 1;
    if (c < 0x20) {
      const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      out_.append(escaped, sizeof escaped);
    } else {
      const char escaped[2] = {'\\', static_cast<char>(c)};
      out_.append(escaped, sizeof escaped);
    }
  }
  out_.append(value.data() + run, value.size() - run);
  out_ += '"';
  return *this;
}

Writer& Writer::ByteString(std::string_view bytes) {
  BeforeValue();
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x80) {
      const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      out_.append(escaped, sizeof escaped);
    } else if (c == '"' || c == '\\') {
      const char escaped[2] = {'\\', static_cast<char>(c)};
      out_.append(escaped, sizeof escaped);
    } else {
      out_ += static_cast<char>(c);
    }
  }
  out_ += '"';
  return *this;
}

Writer& Writer::Float(float value) {
  // String calls BeforeValue itself, so these return before the call below; a second one would add
  // a stray comma.
  if (std::isnan(value)) return String("nan");
  if (std::isinf(value)) return String(value > 0 ? "inf" : "-inf");
  BeforeValue();
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);  // shortest round trip
  out_.append(buf, r.ptr);
  return *this;
}

}  // namespace json
