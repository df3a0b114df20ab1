// Two roles on one key are named on standard error at start-up, by the
// settings' names of the roles.
#include "shell/key_clashes.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace shell {
namespace {

TEST(KeyClashes, EachPairOfRolesOnOneKeyIsNamed) {
  struct Case {
    std::vector<std::pair<int, const char*>> keys;
    std::vector<std::string> lines;
  } cases[] = {
      {{}, {}},
      {{{6, "Z"}}, {"key_fire and key_throw share the key Z"}},
      // Names are matched as the keyboard knows them, whatever their case.
      {{{4, "return"}, {8, "Return"}}, {"key_fire and key_pause share the key Return"}},
      {{{0, "Space"}, {5, "space"}, {7, "SPACE"}},
       {"key_left and key_slow share the key Space", "key_left and key_extra share the key Space",
        "key_slow and key_extra share the key Space"}},
  };
  for (const Case& c : cases) {
    platform::ResetKeyboardKeys();
    for (const auto& [role, key] : c.keys) ASSERT_TRUE(platform::SetKeyboardKey(role, key));
    EXPECT_EQ(KeyClashLines(), c.lines);
  }
  platform::ResetKeyboardKeys();
}

}  // namespace
}  // namespace shell
