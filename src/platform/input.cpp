// The two controller rows: devices read once per poll, then merged by the
// fixed rules below (keyboard and first joystick into row 0, second joystick
// alone into row 1).
#include "platform/input.h"

#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/steps.h"

namespace platform {
namespace {

// Physical keys of the rows, fixed at start-up.
struct KeyTable {
  Key left, right, up, down;
  std::array<Key, kLogicalButtons> buttons;
};
constexpr KeyTable kKeyTable = {
    .left = Key::Left,
    .right = Key::Right,
    .up = Key::Up,
    .down = Key::Down,
    .buttons = {Key::Z, Key::X, Key::C, Key::V, Key::P},
};

constexpr std::array<int, kLogicalButtons> kDefaultJoyButtons = {0, 1, 2, 3, 4};

// What the devices last reported. ShutdownInput replaces it whole, while the rows and the joystick
// mapping live outside it and are reset only by a successful InitInput.
struct Devices {
  bool started = false;
  int joystick_count = 0;                        // slots in use
  std::array<bool, kJoystickSlots> holds{};      // slot still holds a device
  std::array<JoystickState, kJoystickSlots> joysticks{};  // last raw records
  KeyboardTable keys{};                          // last keyboard read
};

InputState g_state;
std::array<int, kLogicalButtons> g_joy_buttons = kDefaultJoyButtons;
Devices g_devices;

bool ValidRow(int row) { return row == 0 || row == 1; }
bool ValidButton(int button) { return button >= 0 && button < kLogicalButtons; }

// Reads the keyboard and every joystick slot into g_devices. A failed read
// leaves that device all released for this poll.
void ReadDevices() {
  const InputForm& form = *Forms().input;
  // update comes first because it refreshes the slot count and `holds`, which the loop below
  // relies on.
  g_devices.joystick_count = form.update(g_devices.holds);
  if (!form.read_keyboard(g_devices.keys)) g_devices.keys.fill(0);
  for (int slot = 0; slot < g_devices.joystick_count; ++slot) {
    // The count includes empty slots. An empty slot keeps its old record, so readers must test
    // `holds` before using it.
    if (!g_devices.holds[slot]) continue;
    JoystickState& state = g_devices.joysticks[slot];
    if (!form.read_joystick(slot, state)) state = JoystickState{};
  }
}

// SetJoyButton stores numbers unchecked, so the range is tested here; a number outside it reads as
// released. Bit 0x80 of the record's byte means down.
bool IsJoyButtonDown(const JoystickState& joystick, int joystick_button) {
  if (joystick_button < 0 || joystick_button >= kJoystickButtons) return false;
  return (joystick.buttons[joystick_button] & 0x80) != 0;
}

// Positive wins when both are set: left and right held together give 1, which is right, and up
// with down gives down.
int Direction(bool positive, bool negative) { return positive ? 1 : negative ? -1 : 0; }

void RefreshRow(int r, const KeyboardTable& keys) {
  InputRow& row = g_state.rows[r];
  // Runs on each poll, even for a row with no device, so a button held over two polls has both
  // flags set at the second and IsPressed is true only at the first.
  row.previous = row.held;
  const bool keyboard = r == 0;  // the keyboard only ever acts on row 0
  auto key = [&](Key k) { return keyboard && keys[static_cast<int>(k)] != 0; };

  if (r < g_devices.joystick_count && g_devices.holds[r]) {
    const JoystickState joystick = g_devices.joysticks[r];
    // Joystick and keyboard are combined before the direction is chosen, so stick left with the
    // right key gives right. An axis exactly at the threshold counts as centred.
    row.x = Direction(joystick.x > kAxisThreshold || key(kKeyTable.right),
                      joystick.x < -kAxisThreshold || key(kKeyTable.left));
    row.y = Direction(joystick.y > kAxisThreshold || key(kKeyTable.down),
                      joystick.y < -kAxisThreshold || key(kKeyTable.up));
    for (int j = 0; j < kLogicalButtons; ++j) {
      row.held[j] = IsJoyButtonDown(joystick, g_joy_buttons[j]) || key(kKeyTable.buttons[j]);
    }
  } else if (keyboard) {
    row.x = Direction(key(kKeyTable.right), key(kKeyTable.left));
    row.y = Direction(key(kKeyTable.down), key(kKeyTable.up));
    for (int j = 0; j < kLogicalButtons; ++j) row.held[j] = key(kKeyTable.buttons[j]);
  }
  // Row 1 without a second joystick keeps its values (all zero when there
  // never was one).
}

}  // namespace

Status InitInput() {
  if (g_devices.started) ShutdownInput();  // a second start begins afresh
  const InputForm& form = *Forms().input;
  // On failure `started` stays false, so ShutdownInput will not call stop on devices that never
  // started.
  if (Status started = form.start(); !started.Ok()) {
    ShowErrorBox("DirectInputの初期化に失敗", "WinMain", started.Why().c_str(),
                 "The joysticks and game pads could not be started. Unplug any game pad and start the game again.");
    return started;
  }
  g_devices.joystick_count = form.open_joysticks(g_devices.holds);
  g_devices.started = true;
  g_state = InputState{};
  g_joy_buttons = kDefaultJoyButtons;
  // Fills the rows at once. They were just cleared, so a button already down at start-up counts as
  // pressed in this first reading.
  PollInput();
  NoteStep("input up");
  return {};
}

void ShutdownInput() {
  if (g_devices.started) {
    Forms().input->stop();
    NoteStep("input down");
  }
  g_devices = Devices{};
}

void PollInput() {
  ReadDevices();
  // The rows read a copy of the keyboard table taken right after the read.
  const KeyboardTable keys = g_devices.keys;
  RefreshRow(0, keys);
  RefreshRow(1, keys);
}

bool IsLeft(const InputState& input, int row) { return ValidRow(row) && input.rows[row].x < 0; }
bool IsRight(const InputState& input, int row) { return ValidRow(row) && input.rows[row].x > 0; }
bool IsUp(const InputState& input, int row) { return ValidRow(row) && input.rows[row].y < 0; }
bool IsDown(const InputState& input, int row) { return ValidRow(row) && input.rows[row].y > 0; }

bool IsHeld(const InputState& input, int button, int row) {
  return ValidRow(row) && ValidButton(button) && input.rows[row].held[button] != 0;
}

bool IsPressed(const InputState& input, int button, int row) {
  return IsHeld(input, button, row) && input.rows[row].previous[button] == 0;
}

void SetJoyButton(int button, int joystick_button) {
  if (ValidButton(button)) g_joy_buttons[button] = joystick_button;
}

int GetJoyButton(int button) { return ValidButton(button) ? g_joy_buttons[button] : 0; }

std::optional<JoystickState> GetJoystickState(int slot) {
  if (slot < 0 || slot >= g_devices.joystick_count || !g_devices.holds[slot]) return std::nullopt;
  return g_devices.joysticks[slot];
}

const InputState& GetInputState() { return g_state; }

void ReadInput(InputHandOver& hand) {
  PollInput();
  hand.read = g_state;
  hand.first_joystick = GetJoystickState(0);
  // Cleared first, so before InitInput the hand-over carries no key rather than a stale one.
  // take_key_press consumes the press, so the next call reports only a newer one.
  hand.key_press = KeyPress{};
  if (g_devices.started) Forms().input->take_key_press(hand.key_press);
}

// ASCII letters match in either case. The final test needs `name` to end where `key` does, so
// "Spac" does not match "Space", and an empty `key` matches nothing.
bool KeyPress::Is(const char* key) const {
  size_t i = 0;
  for (; key[i] != '\0' && i < name.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(key[i]) != lower(name[i])) return false;
  }
  return i < name.size() && name[i] == '\0' && i > 0;
}

// Takes `previous` from the last take, not the last poll. If a button goes down at poll 1 and is
// still held at poll 2, `read` has previous and held both set, but a taken row that last saw it
// released gets previous 0 and held 1, so the press is still seen.
const InputState& TakeRows(InputHandOver& hand) {
  for (size_t r = 0; r < hand.taken.rows.size(); ++r) {
    InputRow& row = hand.taken.rows[r];
    const InputRow& read = hand.read.rows[r];
    row.previous = row.held;
    row.x = read.x;
    row.y = read.y;
    row.held = read.held;
  }
  return hand.taken;
}

InputHandOver HandOverOf(const InputState& rows) {
  InputHandOver hand;
  hand.read = rows;
  hand.taken = rows;
  // The next TakeRows copies this into `previous`, so its result equals `rows`, presses included.
  for (size_t r = 0; r < rows.rows.size(); ++r) hand.taken.rows[r].held = rows.rows[r].previous;
  return hand;
}

}  // namespace platform
