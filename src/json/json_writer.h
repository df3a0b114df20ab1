#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A small JSON writer for krv-sim's dump lines: it appends to the caller's
// string and allocates nothing of its own (the string grows as it must, and
// keeps its capacity from line to line when the caller reuses it).
//
// Commas are the writer's business: a value or a key written after another
// in the same object or array gets one. A writer made with kMembers writes
// into an object that someone else opened and already gave members, so its
// first member gets a comma too: that is how the parts of a dump line are
// joined without knowing one another.
//
//   Writer w(line, Writer::kMembers);
//   w.Key("player").BeginObject().Key("x").Fixed(x).Key("lives").Int(3).EndObject();
//   // appends ,"player":{"x":12.500,"lives":3}

namespace json {

class Writer {
 public:
  enum Start {
    kValue,    // at the start of a value (a whole line, say)
    kMembers,  // inside an object that already has members
  };
  explicit Writer(std::string& out, Start start = kValue);

  Writer& BeginObject();
  Writer& EndObject();
  Writer& BeginArray();
  Writer& EndArray();
  // The name of the next member, escaped as a string; the value follows.
  Writer& Key(std::string_view key);
  // A member name made of a number ("12").
  Writer& Key(int64_t key);

  Writer& Int(int64_t value);
  Writer& Bool(bool value);
  // A number with a fixed count of decimals, exactly as printf's "%.Nf"
  // writes it (so -0.0004 gives "-0.000").
  Writer& Fixed(double value, int decimals = 3);
  // The value in hexadecimal, in a string, padded with zeros to `digits`.
  Writer& Hex(uint64_t value, int digits);
  // A string; quotes, backslashes and control characters are escaped.
  Writer& String(std::string_view value);
  // Raw bytes as a string of as many characters, each byte of 128 and above
  // written as the character of that code (\u0080 to \u00ff), so that any
  // bytes, Shift-JIS text among them, give valid JSON and read back exactly.
  Writer& ByteString(std::string_view bytes);
  // A 32-bit float in the shortest form that reads back to the same bits as
  // a float ("-0" for negative zero); NaN and the infinities, which JSON has
  // no numbers for, as the strings "nan", "inf" and "-inf".
  Writer& Float(float value);

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);

  static constexpr int kMaxDepth = 16;
  std::string& out_;
  // Per open container: whether nothing has been written in it yet. Level 0
  // is the container the writer started in.
  std::array<bool, kMaxDepth + 1> empty_{};
  int depth_ = 0;
  bool after_key_ = false;
};

}  // namespace json
