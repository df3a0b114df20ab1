// The real joystick path, on SDL's virtual joysticks: device order, raw
// joysticks (axes, hat, buttons) and their refusal when short of buttons,
// pads read through the controller layout, unplugging, and pads plugged in
// (or back) while the game runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/input_sdl.h"

namespace platform {
namespace {

class SdlJoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseBackend(Backend::Real);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "real joysticks are attached";
  }
  void TearDown() override {
    ShutdownInput();
    for (SDL_Joystick* j : handles_) SDL_JoystickClose(j);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    UseBackend(Backend::Headless);
  }
  // Attaches a virtual device and keeps a handle to drive it.
  SDL_Joystick* Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
    const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    EXPECT_NE(j, nullptr) << SDL_GetError();
    handles_.push_back(j);
    return j;
  }
  std::vector<SDL_Joystick*> handles_;
};

JoystickState Expect(int32_t x, int32_t y, std::vector<int> down) {
  JoystickState s{.x = x, .y = y, .buttons = {}};
  for (int b : down) s.buttons[b] = 0x80;
  return s;
}

TEST_F(SdlJoystickTest, RawJoysticksAndPadsFillTheSlotsInDeviceOrder) {
  SDL_Joystick* stick = Attach(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 10, 1);
  Attach(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 6, 0);  // too few buttons: refused
  SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                             SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_FALSE(HasFailure());
  const bool pad_known = SDL_IsGameController(2);

  ASSERT_TRUE(InitInput().Ok());
  EXPECT_EQ(GetJoystickState(0), JoystickState{});
  EXPECT_FALSE(GetJoystickState(1).has_value());
  ASSERT_TRUE(GetJoystickState(2).has_value());
  EXPECT_FALSE(GetJoystickState(3).has_value());

  // Raw: axes 0 and 1, buttons 0 to 7 (8 and 9 are not part of the record).
  SDL_JoystickSetVirtualAxis(stick, 0, -20000);
  SDL_JoystickSetVirtualAxis(stick, 1, 32767);
  SDL_JoystickSetVirtualButton(stick, 3, 1);
  SDL_JoystickSetVirtualButton(stick, 9, 1);
  PollInput();
  EXPECT_EQ(GetJoystickState(0), Expect(-20000, 32768, {3}));
  EXPECT_TRUE(IsLeft(GetInputState()));
  EXPECT_TRUE(IsDown(GetInputState()));
  EXPECT_TRUE(IsHeld(GetInputState(), 3));
  // Its hat gives the direction too, in place of the axes.
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
  PollInput();
  EXPECT_EQ(GetJoystickState(0), Expect(32768, -32768, {3}));
  EXPECT_TRUE(IsRight(GetInputState()));
  EXPECT_TRUE(IsUp(GetInputState()));
  // Slot 1 holds nothing, so row 1 stays zero whatever the pad in slot 2 does.
  EXPECT_EQ(GetInputState().rows[1], InputRow{});

  if (!pad_known) GTEST_SKIP() << "this SDL gives virtual pads no controller layout";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 12000);
  PollInput();
  EXPECT_EQ(GetJoystickState(2), Expect(12000, -32768, {0, 4, 7}));
}

TEST_F(SdlJoystickTest, AnUnpluggedJoystickReadsCentred) {
  SDL_Joystick* first = Attach(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 8, 0);
  SDL_Joystick* second = Attach(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 8, 0);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(InitInput().Ok());
  SDL_JoystickSetVirtualAxis(second, 0, 30000);
  SDL_JoystickSetVirtualButton(second, 1, 1);
  SDL_JoystickSetVirtualButton(first, 0, 1);
  PollInput();
  EXPECT_TRUE(IsRight(GetInputState(), 1));
  EXPECT_TRUE(IsHeld(GetInputState(), 1, 1));
  EXPECT_TRUE(IsHeld(GetInputState(), 0, 0));

  ASSERT_EQ(SDL_JoystickDetachVirtual(1), 0) << SDL_GetError();
  PollInput();
  EXPECT_EQ(GetJoystickState(1), JoystickState{});  // still in its slot
  EXPECT_FALSE(IsRight(GetInputState(), 1));
  EXPECT_FALSE(IsHeld(GetInputState(), 1, 1));
  EXPECT_TRUE(IsHeld(GetInputState(), 0, 0));
}

// A device index of SDL's for a joystick of ours: the indices move as devices
// come and go.
int IndexOf(SDL_Joystick* joystick) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(joystick)) return i;
  }
  return -1;
}

TEST_F(SdlJoystickTest, PadsPluggedInAfterTheStartOrPluggedBackAreReadAndKeepTheirRows) {
  ASSERT_TRUE(InitInput().Ok());
  EXPECT_FALSE(GetJoystickState(0).has_value());

  // Plugged in after the start: the first is row 0's, the second row 1's.
  SDL_Joystick* first = Attach(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 8, 0);
  SDL_Joystick* second = Attach(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 8, 0);
  ASSERT_FALSE(HasFailure());
  SDL_JoystickSetVirtualButton(first, 0, 1);
  SDL_JoystickSetVirtualAxis(second, 0, 30000);
  PollInput();
  EXPECT_EQ(GetJoystickState(0), Expect(0, 0, {0}));
  EXPECT_TRUE(IsHeld(GetInputState(), 0, 0));
  EXPECT_TRUE(IsRight(GetInputState(), 1));
  EXPECT_FALSE(IsRight(GetInputState(), 0));

  // The first unplugged: its slot stays and reads centred; row 1 keeps its pad.
  ASSERT_EQ(SDL_JoystickDetachVirtual(IndexOf(first)), 0) << SDL_GetError();
  PollInput();
  EXPECT_EQ(GetJoystickState(0), JoystickState{});
  EXPECT_FALSE(IsHeld(GetInputState(), 0, 0));
  EXPECT_TRUE(IsRight(GetInputState(), 1));

  // Plugged back (SDL sees a new device): row 0's again, and it is read.
  SDL_Joystick* back = Attach(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 8, 0);
  ASSERT_FALSE(HasFailure());
  SDL_JoystickSetVirtualButton(back, 2, 1);
  SDL_JoystickSetVirtualAxis(back, 1, -30000);
  PollInput();
  EXPECT_EQ(GetJoystickState(0), Expect(0, -30000, {2}));
  EXPECT_TRUE(IsHeld(GetInputState(), 2, 0));
  EXPECT_TRUE(IsUp(GetInputState(), 0));
  EXPECT_TRUE(IsRight(GetInputState(), 1));
  EXPECT_FALSE(GetJoystickState(2).has_value());

  // Unplugged and plugged back once more, the second this time.
  ASSERT_EQ(SDL_JoystickDetachVirtual(IndexOf(second)), 0) << SDL_GetError();
  PollInput();
  EXPECT_FALSE(IsRight(GetInputState(), 1));
  SDL_Joystick* second_back = Attach(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 8, 0);
  ASSERT_FALSE(HasFailure());
  SDL_JoystickSetVirtualAxis(second_back, 0, -30000);
  PollInput();
  EXPECT_TRUE(IsLeft(GetInputState(), 1));
  EXPECT_TRUE(IsHeld(GetInputState(), 2, 0));
  EXPECT_FALSE(GetJoystickState(2).has_value());
}

TEST_F(SdlJoystickTest, AControllerPadPluggedInAfterTheStartIsReadThroughItsLayout) {
  ASSERT_TRUE(InitInput().Ok());
  for (int round = 0; round < 2; ++round) {  // plugged in, then out and in again
    SCOPED_TRACE(round);
    SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                               SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_FALSE(HasFailure());
    if (!SDL_IsGameController(IndexOf(pad))) GTEST_SKIP() << "this SDL gives virtual pads no controller layout";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    PollInput();
    EXPECT_EQ(GetJoystickState(0), Expect(-32768, 0, {0}));
    EXPECT_TRUE(IsLeft(GetInputState(), 0));
    EXPECT_TRUE(IsHeld(GetInputState(), 0, 0));
    ASSERT_EQ(SDL_JoystickDetachVirtual(IndexOf(pad)), 0) << SDL_GetError();
    PollInput();
    EXPECT_EQ(GetJoystickState(0), JoystickState{});
    EXPECT_FALSE(GetJoystickState(1).has_value());
  }
}

bool RefuseBroken(int device) {
  const char* name = SDL_JoystickNameForIndex(device);
  return name != nullptr && std::strcmp(name, "broken") == 0;
}

TEST_F(SdlJoystickTest, APadThatWillNotOpenLeavesTheNextToRowZero) {
  for (const char* name : {"broken", "working"}) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_ARCADE_STICK;
    desc.naxes = 2;
    desc.nbuttons = 8;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    handles_.push_back(SDL_JoystickOpen(index));
  }
  SDL_Joystick* working = handles_[1];
  sdl::SetOpenRefusalForTest(RefuseBroken);
  const bool started = InitInput().Ok();
  SDL_JoystickSetVirtualButton(working, 1, 1);
  PollInput();
  sdl::SetOpenRefusalForTest(nullptr);
  ASSERT_TRUE(started);
  EXPECT_EQ(GetJoystickState(0), Expect(0, 0, {1}));
  EXPECT_TRUE(IsHeld(GetInputState(), 1, 0));
  EXPECT_FALSE(GetJoystickState(1).has_value());
}

}  // namespace
}  // namespace platform
