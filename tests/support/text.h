#pragma once
// Text helpers of the tests that read dumps, hash lists and input files.
#include <string>
#include <vector>

namespace krv_test {

// The lines of `text` without their '\n'; a last line without one counts too.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace krv_test
