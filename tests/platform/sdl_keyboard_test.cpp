// The real keyboard path: a key of the rows that went down and up again
// between two reads is held at the next read, once; other keys are not.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/input_sdl.h"

namespace platform {
namespace {

class SdlKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseBackend(Backend::Real);
    const Status started = sdl::kInputForm.start();
    ASSERT_TRUE(started.Ok()) << started.Why();
  }
  void TearDown() override {
    for (int role = 0; role < static_cast<int>(Key::Escape); ++role) SetKeyboardKey(role, kDefaultNames[role]);
    sdl::kInputForm.stop();
    UseBackend(Backend::Headless);
  }
  // A key event as the system delivers it (the keyboard's state is not
  // changed by a pushed event: only the events say the key was down).
  static void Push(Uint32 type, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void Repeat(SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = 1;
    e.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void Tap(SDL_Scancode scancode) {
    Push(SDL_KEYDOWN, scancode);
    Push(SDL_KEYUP, scancode);
  }
  static KeyboardTable Read() {
    KeyboardTable keys{};
    EXPECT_TRUE(sdl::kInputForm.read_keyboard(keys));
    return keys;
  }
  static constexpr const char* kDefaultNames[] = {"Left", "Right", "Up", "Down", "Z", "X", "C", "V", "P"};
};

KeyboardTable With(std::initializer_list<Key> down) {
  KeyboardTable keys{};
  for (Key k : down) keys[static_cast<size_t>(k)] = 1;
  return keys;
}

TEST_F(SdlKeyboardTest, ATapBetweenTwoReadsIsHeldAtTheNextReadOnce) {
  const struct {
    const char* name;
    std::vector<SDL_Scancode> taps;
    KeyboardTable first;
  } cases[] = {
      {"one tap", {SDL_SCANCODE_Z}, With({Key::Z})},
      {"two keys", {SDL_SCANCODE_LEFT, SDL_SCANCODE_P}, With({Key::Left, Key::P})},
      {"the same key twice", {SDL_SCANCODE_X, SDL_SCANCODE_X}, With({Key::X})},
      {"Escape", {SDL_SCANCODE_ESCAPE}, With({Key::Escape})},
      {"a key of no role", {SDL_SCANCODE_Q}, With({})},
  };
  for (const auto& c : cases) {
    (void)Read();  // whatever came before
    for (const SDL_Scancode s : c.taps) Tap(s);
    EXPECT_EQ(Read(), c.first) << c.name;
    EXPECT_EQ(Read(), With({})) << c.name;  // up since: released at the read after
  }
}

TEST_F(SdlKeyboardTest, TheSystemsRepeatsOfAHeldKeyAreNoPress) {
  // A key held down sends repeats until its release; one just before the
  // release must not hold the key for the read after it.
  (void)Read();
  Repeat(SDL_SCANCODE_LEFT);
  Push(SDL_KEYUP, SDL_SCANCODE_LEFT);
  EXPECT_EQ(Read(), With({}));
}

TEST_F(SdlKeyboardTest, ATapCountsForTheKeyARoleIsSetTo) {
  ASSERT_TRUE(SetKeyboardKey(static_cast<int>(Key::Z), "Space"));
  (void)Read();
  Tap(SDL_SCANCODE_Z);
  EXPECT_EQ(Read(), With({}));
  Tap(SDL_SCANCODE_SPACE);
  EXPECT_EQ(Read(), With({Key::Z}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The settings page's binding: the last key that went down (any key, not
// only the game's), by SDL's name, with Alt when it was held, taken once;
// repeats are no new key.
TEST_F(SdlKeyboardTest, TheLastKeyThatWentDownIsTakenOnceByName) {
  auto take = [] {
    KeyPress press;
    sdl::kInputForm.take_key_press(press);
    return press;
  };
  SDL_PumpEvents();
  (void)take();
  EXPECT_FALSE(take().Any());
  Tap(SDL_SCANCODE_TAB);
  SDL_PumpEvents();
  KeyPress press = take();
  EXPECT_TRUE(press.Is("Tab"));
  EXPECT_FALSE(press.alt);
  EXPECT_FALSE(take().Any());
  Push(SDL_KEYDOWN, SDL_SCANCODE_Q);
  Push(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  Repeat(SDL_SCANCODE_Q);
  SDL_PumpEvents();
  EXPECT_TRUE(take().Is("Return"));
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  SDL_PumpEvents();
  press = take();
  EXPECT_TRUE(press.Is("return"));
  EXPECT_TRUE(press.alt);
}

}  // namespace
}  // namespace platform
