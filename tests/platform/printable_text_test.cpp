// Text from outside reaches standard error with its control characters
// escaped, and everything printable, UTF-8 included, as it was.
#include "platform/printable_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableText, EscapesControlsAndBrokenUtf8AndKeepsTheRest) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"replays/2027-01-03 a.krvr", "replays/2027-01-03 a.krvr"},
      {"two\nlines\r\tand a tab", "two\\nlines\\r\\tand a tab"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\\\slash"},
      // UTF-8 text stays: Japanese, an e with an accent, a four-byte emoji.
      {"Unpackに失敗しますた。 caf\xc3\xa9 \xf0\x9f\x98\x80", "Unpackに失敗しますた。 caf\xc3\xa9 \xf0\x9f\x98\x80"},
      // The C1 controls in UTF-8 (U+009B is a CSI to some terminals), and U+00A0 just past them.
      {"\xc2\x9b" "2J \xc2\x85 \xc2\xa0", "\\xc2\\x9b2J \\xc2\\x85 \xc2\xa0"},
      // Bytes that are no well-formed UTF-8: a lone 8-bit CSI, a cut sequence, overlong forms,
      // a surrogate, past U+10FFFF.
      {"\x9b" "2J", "\\x9b2J"},
      {"\xe3\x81", "\\xe3\\x81"},
      {"\xc0\x8a \xe0\x80\x8a", "\\xc0\\x8a \\xe0\\x80\\x8a"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PrintableText(c.in), c.out) << c.out;
}

}  // namespace
