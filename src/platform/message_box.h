#pragma once
#include <string>

// Start-up error messages: an error message box with no owner window (when a
// display is there) and the same line on standard error. Texts are UTF-8.
// A detail, when given, goes only to standard error, after the text: the box
// keeps its fixed wording while the line says what went wrong.

namespace platform {

// Every box says on standard error why it came: the detail, the cause the
// failed step gave (Status::Why); a box whose text already says why needs
// none. The main window is taken off the screen first, so that the box is
// not hidden behind it.
//
// `plain`, when given, goes under the text in the box: in plain words what
// failed and what the player can do about it ("No sound device could be
// opened. Start with --no-sound to play without sound."). The box's first
// line stays the text; the line on standard error stays text and detail.
void ShowErrorBox(const char* text, const char* caption, const char* detail = nullptr,
                  const char* plain = nullptr);

}  // namespace platform
