// SDL keyboard and joysticks for the input rows.
#include "platform/input_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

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

// SDL's scancodes of the game's keys, in Key order; the nine keys of the
// rows may be set from the settings at start-up (SetKeyboardKey).
constexpr std::array<SDL_Scancode, kKeyboardKeys> kDefaultScancodes = {
    SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,
    SDL_SCANCODE_Z,    SDL_SCANCODE_X,     SDL_SCANCODE_C,  SDL_SCANCODE_V,
    SDL_SCANCODE_P,    SDL_SCANCODE_ESCAPE,
};
std::array<SDL_Scancode, kKeyboardKeys> g_scancodes = kDefaultScancodes;
static_assert(kKeyboardRoles == static_cast<int>(Key::Escape));

// A joystick slot. A device that is unplugged keeps its slot (it reads
// centred with nothing held) until a device is plugged in again, which takes
// the slot back: to the player it is the same device.
struct Slot {
  SDL_GameController* pad = nullptr;  // a pad of the controller database
  SDL_Joystick* joystick = nullptr;   // a raw joystick (or the pad's joystick)
  SDL_JoystickID instance = -1;       // SDL's id of the open device
  SDL_JoystickGUID guid{};            // its kind, kept after an unplug
  bool lost = false;                  // unplugged since
};

std::array<Slot, kJoystickSlots> g_slots{};
int g_count = 0;  // slots in use, empty ones included
// Devices that cannot deliver the record; not opened again while plugged in.
std::vector<SDL_JoystickID> g_refused;
// Set by SDL's event watch when a device comes or goes (from whichever
// thread pumps the events), taken by the next poll.
std::atomic<bool> g_devices_changed = false;
bool g_started = false;
// The keys of g_scancodes (bit k for key k) that went down since the last
// keyboard read, set by the event watch. A tap that goes down and up between
// two reads never shows in the keyboard's state; it reads as held at the
// next read instead of being lost.
std::atomic<uint32_t> g_went_down = 0;
static_assert(kKeyboardKeys <= 32);
bool (*g_refuse_open)(int device) = nullptr;  // tests: opens that fail
// The last key that went down (any key, for the settings page's binding),
// with bit 16 set when Alt was held; 0 for none. Set by the event watch.
std::atomic<uint32_t> g_key_press = 0;
constexpr uint32_t kPressWithAlt = 1u << 16;

// SDL axes run -32768..32767; the game's scale is symmetric to +32768.
int32_t ScaleAxis(Sint16 value) { return value == 32767 ? kAxisMax : value; }

uint8_t ButtonByte(bool down) { return down ? 0x80 : 0x00; }

void ReadPad(SDL_GameController* pad, JoystickState& state) {
  state.x = ScaleAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
  state.y = ScaleAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  // The D-pad, when pressed, gives the direction in place of the stick.
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) state.x = kAxisMin;
  // Each later test overwrites the earlier one, so with left and right both down x ends at +32768,
  // and with up and down both down y does.
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) state.x = kAxisMax;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) state.y = kAxisMin;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) state.y = kAxisMax;
  for (int b = 0; b < kJoystickButtons; ++b) {
    state.buttons[b] = ButtonByte(SDL_GameControllerGetButton(pad, kPadButtons[b]) != 0);
  }
}

// Axes 0 and 1 and buttons 0 to 7 are read without a range check because OpenJoysticks keeps only
// raw joysticks that have them. A hat is optional.
void ReadRaw(SDL_Joystick* joystick, JoystickState& state) {
  state.x = ScaleAxis(SDL_JoystickGetAxis(joystick, 0));
  state.y = ScaleAxis(SDL_JoystickGetAxis(joystick, 1));
  if (SDL_JoystickNumHats(joystick) > 0) {
    // The hat is a bit mask, so a diagonal passes two tests: left with up gives x and y both
    // -32768. A centred hat leaves the stick's values.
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

void CloseDevice(Slot& slot) {
  if (slot.pad) {
    SDL_GameControllerClose(slot.pad);
  } else if (slot.joystick) {
    SDL_JoystickClose(slot.joystick);
  }
  slot.pad = nullptr;
  slot.joystick = nullptr;
  slot.instance = -1;
}

int WatchEvents(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_KEYDOWN:
      // The system's repeats of a key held down are no new press: one just
      // before the key's release would hold it a frame too long.
      if (event->key.repeat != 0) break;
      if (event->key.keysym.scancode != SDL_SCANCODE_UNKNOWN)
        g_key_press = uint32_t(event->key.keysym.scancode) | ((event->key.keysym.mod & KMOD_ALT) != 0 ? kPressWithAlt : 0);
      for (int k = 0; k < kKeyboardKeys; ++k)
        if (g_scancodes[size_t(k)] == event->key.keysym.scancode) g_went_down.fetch_or(1u << k);
      break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      g_devices_changed = true;
      break;
    default:
      break;
  }
  return 1;
}

enum class Opened { Usable, Refused, Failed };

// Opens SDL's device `device` into `slot`: as a pad when the controller
// database knows it, else as a raw joystick, which must have two axes and
// eight buttons to deliver the record (Refused, closed again otherwise).
Opened OpenDevice(int device, Slot& slot) {
  if (g_refuse_open != nullptr && g_refuse_open(device)) return Opened::Failed;
  Slot opened;
  if (SDL_IsGameController(device)) {
    opened.pad = SDL_GameControllerOpen(device);
    if (!opened.pad) return Opened::Failed;
    opened.joystick = SDL_GameControllerGetJoystick(opened.pad);
  } else {
    opened.joystick = SDL_JoystickOpen(device);
    if (!opened.joystick) return Opened::Failed;
    if (SDL_JoystickNumAxes(opened.joystick) < 2 || SDL_JoystickNumButtons(opened.joystick) < kJoystickButtons) {
      CloseDevice(opened);
      return Opened::Refused;
    }
  }
  opened.instance = SDL_JoystickInstanceID(opened.joystick);
  opened.guid = SDL_JoystickGetGUID(opened.joystick);
  slot = opened;
  return Opened::Usable;
}

bool IsTaken(SDL_JoystickID id) {
  for (int i = 0; i < g_count; ++i) {
    if (g_slots[i].joystick != nullptr && g_slots[i].instance == id) return true;
  }
  return std::find(g_refused.begin(), g_refused.end(), id) != g_refused.end();
}

// The slot for a device plugged in while the game runs: the slot that a
// device of the same kind was unplugged from, else the first slot that holds
// no open device, else a new one (-1 when all are in use). Devices that are
// in use never move, so the rows stay with their pads.
int SlotFor(int device) {
  const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(device);
  for (int i = 0; i < g_count; ++i) {
    if (g_slots[i].lost && std::memcmp(&g_slots[i].guid, &guid, sizeof guid) == 0) return i;
  }
  for (int i = 0; i < g_count; ++i) {
    if (g_slots[i].joystick == nullptr) return i;
  }
  return g_count < kJoystickSlots ? g_count : -1;
}

// Closes the devices that were unplugged (their slots are kept) and opens
// the ones plugged in since.
void TakeDeviceChanges() {
  for (int i = 0; i < g_count; ++i) {
    Slot& slot = g_slots[i];
    if (slot.joystick != nullptr && !SDL_JoystickGetAttached(slot.joystick)) {
      CloseDevice(slot);
      slot.lost = true;
    }
  }
  std::vector<SDL_JoystickID> still_refused;
  const int attached = SDL_NumJoysticks();
  for (int device = 0; device < attached; ++device) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    if (std::find(g_refused.begin(), g_refused.end(), id) != g_refused.end()) still_refused.push_back(id);
  }
  g_refused = still_refused;
  for (int device = 0; device < attached; ++device) {
    if (IsTaken(SDL_JoystickGetDeviceInstanceID(device))) continue;
    const int index = SlotFor(device);
    if (index < 0) break;
    Slot opened;
    switch (OpenDevice(device, opened)) {
      case Opened::Usable:
        g_slots[index] = opened;
        g_count = std::max(g_count, index + 1);
        break;
      case Opened::Refused:
        g_refused.push_back(SDL_JoystickGetDeviceInstanceID(device));
        break;
      case Opened::Failed:
        break;  // tried again when the devices next change
    }
  }
}

void ReportSlots(std::array<bool, kJoystickSlots>& holds) {
  for (int i = 0; i < kJoystickSlots; ++i) holds[i] = i < g_count && (g_slots[i].joystick != nullptr || g_slots[i].lost);
}

Status StartInputDevices() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
    const char* error = SDL_GetError();
    return Status::Fail(error != nullptr && error[0] != '\0' ? error : "SDL's joysticks did not start");
  }
  g_started = true;
  g_devices_changed = false;
  g_went_down = 0;
  g_key_press = 0;
  SDL_AddEventWatch(WatchEvents, nullptr);
  return {};
}

// At start-up the devices fill the slots in SDL's order. One that is refused
// keeps its slot, empty; one that will not open takes none, and the next
// goes on in its place, so the first pad that works is row 0's.
int OpenJoysticks(std::array<bool, kJoystickSlots>& holds) {
  g_slots = {};
  g_count = 0;
  g_refused.clear();
  const int attached = SDL_NumJoysticks();
  for (int device = 0; device < attached && g_count < kJoystickSlots; ++device) {
    switch (OpenDevice(device, g_slots[g_count])) {
      case Opened::Usable:
        ++g_count;
        break;
      case Opened::Refused:
        g_refused.push_back(SDL_JoystickGetDeviceInstanceID(device));
        ++g_count;  // the slot stays empty
        break;
      case Opened::Failed:
        break;
    }
  }
  ReportSlots(holds);
  return g_count;
}

int UpdateInputDevices(std::array<bool, kJoystickSlots>& holds) {
  if (g_started) {
    SDL_JoystickUpdate();
    if (g_devices_changed.exchange(false)) TakeDeviceChanges();
  }
  ReportSlots(holds);
  return g_count;
}

bool ReadKeyboard(KeyboardTable& keys) {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  const uint32_t went_down = g_went_down.exchange(0);
  if (!state) return false;
  for (int k = 0; k < kKeyboardKeys; ++k) {
    const int scancode = g_scancodes[k];
    keys[k] = (scancode < count && state[scancode]) || (went_down & (1u << k)) != 0 ? 1 : 0;
  }
  return true;
}

bool ReadJoystick(int slot_index, JoystickState& state) {
  if (slot_index < 0 || slot_index >= kJoystickSlots) return false;
  Slot& slot = g_slots[slot_index];
  if (slot_index >= g_count || (!slot.joystick && !slot.lost)) return false;
  state = JoystickState{};
  if (!slot.joystick || !SDL_JoystickGetAttached(slot.joystick)) return true;  // unplugged: centred
  if (slot.pad) {
    ReadPad(slot.pad, state);
  } else {
    ReadRaw(slot.joystick, state);
  }
  return true;
}

void TakeKeyPress(KeyPress& press) {
  const uint32_t taken = g_key_press.exchange(0);
  if (taken == 0) return;
  const char* name = SDL_GetScancodeName(SDL_Scancode(taken & 0xFFFF));
  if (name == nullptr || name[0] == '\0') return;
  std::snprintf(press.name.data(), press.name.size(), "%s", name);
  press.alt = (taken & kPressWithAlt) != 0;
}

void StopInputDevices() {
  for (Slot& slot : g_slots) CloseDevice(slot);
  g_slots = {};
  g_count = 0;
  g_refused.clear();
  if (g_started) {
    SDL_DelEventWatch(WatchEvents, nullptr);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  }
  g_started = false;
}

}  // namespace

void SetOpenRefusalForTest(bool (*refuse)(int device)) { g_refuse_open = refuse; }

const InputForm kInputForm = {
    .start = StartInputDevices,
    .open_joysticks = OpenJoysticks,
    .update = UpdateInputDevices,
    .read_keyboard = ReadKeyboard,
    .read_joystick = ReadJoystick,
    .stop = StopInputDevices,
    .take_key_press = TakeKeyPress,
};

}  // namespace platform::sdl

namespace platform {

// SDL's key names, looked up without the video started; case is ignored.
bool IsKeyboardKeyName(const std::string& name) {
  return !name.empty() && SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN;
}

bool SetKeyboardKey(int role, const std::string& name) {
  // The roles are the first nine keys of Key; Escape stays Escape. A key
  // set while the game runs counts from the next keyboard read.
  if (role < 0 || role >= kKeyboardRoles || !IsBindableKeyName(name)) return false;
  sdl::g_scancodes[size_t(role)] = SDL_GetScancodeFromName(name.c_str());
  return true;
}

const char* KeyboardKeyName(int role) {
  if (role < 0 || role >= kKeyboardRoles) return "";
  const char* name = SDL_GetScancodeName(sdl::g_scancodes[size_t(role)]);
  return name != nullptr ? name : "";
}

bool IsDefaultKeyboardKey(int role) {
  return role >= 0 && role < kKeyboardRoles && sdl::g_scancodes[size_t(role)] == sdl::kDefaultScancodes[size_t(role)];
}

bool HasDefaultKeyboardKeys() {
  for (int role = 0; role < kKeyboardRoles; ++role)
    if (!IsDefaultKeyboardKey(role)) return false;
  return true;
}

bool IsBindableKeyName(const std::string& name) {
  return IsKeyboardKeyName(name) && SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_ESCAPE;
}

std::vector<std::pair<int, int>> KeyboardKeyClashes() {
  std::vector<std::pair<int, int>> clashes;
  for (int a = 0; a < kKeyboardRoles; ++a)
    for (int b = a + 1; b < kKeyboardRoles; ++b)
      if (sdl::g_scancodes[size_t(a)] == sdl::g_scancodes[size_t(b)]) clashes.emplace_back(a, b);
  return clashes;
}

void ResetKeyboardKeys() { sdl::g_scancodes = sdl::kDefaultScancodes; }

}  // namespace platform
