#pragma once
// Entry contents as the data archive stores them, for tests that write small
// archives by hand.
#include <cstdint>
#include <string>

#include "shell/archive_format.h"

namespace krv_test {

// `plain` with every byte scrambled as in a stored entry.
inline std::string Scramble(std::string plain) {
  for (char& c : plain) c = static_cast<char>(shell::ScrambleByte(static_cast<uint8_t>(c)));
  return plain;
}

}  // namespace krv_test
