#pragma once
#include <string>
#include <vector>

#include "platform/forms.h"

// The headless message box keeps every box it is asked to show, for tests.

namespace platform::headless {

extern const MessageBoxForm kMessageBoxForm;

struct ShownBox {
  std::string text;
  std::string caption;
  std::string detail;  // what standard error said beyond the text
  bool over_window;    // the main window was showing when the box came up
  std::string plain;   // the box's line in plain words under the text
};
// Every box shown since the last ClearMessageBoxes, oldest first.
const std::vector<ShownBox>& MessageBoxes();
void ClearMessageBoxes();

}  // namespace platform::headless
