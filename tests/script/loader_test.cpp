// The stage script loader: what each line gives, comments, the table's
// limits, long and damaged lines, and files that cannot be read.
#include "script/loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

using script::kScriptLines;
using script::LoadScriptBytes;
using script::ScriptLine;
using script::ScriptTable;
using script::TextOf;

struct Expected {
  std::vector<int32_t> numbers;
  std::vector<std::string> texts;
};

void ExpectLine(const ScriptLine& line, const Expected& want, const std::string& context) {
  for (int i = 0; i < script::kLineNumbers; ++i) {
    const int32_t n = i < static_cast<int>(want.numbers.size()) ? want.numbers[i] : 0;
    EXPECT_EQ(line.numbers[i], n) << context << ": number " << i;
  }
  for (int i = 0; i < script::kLineTexts; ++i) {
    const std::string t = i < static_cast<int>(want.texts.size()) ? want.texts[i] : "";
    EXPECT_EQ(std::string(TextOf(line.texts[i])), t) << context << ": text " << i;
  }
}

class Loader : public testing::Test {
 protected:
  int Load(const std::string& bytes) { return LoadScriptBytes(*w_, *table_, bytes); }
  std::unique_ptr<world::World> w_ = std::make_unique<world::World>();
  std::unique_ptr<ScriptTable> table_ = std::make_unique<ScriptTable>();
};

TEST_F(Loader, EachLineGivesItsNumbersAndTexts) {
  const std::string forty_digits(40, '9');
  struct Case {
    std::string line;
    int kept;
    Expected want;
  } cases[] = {
      {"60:TOHU_1:320:-32:0:2", 1, {{60, 320, -32, 0, 2}, {"TOHU_1"}}},
      {"TOHU_1:60:320:-32:0:2", 1, {{60, 320, -32, 0, 2}, {"TOHU_1"}}},  // kinds are collected apart
      {"tohu_1:60", 1, {{60}, {"TOHU_1"}}},
      {" 60:TOHU_1", 1, {{}, {" 60", "TOHU_1"}}},
      {"TOHU_1: 60", 1, {{}, {"TOHU_1", " 60"}}},
      {"TOHU_1:60 # note", 0, {}},
      {"#", 0, {}},
      {"120", 1, {{120}, {}}},
      {"A::B", 1, {{}, {"A", "", "B"}}},
      {":A", 1, {{}, {"", "A"}}},  // an empty first field is an empty keyword
      {"A:", 1, {{}, {"A"}}},      // no field after a last colon
      {"\\RND:3", 1, {{3}, {"\\RND"}}},
      {"1.5:3x2:-:-7-1:--4", 1, {{15, 32, 0, -71, -4}, {}}},
      {"1:2:3:4:5:6:7:8", 1, {{1, 2, 3, 4, 5, 6}, {}}},
      {"a:b:c:d:1", 1, {{1}, {"A", "b", "c"}}},
      {"play_music:Stage1.OGG", 1, {{}, {"PLAY_MUSIC", "Stage1.OGG"}}},
      {"\xe9\x61:\x82\xa0", 1, {{}, {"\xe9" "A", "\x82\xa0"}}},  // only a to z change case
      // 40 nines keep the low 32 bits of their value, as 32-bit arithmetic does.
      {forty_digits + ":-" + forty_digits, 1, {{-1, 1}, {}}},
      {"2147483648:4294967297", 1, {{INT32_MIN, 1}, {}}},
      // Tabs and carriage returns inside a line vanish; spaces stay.
      {"6\t0:TO\rHU_1 :x", 1, {{60}, {"TOHU_1 ", "x"}}},
  };
  for (const Case& c : cases) {
    *table_ = ScriptTable{};
    EXPECT_EQ(Load(c.line + "\n"), c.kept) << c.line;
    if (c.kept == 1) {
      ExpectLine(table_->lines[0], c.want, c.line);
    } else {
      EXPECT_EQ(TextOf(table_->lines[0].texts[0]), "");
    }
  }
}

TEST_F(Loader, LineEndsBlankLinesAndControlCharactersBetweenLines) {
  const std::string endings[] = {
      "10:A\n20:B\n",       "10:A\n20:B",          "10:A\n20:B\n\n\n",     "10:A\r\n20:B\r\n",
      "\n\n10:A\n\n\n20:B", "\t\x01 10:A\n20:B\x1f", "10:A\r\r\n\t\n20:B\r",
  };
  for (const std::string& bytes : endings) {
    *table_ = ScriptTable{};
    ASSERT_EQ(Load(bytes), 2) << testing::PrintToString(bytes);
    // A space after control characters starts the line; the control characters do not.
    const bool leading_space = bytes[0] == '\t';
    ExpectLine(table_->lines[0], leading_space ? Expected{{}, {" 10", "A"}} : Expected{{10}, {"A"}},
               testing::PrintToString(bytes));
    ExpectLine(table_->lines[1], {{20}, {"B"}}, testing::PrintToString(bytes));
  }
  EXPECT_EQ(Load(""), 0);
  EXPECT_EQ(Load("\n\r\n\t\x05"), 0);
}

TEST_F(Loader, LongLinesAreReadIn128CharacterPiecesAndParsedTo127) {
  // 300 characters: pieces of 128, 128 and 44. Each piece is a line of its
  // own, and only its first 127 characters are parsed.
  std::string text = "T";
  while (text.size() < 300) text += static_cast<char>('a' + text.size() % 26);
  ASSERT_EQ(Load(text + "\n5:N\n"), 4);
  EXPECT_EQ(TextOf(table_->lines[0].texts[0]).size(), 127u);
  EXPECT_EQ(std::string(TextOf(table_->lines[0].texts[0])), [&] {
    std::string s = text.substr(0, 127);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }());
  EXPECT_EQ(TextOf(table_->lines[1].texts[0]).size(), 127u);
  EXPECT_EQ(TextOf(table_->lines[2].texts[0]).size(), 44u);
  ExpectLine(table_->lines[3], {{5}, {"N"}}, "after the long line");

  // The 128th character of a piece is read but not parsed: a number there is lost.
  const std::string digit_at_128 = std::string(126, 'x') + ":7\n";
  ASSERT_EQ(Load(digit_at_128), 1);
  ExpectLine(table_->lines[0], {{}, {std::string(126, 'X'), ""}}, "digit at 128");
  const std::string digit_at_127 = std::string(125, 'x') + ":7\n";
  ASSERT_EQ(Load(digit_at_127), 1);
  ExpectLine(table_->lines[0], {{7}, {std::string(125, 'X')}}, "digit at 127");

  // 100,000 characters without a line end fill the table and nothing more.
  std::string huge;
  for (int i = 0; i < 100000; ++i) huge += static_cast<char>('0' + i % 10);
  ASSERT_EQ(Load(huge), kScriptLines);
  ScriptLine first = script::ParseScriptLine(huge.substr(0, 127));
  EXPECT_EQ(table_->lines[0], first);
}

TEST_F(Loader, CommentsDropWholeLinesAndBlocksDoNotNest) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int32_t> kept;  // numbers[0] of the kept lines, in order
  } cases[] = {
      {"a # anywhere drops its line", "1:A\n2:A # two\n#3\n4:A#\n5:A\n", {1, 5}},
      {"a block", "1:A\n#/*\n2:A\n3:A\n#*/\n4:A\n", {1, 4}},
      {"the marker lines are dropped too", "1:A\n2:A #/*\n3:A\n4:A #*/ x\n5:A\n", {1, 5}},
      {"the first end closes any number of starts", "#/*\n1:A\n#/*\n2:A\n#*/\n3:A\n#*/\n4:A\n", {3, 4}},
      {"both markers on one line leave the block closed", "1:A\n#/* #*/\n2:A\n", {1, 2}},
      {"an end before a start on one line still leaves it closed", "#/*\n1:A\n#*/ #/*\n2:A\n", {2}},
      {"an unclosed block swallows the rest", "1:A\n#/*\n2:A\n3:A\n", {1}},
      {"an end outside a block is just a comment", "#*/\n1:A\n", {1}},
      {"the markers are whole: # / * apart is a plain comment", "# /*\n1:A\n", {1}},
  };
  for (const Case& c : cases) {
    const int kept = Load(c.bytes);
    ASSERT_EQ(kept, static_cast<int>(c.kept.size())) << c.name;
    for (int i = 0; i < kept; ++i) EXPECT_EQ(table_->lines[i].numbers[0], c.kept[i]) << c.name << " line " << i;
  }
}

std::string NumberedLines(int count, const char* keyword) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::to_string(i + 1) + ":" + keyword + ":" + std::to_string(1000 + i) + "\n";
  return s;
}

TEST_F(Loader, KeepsAtMost512LinesAndAShorterScriptLeavesOldNumbers) {
  // Comments do not count toward the 512.
  std::string six_hundred;
  for (int i = 0; i < 600; ++i) six_hundred += "# comment\n" + std::to_string(i + 1) + ":A\n";
  ASSERT_EQ(Load(six_hundred), kScriptLines);
  EXPECT_EQ(table_->lines[0].numbers[0], 1);
  EXPECT_EQ(table_->lines[511].numbers[0], 512);

  *table_ = ScriptTable{};
  ASSERT_EQ(Load(NumberedLines(300, "OLD")), 300);
  ASSERT_EQ(Load(NumberedLines(200, "NEW")), 200);
  EXPECT_EQ(TextOf(table_->lines[199].texts[0]), "NEW");
  for (int i = 200; i < kScriptLines; ++i) {
    ASSERT_EQ(TextOf(table_->lines[i].texts[0]), "") << "slot " << i;
  }
  // Slots 200 to 299 still hold the numbers of the old script; past it, 0.
  EXPECT_EQ(table_->lines[200].numbers[0], 201);
  EXPECT_EQ(table_->lines[200].numbers[1], 1200);
  EXPECT_EQ(table_->lines[299].numbers[0], 300);
  EXPECT_EQ(table_->lines[300].numbers[0], 0);

  // Ten thousand lines load the first 512.
  ASSERT_EQ(Load(NumberedLines(10000, "MANY")), kScriptLines);
  EXPECT_EQ(table_->lines[511].numbers[1], 1511);
}

TEST_F(Loader, ReadsNoFurtherThanTheByteBound) {
  // A file that is nothing but line ends for 16 MiB ends there: the line just
  // inside the bound is read, the line just past it is not.
  const size_t bound = static_cast<size_t>(script::kMaxScriptBytes);
  EXPECT_EQ(Load(std::string(bound - 4, '\n') + "5:A\n"), 1);
  EXPECT_EQ(Load(std::string(bound - 3, '\n') + "5:A\n"), 1);  // its line end lies past the bound
  EXPECT_EQ(TextOf(table_->lines[0].texts[0]), "A");
  EXPECT_EQ(Load(std::string(bound, '\n') + "5:A\n"), 0);
}

TEST_F(Loader, LoadResetsTheInterpreterEvenWhenTheFileCannotBeOpened) {
  krv_test::InTempDir here;
  krv_test::WriteFile("stage1.txt", "60:TOHU_1:320:-32\n30:TOHU_2\n");
  ASSERT_EQ(mkdir("folder.txt", 0700), 0);
  ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);  // nobody writes to it: opening it must not wait

  w_->script = {.cursor = 7, .line_wait = 8, .counter = 9};
  ASSERT_EQ(script::LoadScript(*w_, *table_, "stage1.txt"), 2);
  EXPECT_EQ(w_->script, world::ScriptState{});
  EXPECT_EQ(table_->lines[0].numbers[1], 320);
  const ScriptTable loaded = *table_;

  // The file and its bytes in memory give the same table.
  ScriptTable from_bytes;
  world::World other;
  LoadScriptBytes(other, from_bytes, "60:TOHU_1:320:-32\n30:TOHU_2\n");
  EXPECT_EQ(from_bytes, loaded);

  for (const char* name : {"missing.txt", "folder.txt", "pipe.txt", "", static_cast<const char*>(nullptr)}) {
    w_->script = {.cursor = 7, .line_wait = 8, .counter = 9};
    EXPECT_EQ(script::LoadScript(*w_, *table_, name), -1) << (name ? name : "(null)");
    EXPECT_EQ(w_->script, world::ScriptState{});
    EXPECT_EQ(*table_, loaded) << "the last script stays in place";
  }
}

TEST(FindText, SearchesFromTheStartIndexForTheWholeNeedle) {
  struct Case {
    std::string_view text, needle;
    int start, found;
  } cases[] = {
      {"aab", "ab", 0, 1},       // a first character that also stands just before the match
      {"TOHU_1", "TOHU_1", 0, 0},
      {"XTOHU_1Y", "TOHU_1", 0, 1},
      {"abcabc", "bc", 2, 4},
      {"abcabc", "bc", 4, 4},
      {"abc", "c", 2, 2},
      {"abc", "c", 3, -1},       // start at the end
      {"abc", "a", 9, -1},       // start past the end
      {"abc", "", 0, -1},        // empty needle
      {"", "a", 0, -1},
      {"abc", "abcd", 0, -1},
      {"abc", "ABC", 0, -1},     // case-sensitive
      {"abc", "a", -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(script::FindText(c.text, c.needle, c.start), c.found)
        << "'" << c.text << "' '" << c.needle << "' from " << c.start;
  }
}

}  // namespace
