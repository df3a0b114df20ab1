#pragma once
#include "platform/status.h"
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Keyboard and joystick input, read once per frame into two controller rows.
// Row 0 is the keyboard merged with the first joystick, row 1 the second
// joystick alone. The game never sees keys or axes, only the rows.
//
// The keyboard is read by physical key (SDL scancodes): arrows move, Z X C V P
// are logical buttons 0 to 4. Joysticks are the ones attached at start-up, in
// SDL's device order, at most 16; a pad known to SDL's game-controller
// database is read through that interface so every such pad has one layout
// (A 0, B 1, X 2, Y 3, Start 4, left shoulder 5, right shoulder 6, Back 7;
// left stick and D-pad give X and Y); any other joystick is read raw (axes 0
// and 1, its first hat, buttons 0 to 7) and is refused, its slot emptied, when
// it has fewer than two axes or eight buttons. The headless platform's
// devices and their controls are in input_headless.h.

namespace platform {

constexpr int kLogicalButtons = 5;
constexpr int kJoystickSlots = 16;
constexpr int kJoystickButtons = 8;
constexpr int kAxisThreshold = 6000;
constexpr int32_t kAxisMin = -32768;
constexpr int32_t kAxisMax = 32768;

struct InputRow {
  int32_t x = 0;  // -1 left, 0 none, +1 right
  int32_t y = 0;  // -1 up, 0 none, +1 down
  std::array<uint8_t, kLogicalButtons> held{};
  std::array<uint8_t, kLogicalButtons> previous{};
  bool operator==(const InputRow&) const = default;
};

struct InputState {
  std::array<InputRow, 2> rows{};
  bool operator==(const InputState&) const = default;
};

// What one joystick delivers: axes on the -32768..+32768 scale (negative is
// left and up), eight buttons, down when the top bit of the byte is set.
struct JoystickState {
  int32_t x = 0;
  int32_t y = 0;
  std::array<uint8_t, 8> buttons{};
  bool operator==(const JoystickState&) const = default;
};
static_assert(sizeof(JoystickState) == 16);

// Starts input after the main window exists: opens the joysticks attached now,
// puts the key and joystick button tables in place (0, 1, 2, 3, 4), polls
// once. On the real platform a joystick subsystem that will not start shows
// the input error box and fails with the system's cause.
Status InitInput();
void ShutdownInput();
// Reads every device and refreshes both rows; once per frame, before the
// scene looks at input. A failed read counts as all released for that poll.
void PollInput();


// The joystick button table, one joystick button number per logical button,
// shared by both joysticks. Logical buttons above 4 are ignored (Set) or read
// as 0 (Get). A stored number outside 0..7 matches no joystick button.
void SetJoyButton(int button, int joystick_button);
int GetJoyButton(int button);

// The last raw record of a joystick slot, or nothing when the slot holds no
// device (used by the option screen to catch which raw button goes down).
std::optional<JoystickState> GetJoystickState(int slot);

// The rows as the last poll left them. Whoever reads input (a play, a
// screen) takes a copy of them once per logic frame, right after the poll,
// and asks the copy, never the platform between polls.
const InputState& GetInputState();

// The real keyboard's key of a role (0 left, 1 right, 2 up, 3 down, 4 to 8
// the logical buttons 0 to 4), by the names SDL gives keys ("Z", "Left
// Shift", "Keypad 8"; case ignored). Set from the settings at start-up and
// from the settings page while the game runs (the key counts from the next
// keyboard read); false for a name no key has, Escape (which always ends the
// game), or a role out of range. The headless keyboard is not affected.
bool IsKeyboardKeyName(const std::string& name);
bool SetKeyboardKey(int role, const std::string& name);

// The keyboard's nine roles, as SetKeyboardKey numbers them.
constexpr int kKeyboardRoles = 9;
constexpr int kRoleLeft = 0;
constexpr int kRoleRight = 1;
constexpr int kRoleUp = 2;
constexpr int kRoleDown = 3;
constexpr int kRoleFirstButton = 4;  // roles 4..8: logical buttons 0..4
// SDL's name of the key a role is bound to now ("Z", "Return", "Left
// Shift"), as the prompts name it; "" for a role out of range. The key map
// of the real keyboard, the one the player set; the headless keyboard keeps
// its own keys whatever it says.
const char* KeyboardKeyName(int role);
// Whether the role's key is the one it has when the game starts without
// settings (the arrows, Z X C V P).
bool IsDefaultKeyboardKey(int role);
// Whether every role has its default key: the prompts then show the game's
// own pictures.
bool HasDefaultKeyboardKeys();
// Whether `name` may be bound to a role: a key the keyboard knows, and not
// Escape, which always ends the game.
bool IsBindableKeyName(const std::string& name);
// The pairs of roles (first < second) bound to one key, in role order.
std::vector<std::pair<int, int>> KeyboardKeyClashes();
// Every role back to its default key (tests).
void ResetKeyboardKeys();

// A key that went down on the real keyboard since the last read, whichever
// key it is (the settings page binds it): its name as SDL gives it ("Tab",
// "Return"), "" for none, and whether Alt was held with it (Alt+Enter is the
// window's switch, not a key to bind). Only the last key of the frame.
struct KeyPress {
  std::array<char, 32> name{};
  bool alt = false;
  bool Is(const char* key) const;  // the key of that name, case ignored
  bool Any() const { return name[0] != '\0'; }
  bool operator==(const KeyPress&) const = default;
};

// The rows of one logic frame on their way from the devices to whoever reads
// input (a screen, a play, the replay watcher). The shell reads the devices
// once per logic frame into `read`; a reader takes them only where its rules
// poll, and only a take moves `previous`: the rows taken are the ones read
// with previous the held of the take before, so a press counts at the first
// take after it went down, however many frames lie between two takes. Plain
// data, held by the run's owner.
struct InputHandOver {
  InputState read;  // this frame's rows as the devices gave them (their previous unused)
  std::optional<JoystickState> first_joystick;  // joystick 0's raw record at the read
  InputState taken;  // the rows of the last take
  KeyPress key_press;  // the key that went down since the last read, if any
};
// The logic frame's one read: every device polled, their rows into `read`.
void ReadInput(InputHandOver& hand);
// A take: the rows read, with previous the held of the last take.
const InputState& TakeRows(InputHandOver& hand);
// A hand-over whose takes give exactly `rows`, previous included (recorded
// or scripted rows).
InputHandOver HandOverOf(const InputState& rows);

// Questions on a copy of the rows. A row other than 0 or 1 and a button
// other than 0 to 4 are never held.
bool IsLeft(const InputState& input, int row = 0);
bool IsRight(const InputState& input, int row = 0);
bool IsUp(const InputState& input, int row = 0);
bool IsDown(const InputState& input, int row = 0);
bool IsHeld(const InputState& input, int button, int row = 0);
// Held now and not at the poll before.
bool IsPressed(const InputState& input, int button, int row = 0);

}  // namespace platform
