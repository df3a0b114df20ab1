#pragma once
#include <string>

// Start-up error messages: an error message box with no owner window (when a
// display is there) and the same line on standard error. Texts are UTF-8.
// A detail, when given, goes only to standard error, after the text: the box
// keeps its fixed wording while the line says what went wrong.

namespace platform {

// Every box says on standard error why it came: the detail, or else the
// cause the platform's failed step left (FailureCause); a box whose text
// already says why needs neither. The main window is
// taken off the screen first, so that the box is not hidden behind it.
void ShowErrorBox(const char* text, const char* caption, const char* detail = nullptr);

// Why the last platform step failed, as the system said it; empty when it
// said nothing. Start-up clears it before each of its steps, so that a cause
// left over from an earlier step is not blamed.
std::string FailureCause();
void ClearFailureCause();

}  // namespace platform
