// The dump lines' JSON writer: commas at every level, the joining of parts
// that each add members, numbers exactly as printf writes them, escapes.
#include "json/json_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace json {
namespace {

// Runs the JSON writer over small inputs and compares the text it appends to a string with the
// exact text expected. A writer keeps its place in the line as calls are chained, so each case is
// one run of calls in the order the JSON reads. The string belongs to the caller and outlives the
// writer, which lets several writers add to one line in turn. Decimal output is checked against
// snprintf, and float output by parsing it back.
TEST(JsonWriter, PutsCommasBetweenValuesAtEveryLevel) {
  struct Case {
    const char* name;
    Writer::Start start;
    std::function<void(Writer&)> write;
    const char* expected;
  };
  const Case cases[] = {
      {"empty object and array", Writer::kValue,
       [](Writer& j) { j.BeginObject().Key("a").BeginArray().EndArray().Key("b").BeginObject().EndObject().EndObject(); },
       R"({"a":[],"b":{}})"},
      {"nested arrays of objects", Writer::kValue,
       [](Writer& j) {
         j.BeginArray();
         // For i = 0 both numbers are 0, since an integer has no minus zero; for i = 1 they are 1
         // and -1.
         for (int i = 0; i < 2; ++i) j.BeginObject().Key("i").Int(i).Key("v").BeginArray().Int(i).Int(-i).EndArray().EndObject();
         j.EndArray();
       },
       R"([{"i":0,"v":[0,0]},{"i":1,"v":[1,-1]}])"},
      {"members of an object opened elsewhere", Writer::kMembers,
       [](Writer& j) { j.Key("x").Int(1).Key("o").BeginObject().Key("y").Bool(true).EndObject(); },
       R"(,"x":1,"o":{"y":true})"},
      {"number keys and a bool", Writer::kValue,
       [](Writer& j) { j.BeginObject().Key(int64_t{7}).Int(2).Key(int64_t{-12}).Bool(false).EndObject(); },
       R"({"7":2,"-12":false})"},
      {"extreme integers", Writer::kValue,
       [](Writer& j) {
         j.BeginArray().Int(std::numeric_limits<int64_t>::min()).Int(std::numeric_limits<int64_t>::max()).EndArray();
       },
       "[-9223372036854775808,9223372036854775807]"},
      {"hex padded to its width, and wider than it", Writer::kValue,
       [](Writer& j) { j.BeginArray().Hex(0x1f, 16).Hex(0, 4).Hex(0xfedcba9876543210u, 4).EndArray(); },
       R"(["000000000000001f","0000","fedcba9876543210"])"},
  };
  for (const Case& c : cases) {
    // The text already there must survive, and a kValue writer must put no comma after it.
    std::string out = "<";
    Writer j(out, c.start);
    c.write(j);
    EXPECT_EQ(out, std::string("<") + c.expected) << c.name;
  }
}

TEST(JsonWriter, TwoPartsJoinIntoOneLine) {
  std::string line;
  // This writer is gone at the end of the statement with its object still open, leaving {"frame":3
  // for the next parts.
  Writer(line).BeginObject().Key("frame").Int(3);
  Writer(line, Writer::kMembers).Key("a").BeginArray().EndArray();
  Writer(line, Writer::kMembers).Key("b").Int(1);
  // No part closes the object, so the brace is added by hand.
  line += '}';
  EXPECT_EQ(line, R"({"frame":3,"a":[],"b":1})");
}

TEST(JsonWriter, FixedWritesWhatPrintfWrites) {
  // Many of these sit at or near a rounding edge: -0.0004 to three decimals is -0.000, sign kept.
  const double values[] = {
      0.0, -0.0, 1.0, -1.0, 0.0005, 0.0015, 0.0025, -0.0004, -0.0005, 2.5e-4, 0.1f, 1.0f / 3.0f, -2.675,
      123456.789f, 320.125f, 1e-10, 3.4028234663852886e38, -3.4028234663852886e38, 1e300, -1e300,
      std::numeric_limits<double>::denorm_min(), std::nan(""), INFINITY, -INFINITY,
  };
  for (const double v : values) {
    for (const int decimals : {0, 1, 3, 6}) {
      // 1e300 needs 301 digits before the point, so a short buffer would cut the expected text.
      char expected[512];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
      std::string out;
      Writer(out).Fixed(v, decimals);
      EXPECT_EQ(out, expected) << "value " << v << ", " << decimals << " decimals";
    }
  }
}

TEST(JsonWriter, StringsEscapeQuotesBackslashesAndControls) {
  std::string out;
  // The explicit length 7 keeps the zero byte and the z after it.
  Writer(out).BeginArray().String("open:a \"b\"\\c.ogg").String(std::string("\n\t\x01\x1f\x7f\0z", 7)).String("é").EndArray();
  EXPECT_EQ(out, "[\"open:a \\\"b\\\"\\\\c.ogg\",\"\\u000a\\u0009\\u0001\\u001f\x7f\\u0000z\",\"é\"]");
}

TEST(JsonWriter, ByteStringsKeepEveryByteAsOneCharacter) {
  std::string out;
  // Bytes from 0x80 up become the escape of the same number, where String leaves the bytes of é as
  // they are.
  Writer(out).BeginArray().ByteString(std::string("A\"\\\x82\xa0\xff\x01\0z", 9)).ByteString("").EndArray();
  EXPECT_EQ(out, "[\"A\\\"\\\\\\u0082\\u00a0\\u00ff\\u0001\\u0000z\",\"\"]");
}

TEST(JsonWriter, FloatsReadBackToTheSameBits) {
  const float values[] = {0.0f, 1.0f, -1.5f, 0.1f, 1.0f / 3.0f, 3.141592f, 664.0f, -0.04f, 1e-30f, 3.4028235e38f,
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 0.3f - 0.2f};
  for (const float v : values) {
    std::string out;
    Writer(out).Float(v);
    EXPECT_EQ(std::bit_cast<uint32_t>(std::strtof(out.c_str(), nullptr)), std::bit_cast<uint32_t>(v)) << out;
    // Nine significant digits identify any float: sign, point and an exponent like e-38 make 15
    // characters.
    EXPECT_LE(out.size(), 15u) << out;
  }
  std::string out;
  // JSON has no number for these, so Float quotes them, while Fixed writes them bare as printf
  // does.
  Writer(out).BeginArray().Float(-0.0f).Float(std::nanf("")).Float(INFINITY).Float(-INFINITY).Float(0.5f).EndArray();
  EXPECT_EQ(out, R"([-0,"nan","inf","-inf",0.5])");
}

}  // namespace
}  // namespace json
