#pragma once
#include <string>
#include <vector>

// The headless message box keeps every box it is asked to show, for tests.

namespace platform::headless {

// The box's form of message_box.h; message_box.cpp calls it.
void ShowErrorBox(const char* text, const char* caption, const char* detail);

struct ShownBox {
  std::string text;
  std::string caption;
  std::string detail;  // what standard error said beyond the text
};
// Every box shown since the last ClearMessageBoxes, oldest first.
const std::vector<ShownBox>& MessageBoxes();
void ClearMessageBoxes();

}  // namespace platform::headless
