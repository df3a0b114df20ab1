#pragma once
#include <string>
#include <vector>

// Start-up error messages: an error message box with no owner window (when a
// display is there) and the same line on standard error. Texts are UTF-8.

namespace platform {

void ShowErrorBox(const char* text, const char* caption);

namespace headless {
struct ShownBox {
  std::string text;
  std::string caption;
};
// Every box shown since the last ClearMessageBoxes, oldest first.
const std::vector<ShownBox>& MessageBoxes();
void ClearMessageBoxes();
}  // namespace headless

}  // namespace platform
