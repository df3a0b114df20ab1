#pragma once
#include <string>
#include <string_view>

// Text from outside (a command-line value, a file's name, a line of a
// settings file) shown on standard error: a newline or an escape sequence in
// it must not start a new line or drive the terminal.

namespace platform {

// `bytes` with every control character written as an escape: "\n", "\r",
// "\t", and "\xHH" for the rest of the C0 controls, DEL and the C1 controls
// (those as the two bytes of their UTF-8 form), and for each byte that is
// not part of well-formed UTF-8. A backslash becomes "\\", so the text shown
// can be read back exactly. Everything else, UTF-8 text included, stays.
std::string PrintableText(std::string_view bytes);

}  // namespace platform
