// SDL keyboard and joysticks for the input rows.
#include "platform/input_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform::sdl {
namespace {

// Joystick buttons of a game-controller pad in the game's numbering: the
// default button table (0 1 2 3 4) then means fire A, slow motion B, throw X,
// pause Start.
constexpr std::array<SDL_GameControllerButton, kJoystickButtons> kPadButtons = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_BACK,
};

// SDL's scancodes of the game's keys, in Key order.
constexpr std::array<SDL_Scancode, kKeyboardKeys> kScancodes = {
    SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,
    SDL_SCANCODE_Z,    SDL_SCANCODE_X,     SDL_SCANCODE_C,  SDL_SCANCODE_V,
    SDL_SCANCODE_P,    SDL_SCANCODE_ESCAPE,
};

struct Slot {
  SDL_GameController* pad = nullptr;  // a pad of the controller database
  SDL_Joystick* joystick = nullptr;   // a raw joystick (or the pad's joystick)
};

std::array<Slot, kJoystickSlots> g_slots{};
bool g_started = false;

// SDL axes run -32768..32767; the game's scale is symmetric to +32768.
int32_t ScaleAxis(Sint16 value) { return value == 32767 ? kAxisMax : value; }

uint8_t ButtonByte(bool down) { return down ? 0x80 : 0x00; }

void ReadPad(SDL_GameController* pad, JoystickState& state) {
  state.x = ScaleAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
  state.y = ScaleAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  // The D-pad, when pressed, gives the direction in place of the stick.
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) state.x = kAxisMin;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) state.x = kAxisMax;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) state.y = kAxisMin;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) state.y = kAxisMax;
  for (int b = 0; b < kJoystickButtons; ++b) {
    state.buttons[b] = ButtonByte(SDL_GameControllerGetButton(pad, kPadButtons[b]) != 0);
  }
}

void ReadRaw(SDL_Joystick* joystick, JoystickState& state) {
  state.x = ScaleAxis(SDL_JoystickGetAxis(joystick, 0));
  state.y = ScaleAxis(SDL_JoystickGetAxis(joystick, 1));
  if (SDL_JoystickNumHats(joystick) > 0) {
    const Uint8 hat = SDL_JoystickGetHat(joystick, 0);
    if (hat & SDL_HAT_LEFT) state.x = kAxisMin;
    if (hat & SDL_HAT_RIGHT) state.x = kAxisMax;
    if (hat & SDL_HAT_UP) state.y = kAxisMin;
    if (hat & SDL_HAT_DOWN) state.y = kAxisMax;
  }
  for (int b = 0; b < kJoystickButtons; ++b) {
    state.buttons[b] = ButtonByte(SDL_JoystickGetButton(joystick, b) != 0);
  }
}

void CloseSlot(Slot& slot) {
  if (slot.pad) {
    SDL_GameControllerClose(slot.pad);
  } else if (slot.joystick) {
    SDL_JoystickClose(slot.joystick);
  }
  slot = Slot{};
}

bool StartInputDevices() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return false;
  g_started = true;
  return true;
}

int OpenJoysticks(std::array<bool, kJoystickSlots>& holds) {
  holds.fill(false);
  const int attached = std::min(SDL_NumJoysticks(), kJoystickSlots);
  int count = 0;
  for (int device = 0; device < attached; ++device) {
    Slot& slot = g_slots[count];
    if (SDL_IsGameController(device)) {
      slot.pad = SDL_GameControllerOpen(device);
      if (!slot.pad) break;
      slot.joystick = SDL_GameControllerGetJoystick(slot.pad);
    } else {
      slot.joystick = SDL_JoystickOpen(device);
      if (!slot.joystick) break;
      if (SDL_JoystickNumAxes(slot.joystick) < 2 ||
          SDL_JoystickNumButtons(slot.joystick) < kJoystickButtons) {
        CloseSlot(slot);  // it cannot deliver the record: the slot stays empty
        ++count;
        continue;
      }
    }
    holds[count] = true;
    ++count;
  }
  return count;
}

void UpdateInputDevices() {
  if (g_started) SDL_JoystickUpdate();
}

bool ReadKeyboard(KeyboardTable& keys) {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (!state) return false;
  for (int k = 0; k < kKeyboardKeys; ++k) {
    const int scancode = kScancodes[k];
    keys[k] = scancode < count && state[scancode] ? 1 : 0;
  }
  return true;
}

bool ReadJoystick(int slot_index, JoystickState& state) {
  if (slot_index < 0 || slot_index >= kJoystickSlots) return false;
  Slot& slot = g_slots[slot_index];
  if (!slot.joystick) return false;
  state = JoystickState{};
  if (!SDL_JoystickGetAttached(slot.joystick)) return true;  // unplugged: centred
  if (slot.pad) {
    ReadPad(slot.pad, state);
  } else {
    ReadRaw(slot.joystick, state);
  }
  return true;
}

void StopInputDevices() {
  for (Slot& slot : g_slots) CloseSlot(slot);
  if (g_started) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  g_started = false;
}

}  // namespace

const InputForm kInputForm = {
    .start = StartInputDevices,
    .open_joysticks = OpenJoysticks,
    .update = UpdateInputDevices,
    .read_keyboard = ReadKeyboard,
    .read_joystick = ReadJoystick,
    .stop = StopInputDevices,
};

}  // namespace platform::sdl
