#pragma once

// Start-up error messages: an error message box with no owner window (when a
// display is there) and the same line on standard error. Texts are UTF-8.
// A detail, when given, goes only to standard error, after the text: the box
// keeps its fixed wording while the line says what went wrong.

namespace platform {

void ShowErrorBox(const char* text, const char* caption, const char* detail = nullptr);

}  // namespace platform
