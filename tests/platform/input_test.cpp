// The input rows: keyboard and joystick precedence, the axis threshold,
// pressed versus held, failed reads, the joystick button table and the
// start-up-only device list, all on the headless machine.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/input_headless.h"

namespace platform {

// Readable rows in failure messages.
void PrintTo(const InputRow& r, std::ostream* os) {
  *os << "{x " << r.x << " y " << r.y << " held";
  // The loop variable is an int because a stream prints a uint8_t as a character: a held value of
  // 1 would come out as an unreadable control code.
  for (int v : r.held) *os << ' ' << v;
  *os << " prev";
  for (int v : r.previous) *os << ' ' << v;
  *os << '}';
}

namespace {

using headless::Key;

// The list holds the numbers of the buttons that are down, each an index into the record's button
// array. Down is the top bit, 0x80; buttons not listed stay 0.
JoystickState Stick(int32_t x, int32_t y, std::vector<int> buttons = {}) {
  JoystickState s{.x = x, .y = y, .buttons = {}};
  for (int b : buttons) s.buttons[b] = 0x80;
  return s;
}

// One poll: the keys held, the records of joystick slots 0 and 1, and whether
// the read fails.
struct Frame {
  // The complete set for this poll, not a change from the one before: a key that stays down must
  // be listed in each frame.
  std::vector<Key> keys{};
  // Left empty, the slot gets a default record, centred with no button down. Whether a pad is
  // attached is decided by the case, not here.
  std::optional<JoystickState> stick0{};
  std::optional<JoystickState> stick1{};
  bool fail = false;
};

// The expected rows are compared once, after the last frame, so their previous buttons are those
// of the last frame but one.
struct Case {
  std::string name;
  std::vector<int> attached;                   // slots with a pad at start-up
  std::vector<std::pair<int, int>> joy_table;  // SetJoyButton calls after start-up
  std::vector<Frame> frames;
  InputRow row0;
  InputRow row1;
};

// The five button entries stand for keys Z, X, C, V and P in that order, as the cases below show:
// Z with P gives {1, 0, 0, 0, 1}.
InputRow Row(int x, int y, std::array<uint8_t, 5> held = {}, std::array<uint8_t, 5> prev = {}) {
  return InputRow{.x = x, .y = y, .held = held, .previous = prev};
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // Back to the state each test starts from; case tables call it between
  // their cases.
  virtual void Reset() {
    // The backend is chosen before the headless calls. Keys, attached pads and their records live
    // outside the fixture, so each has to be cleared here or it would carry over into the next
    // test or case.
    UseBackend(Backend::Headless);
    headless::ReleaseAllKeys();
    for (int slot = 0; slot < kJoystickSlots; ++slot) {
      headless::AttachJoystick(slot, false);
      headless::SetJoystick(slot, {});
    }
  }
  // Runs even when a failed ASSERT leaves a test early. After a test that has shut input down
  // itself, this is a second call in a row.
  void TearDown() override { ShutdownInput(); }
};

TEST_F(InputTest, RowsFollowTheMergingRules) {
  const std::vector<Case> cases = {
      {"keyboard alone drives row 0, row 1 stays zero", {}, {},
       {{.keys = {Key::Left, Key::Up, Key::Z, Key::P}}},
       Row(-1, -1, {1, 0, 0, 0, 1}), Row(0, 0)},
      {"right beats left and down beats up on the keyboard", {}, {},
       {{.keys = {Key::Left, Key::Right, Key::Up, Key::Down}}}, Row(1, 1), Row(0, 0)},
      {"right key beats a stick pushed fully left", {0}, {},
       {{.keys = {Key::Right}, .stick0 = Stick(-32768, 0)}}, Row(1, 0), Row(0, 0)},
      {"stick up beats nothing, keyboard down beats stick up", {0}, {},
       {{.keys = {Key::Down}, .stick0 = Stick(0, -32768)}}, Row(0, 1), Row(0, 0)},
      {"exactly 6000 is no direction", {0}, {},
       {{.stick0 = Stick(6000, -6000)}}, Row(0, 0), Row(0, 0)},
      {"one unit past the threshold is a direction", {0}, {},
       {{.stick0 = Stick(6001, -6001)}}, Row(1, -1), Row(0, 0)},
      {"negative side of the threshold", {0}, {},
       {{.stick0 = Stick(-6001, 6001)}}, Row(-1, 1), Row(0, 0)},
      {"joystick and key both give buttons", {0}, {},
       {{.keys = {Key::C}, .stick0 = Stick(0, 0, {0, 4})}}, Row(0, 0, {1, 0, 1, 0, 1}), Row(0, 0)},
      {"a button held across two polls was pressed only at the first", {}, {},
       {{.keys = {Key::Z}}, {.keys = {Key::Z}}}, Row(0, 0, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}), Row(0, 0)},
      {"a failed read releases everything for that poll", {0}, {},
       {{.keys = {Key::Z, Key::Left}, .stick0 = Stick(0, 0, {1})},
        {.keys = {Key::Z, Key::Left}, .stick0 = Stick(0, 0, {1}), .fail = true}},
       Row(0, 0, {}, {1, 1, 0, 0, 0}), Row(0, 0)},
      {"after a failed read the next read is a fresh press", {}, {},
       {{.keys = {Key::X}}, {.keys = {Key::X}, .fail = true}, {.keys = {Key::X}}},
       Row(0, 0, {0, 1, 0, 0, 0}), Row(0, 0)},
      {"the keyboard never acts on row 1", {0, 1}, {},
       {{.keys = {Key::Right, Key::Down, Key::V}, .stick0 = Stick(0, 0), .stick1 = Stick(0, 0)}},
       Row(1, 1, {0, 0, 0, 1, 0}), Row(0, 0)},
      {"row 1 follows the second joystick alone", {0, 1}, {},
       {{.stick0 = Stick(0, 0), .stick1 = Stick(-20000, 20000, {2, 3})}},
       Row(0, 0), Row(-1, 1, {0, 0, 1, 1, 0})},
      {"a pad in slot 1 only: row 0 is the keyboard, row 1 the pad", {1}, {},
       {{.keys = {Key::Left}, .stick1 = Stick(32768, 0, {0})}},
       Row(-1, 0), Row(1, 0, {1, 0, 0, 0, 0})},
      {"the button table maps joystick buttons", {0}, {{0, 7}, {1, 0}},
       {{.stick0 = Stick(0, 0, {7})}}, Row(0, 0, {1, 0, 0, 0, 0}), Row(0, 0)},
      {"a damaged entry of 9 leaves only the key", {0}, {{0, 9}},
       {{.stick0 = Stick(0, 0, {0, 1, 2, 3, 4, 5, 6, 7})}, {.keys = {Key::Z}, .stick0 = Stick(0, 0)}},
       Row(0, 0, {1, 0, 0, 0, 0}, {0, 1, 1, 1, 1}), Row(0, 0)},
      {"a byte without the top bit is not down", {0}, {},
       {{.stick0 = JoystickState{.x = 0, .y = 0, .buttons = {0x7f, 0, 0, 0, 0, 0, 0, 0}}}},
       Row(0, 0), Row(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (int slot : c.attached) headless::AttachJoystick(slot, true);
    ASSERT_TRUE(InitInput().Ok());
    for (auto [button, number] : c.joy_table) SetJoyButton(button, number);
    for (const Frame& f : c.frames) {
      headless::ReleaseAllKeys();
      for (Key k : f.keys) headless::SetKey(k, true);
      headless::SetJoystick(0, f.stick0.value_or(JoystickState{}));
      headless::SetJoystick(1, f.stick1.value_or(JoystickState{}));
      if (f.fail) headless::FailNextRead();
      PollInput();
    }
    EXPECT_EQ(GetInputState().rows[0], c.row0);
    EXPECT_EQ(GetInputState().rows[1], c.row1);
    ShutdownInput();
  }
}

TEST_F(InputTest, QueriesReadTheRows) {
  headless::AttachJoystick(1, true);
  ASSERT_TRUE(InitInput().Ok());
  headless::SetKey(Key::Left, true);
  headless::SetKey(Key::Down, true);
  headless::SetKey(Key::X, true);
  headless::SetJoystick(1, Stick(30000, -30000, {4}));
  PollInput();
  EXPECT_TRUE(IsLeft(GetInputState()));
  EXPECT_FALSE(IsRight(GetInputState()));
  EXPECT_TRUE(IsDown(GetInputState()));
  EXPECT_FALSE(IsUp(GetInputState()));
  EXPECT_TRUE(IsRight(GetInputState(), 1));
  EXPECT_TRUE(IsUp(GetInputState(), 1));
  EXPECT_TRUE(IsPressed(GetInputState(), 1));
  EXPECT_TRUE(IsHeld(GetInputState(), 1, 0));
  EXPECT_FALSE(IsHeld(GetInputState(), 1, 1));
  EXPECT_TRUE(IsPressed(GetInputState(), 4, 1));
  PollInput();
  EXPECT_TRUE(IsHeld(GetInputState(), 1));
  EXPECT_FALSE(IsPressed(GetInputState(), 1));
  EXPECT_FALSE(IsPressed(GetInputState(), 4, 1));
  // Buttons above 4 and rows other than 0 and 1 answer false.
  for (int button : {5, 8, -1}) {
    EXPECT_FALSE(IsHeld(GetInputState(), button));
    EXPECT_FALSE(IsPressed(GetInputState(), button));
  }
  EXPECT_FALSE(IsLeft(GetInputState(), 2));
  EXPECT_FALSE(IsHeld(GetInputState(), 1, -1));
}

TEST_F(InputTest, JoystickButtonTable) {
  ASSERT_TRUE(InitInput().Ok());
  for (int j = 0; j < 5; ++j) EXPECT_EQ(GetJoyButton(j), j);
  SetJoyButton(2, 6);
  SetJoyButton(5, 3);  // no such logical button: nothing changes
  EXPECT_EQ(GetJoyButton(2), 6);
  EXPECT_EQ(GetJoyButton(5), 0);
  for (int j : {0, 1, 3, 4}) EXPECT_EQ(GetJoyButton(j), j);
  // Start-up puts the default table back.
  ShutdownInput();
  ASSERT_TRUE(InitInput().Ok());
  EXPECT_EQ(GetJoyButton(2), 2);
}

TEST_F(InputTest, PadsPluggedInLaterAreSeenAndUnpluggedOnesKeepTheirSlot) {
  headless::AttachJoystick(0, true);
  ASSERT_TRUE(InitInput().Ok());
  EXPECT_FALSE(GetJoystickState(1).has_value());

  // Plugged in later: seen at the next poll, and row 1 follows it.
  headless::AttachJoystick(1, true);
  headless::SetJoystick(1, Stick(32768, 0, {0}));
  headless::SetJoystick(0, Stick(-32768, 0, {3}));
  PollInput();
  EXPECT_EQ(GetJoystickState(1), Stick(32768, 0, {0}));
  EXPECT_EQ(GetInputState().rows[1], Row(1, 0, {1, 0, 0, 0, 0}));
  EXPECT_EQ(GetJoystickState(0), Stick(-32768, 0, {3}));
  EXPECT_TRUE(IsLeft(GetInputState()));

  // Unplugged: keeps its slot, reads centred with nothing held.
  headless::AttachJoystick(0, false);
  PollInput();
  EXPECT_EQ(GetJoystickState(0), JoystickState{});
  EXPECT_EQ(GetInputState().rows[0], Row(0, 0, {}, {0, 0, 0, 1, 0}));

  // Plugged back: the same slot reads it again.
  headless::AttachJoystick(0, true);
  PollInput();
  EXPECT_EQ(GetJoystickState(0), Stick(-32768, 0, {3}));
  EXPECT_EQ(GetInputState().rows[0], Row(-1, 0, {0, 0, 0, 1, 0}));

  // The next start-up sees only what is attached then.
  headless::AttachJoystick(0, false);
  ShutdownInput();
  ASSERT_TRUE(InitInput().Ok());
  EXPECT_FALSE(GetJoystickState(0).has_value());
  EXPECT_TRUE(GetJoystickState(1).has_value());
  EXPECT_FALSE(GetJoystickState(16).has_value());
  EXPECT_FALSE(GetJoystickState(-1).has_value());
}

TEST_F(InputTest, StartUpPollsOnce) {
  headless::SetKey(Key::P, true);
  ASSERT_TRUE(InitInput().Ok());
  EXPECT_TRUE(IsPressed(GetInputState(), 4));
  PollInput();
  EXPECT_FALSE(IsPressed(GetInputState(), 4));
  EXPECT_TRUE(IsHeld(GetInputState(), 4));
}

TEST(RealInput, StartsWithoutJoysticks) {
  UseBackend(Backend::Real);
  ASSERT_TRUE(InitInput().Ok());
  PollInput();
  EXPECT_EQ(GetInputState(), InputState{});
  EXPECT_FALSE(GetJoystickState(0).has_value());
  ShutdownInput();
  UseBackend(Backend::Headless);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A take gives the rows read with previous the held of the take before,
// however many reads lie between: a press made between two takes counts at
// the second, once; a press and release between two takes is never seen.
TEST(InputHandOver, OnlyATakeMovesPrevious) {
  InputState down, up;
  down.rows[0].held[0] = 1;
  down.rows[1].x = -1;
  struct Step {
    const InputState* read;
    bool take;
    bool pressed;  // button 0 of row 0 pressed in the rows taken
  };
  const Step steps[] = {
      {&up, true, false},   {&down, false, false}, {&down, false, false},
      {&down, true, true},  {&down, true, false},  {&up, false, false},
      {&down, true, false}, {&up, true, false},
  };
  InputHandOver hand;
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(n++);
    hand.read = *step.read;
    if (!step.take) continue;
    const InputState& taken = TakeRows(hand);
    EXPECT_EQ(IsPressed(taken, 0), step.pressed);
    EXPECT_EQ(taken.rows[0].held, step.read->rows[0].held);
    EXPECT_EQ(taken.rows[1].x, step.read->rows[1].x);
  }
}

// Recorded rows come out of a take exactly as they were stored, previous
// included, however often they are taken.
TEST(InputHandOver, AHandOverOfRowsGivesThemWhole) {
  InputState rows;
  rows.rows[0] = {.x = 1, .y = -1, .held = {1, 0, 1, 0, 0}, .previous = {1, 1, 0, 0, 1}};
  rows.rows[1] = {.x = 0, .y = 1, .held = {0, 0, 0, 1, 0}, .previous = {0, 0, 0, 0, 0}};
  InputHandOver hand = HandOverOf(rows);
  EXPECT_EQ(TakeRows(hand), rows);
}

// The real keyboard's roles take keys by SDL's names, as the settings give
// them; Escape stays Escape.
TEST(KeyboardKeyNames, NamesAndRolesAreChecked) {
  for (const char* name : {"Z", "z", "Left Shift", "space", "Keypad 8", "Return", "F1"})
    EXPECT_TRUE(IsKeyboardKeyName(name)) << name;
  for (const char* name : {"", "Banana", "Z Z", "Shift"}) EXPECT_FALSE(IsKeyboardKeyName(name)) << name;
  EXPECT_TRUE(SetKeyboardKey(0, "A"));
  EXPECT_TRUE(SetKeyboardKey(8, "Space"));
  EXPECT_FALSE(SetKeyboardKey(9, "Q"));  // the tenth key is Escape's
  EXPECT_FALSE(SetKeyboardKey(-1, "Q"));
  EXPECT_FALSE(SetKeyboardKey(4, "Banana"));
  // Back to the fixed table for the other tests of this program.
  EXPECT_TRUE(SetKeyboardKey(0, "Left"));
  EXPECT_TRUE(SetKeyboardKey(8, "P"));
}

}  // namespace
}  // namespace platform
