#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/input.h"
#include "platform/status.h"
#include "platform/window.h"

// The platform's seam. Every module with two forms (the real one over SDL,
// the headless one for krv-sim and the tests) reaches its form through one
// table of functions below. The module (clock.cpp, window.cpp, ...) holds
// the rules every form shares and calls through its table; each form fills
// its table (clock_sdl.cpp, clock_headless.cpp, ...) and knows nothing of the
// other form. The tables are chosen together, once, at the top of main
// (UseBackend in backend.h); nothing else asks which form runs.

namespace platform {

// The timer and the main loop's sleep.
struct ClockForm {
  uint32_t (*time_get_time)();
  void (*sleep_ms)(uint32_t ms);
  int64_t (*wall_seconds)();
};

// The main window and its event queue (see window.h for what each does).
struct WindowForm {
  // Each fails with the cause the system gave.
  Status (*init_video)();
  Status (*create_main_window)(const GlRequest& gl);
  Status (*prepare_main_window_gl)(const GlRequest& gl);
  bool (*poll_event)(WindowEvent& event);
  bool (*wait_for_event_until)(uint32_t reading);
  void (*show_cursor)(bool show);
  void (*hide_main_window)();
  void (*destroy_main_window)();
  void (*shutdown_video)();
  void (*post_event)(WindowEvent event);
  void* (*native_window)();  // nullptr when there is no real window
  // Puts an existing window into the mode and size of `choice`.
  void (*apply_window_choice)(const WindowChoice& choice);
};

// The error box; the line on standard error is the module's, not the form's.
struct MessageBoxForm {
  // `plain`: the box's second line in plain words, or nullptr.
  void (*show_error_box)(const char* text, const char* caption, const char* detail, const char* plain);
};

// The audio device under the sound effects.
struct SoundForm {
  // Opens the device; fails, with the module's trace text, when none opens.
  Status (*open_audio_device)();
  void (*close_audio_device)();
  // Told of every effect started, before it plays.
  void (*note_effect_started)(int id);
};

// The player under the music module's rules (see music.h).
struct MusicForm {
  void (*create_player)();
  void (*close_player)();
  // Loads the file as the open piece; false when it cannot be opened.
  bool (*open_piece)(const std::string& file);
  // Plays the open piece from its start; its end will be reported.
  void (*start_piece)();
  void (*close_piece)();
  bool (*is_piece_playing)();
  // Told of every command the module is given: "open:FILE", "play", "stop",
  // "close", "restart".
  void (*note_command)(const std::string& command);
};

// The physical keys the game reads: the rows' keys and Escape. Each form maps
// its own keyboard onto these (the real one from SDL's scancodes).
enum class Key { Left, Right, Up, Down, Z, X, C, V, P, Escape, Count };

// One byte per key of Key, 1 while down.
constexpr int kKeyboardKeys = static_cast<int>(Key::Count);
using KeyboardTable = std::array<uint8_t, kKeyboardKeys>;

// The keyboard and joysticks under the two input rows.
struct InputForm {
  // Starts the devices; fails when the system gives the game no input.
  Status (*start)();
  // Opens the joysticks attached now into slots 0, 1, ...; returns the
  // number of slots used, empty ones included; holds[i] tells which hold a
  // device.
  int (*open_joysticks)(std::array<bool, kJoystickSlots>& holds);
  // Brings the devices up to date, with the pads plugged in or out since the
  // last poll; once per poll, before the reads. Returns the slots as
  // open_joysticks does.
  int (*update)(std::array<bool, kJoystickSlots>& holds);
  // The game's keys; false when the keyboard cannot be read.
  bool (*read_keyboard)(KeyboardTable& keys);
  // The record of the joystick in a slot; false when the slot holds none.
  bool (*read_joystick)(int slot, JoystickState& state);
  void (*stop)();
  // The last key that went down since the last call (name "" for none).
  void (*take_key_press)(KeyPress& press);
};

// One form of the whole platform.
struct PlatformForms {
  const ClockForm* clock;
  const WindowForm* window;
  const MessageBoxForm* message_box;
  const SoundForm* sound;
  const MusicForm* music;
  const InputForm* input;
};

// The forms this process uses (the real ones until UseBackend says else).
const PlatformForms& Forms();

}  // namespace platform
