/*
 * Words each pair of roles that the platform reports on one key as a line of text, and prints
 * those lines as warnings.
 */
#include "shell/key_clashes.h"

#include <cstdio>

#include "platform/input.h"
#include "platform/printable_text.h"
#include "shell/settings_file.h"

namespace shell {

// The platform's role numbers index kKeyRoleNames below, so both sides must count the same roles.
static_assert(kKeyRoles == platform::kKeyboardRoles);

std::vector<std::string> KeyClashLines() {
  std::vector<std::string> lines;
  for (const auto& [a, b] : platform::KeyboardKeyClashes())
    lines.push_back(std::string(kKeyRoleNames[size_t(a)]) + " and " + kKeyRoleNames[size_t(b)] + " share the key " +
                    platform::KeyboardKeyName(a));
  return lines;
}

void WarnOfKeyClashes() {
  for (const std::string& line : KeyClashLines())
    std::fprintf(stderr, "Project-KRV: warning: %s: %s\n", kSettingsFile, platform::PrintableText(line).c_str());
}

}  // namespace shell
