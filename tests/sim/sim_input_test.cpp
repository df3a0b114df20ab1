/*
 * Feeds script text to ParseSimInput and checks the steps it yields or the message it fails with,
 * then checks the JSON that AppendInputJson makes of an input state. No simulation is run: both
 * functions are called directly on values built in the tests. Each parse gets a new
 * SimInputScript, so no case depends on another.
 */
#include <gtest/gtest.h>

#include "platform/input_headless.h"
#include "sim/sim.h"

namespace {

using platform::headless::Key;

bool Held(const sim::SimHeldKeys& h, Key k) { return h.keyboard[static_cast<int>(k)]; }

TEST(SimInput, ReadsStepsKeysAndJoysticks) {
  // The comment, the blank line, the CR before a newline and the extra spaces must leave no trace:
  // six lines of text give four steps.
  const char* text =
      "# a comment\r\n"
      "\n"
      "0 Z LEFT\r\n"
      "  12   J1.B7 J1.UP P\n"
      "30 J1.LEFT J1.RIGHT ESC\n"
      "31\n";
  sim::SimInputScript script;
  const platform::Status parsed = sim::ParseSimInput(text, script);
  ASSERT_TRUE(parsed.Ok()) << parsed.Why();
  ASSERT_EQ(script.steps.size(), 4u);
  EXPECT_EQ(script.steps[0].frame, 0);
  EXPECT_TRUE(Held(script.steps[0].held, Key::Z));
  EXPECT_TRUE(Held(script.steps[0].held, Key::Left));
  EXPECT_FALSE(Held(script.steps[0].held, Key::Right));

  const sim::SimHeldKeys& twelve = script.steps[1].held;
  EXPECT_EQ(script.steps[1].frame, 12);
  EXPECT_TRUE(Held(twelve, Key::P));
  // B7 is index 7 of the joystick's buttons, with 0x80 for pressed; up is the negative end of the
  // y axis.
  EXPECT_EQ(twelve.joysticks[1].buttons[7], 0x80);
  EXPECT_EQ(twelve.joysticks[1].y, -32768);
  EXPECT_EQ(twelve.joysticks[0], platform::JoystickState{});

  // Both ways at once leave the stick centred.
  EXPECT_EQ(script.steps[2].held.joysticks[1].x, 0);
  EXPECT_TRUE(Held(script.steps[2].held, Key::Escape));
  // A frame number alone is a step with nothing held, not an error.
  EXPECT_EQ(script.steps[3].held, sim::SimHeldKeys{});

  // Only the second joystick is named, so only it is attached.
  EXPECT_FALSE(script.joystick_named[0]);
  EXPECT_TRUE(script.joystick_named[1]);
}

TEST(SimInput, NamesTheLineOfAnError) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Frames must rise strictly, a number may carry no minus sign or trailing letter, and key names
  // are case-sensitive. J0.B8 is refused although B7 parses above. Lines count from 1 in the
  // messages.
  const Case cases[] = {
      {"0 Z\n1 q\n", "line 2: unknown key 'q'"},
      {"4 Z\n4 X\n", "line 2: frame 4 does not come after frame 4"},
      {"-1 Z\n", "line 1: expected a frame number, found '-1'"},
      {"5x Z\n", "line 1: expected a frame number, found '5x'"},
      {"0 J0.B8\n", "line 1: unknown key 'J0.B8'"},
      {"0 J0.FIRE\n", "line 1: unknown key 'J0.FIRE'"},
      {"0 z\n", "line 1: unknown key 'z'"},
  };
  for (const Case& c : cases) {
    sim::SimInputScript script;
    const platform::Status parsed = sim::ParseSimInput(c.text, script);
    EXPECT_FALSE(parsed.Ok()) << c.text;
    EXPECT_EQ(parsed.Why(), c.error) << c.text;
  }
}

TEST(SimInput, DumpMemberListsBothRows) {
  platform::InputState input;
  input.rows[0] = {.x = -1, .y = 0, .held = {1, 0, 0, 0, 0}, .previous = {1, 0, 0, 0, 0}};
  input.rows[1] = {.x = 0, .y = 1, .held = {0, 1, 0, 0, 0}, .previous = {0, 0, 0, 0, 0}};
  std::string out = "{\"frame\":3";
  // The appended text starts with a comma and leaves the object open, so `out` must already hold
  // an opened object with a member in it.
  sim::AppendInputJson(input, out);
  EXPECT_EQ(out,
            "{\"frame\":3,\"input\":["
            "{\"x\":-1,\"y\":0,\"held\":[1,0,0,0,0],\"prev\":[1,0,0,0,0]},"
            "{\"x\":0,\"y\":1,\"held\":[0,1,0,0,0],\"prev\":[0,0,0,0,0]}]");
}

}  // namespace
