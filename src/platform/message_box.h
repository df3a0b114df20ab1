#pragma once

// Start-up error messages: an error message box with no owner window (when a
// display is there) and the same line on standard error. Texts are UTF-8.

namespace platform {

void ShowErrorBox(const char* text, const char* caption);

}  // namespace platform
