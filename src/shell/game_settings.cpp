/*
 * Hands the settings record on to the platform's and the renderer's own tables, with StartWindow
 * laying this run's window values over a copy of the saved ones so that the record stays
 * unchanged.
 */
#include "shell/game_settings.h"

#include <cstddef>

#include "platform/input.h"
#include "platform/mixer.h"
#include "render/frame_scaler.h"

namespace shell {

bool IsSilentRun(const GameSettings& settings) { return settings.run.no_sound || !settings.saved.sound; }

platform::WindowChoice StartWindow(const GameSettings& settings) {
  platform::WindowChoice start{settings.saved.windowed, settings.saved.window_width, settings.saved.window_height};
  if (settings.run.windowed.has_value()) start.windowed = *settings.run.windowed;
  // The width alone decides, and the height comes with it, so a run's size never mixes with the
  // saved one.
  if (settings.run.window_width > 0) {
    start.width = settings.run.window_width;
    start.height = settings.run.window_height;
  }
  return start;
}

void ApplyWindowSettings(const GameSettings& settings) {
  platform::SetWindowChoice(StartWindow(settings));
  render::SetWholeMultipleScaling(settings.run.whole_scale);
}

void ApplySettings(const GameSettings& settings) {
  // A button missing from a short option.cfg is -1 here and is passed on as it is.
  for (int b = 0; b < platform::kLogicalButtons; ++b)
    platform::SetJoyButton(b, settings.options.joy_buttons[size_t(b)]);
  for (int role = 0; role < kKeyRoles; ++role) platform::SetKeyboardKey(role, settings.saved.keys[size_t(role)]);
  // The volumes act on the real mixer, which a headless run has not opened.
  if (platform::IsMixerOpen()) platform::SetOverallVolumes(settings.saved.music_volume, settings.saved.effects_volume);
}

}  // namespace shell
