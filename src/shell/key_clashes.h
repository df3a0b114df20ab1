#pragma once
#include <string>
#include <vector>

// Two roles on one key work against each other (a key that fires and throws
// does both at once, or one of them never): the start-up says so on
// standard error, once, naming the settings' lines, and the settings page
// shows it.

namespace shell {

// One line a pair of roles that share a key in the keyboard's key map now,
// "key_fire and key_throw share the key Return", in role order; empty when
// every role has a key of its own.
std::vector<std::string> KeyClashLines();

// Each of them on standard error as a warning.
void WarnOfKeyClashes();

}  // namespace shell
