#pragma once
#include <charconv>
#include <string_view>

// The pieces the game's own "name = value" text files (settings.cfg,
// progress.cfg) are read with.

namespace shell {

// `s` without the blanks around it (and a line's '\r' before its newline).
inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A whole number from `low` to `high` and nothing else into `value`; false,
// and `value` as it was, for anything else.
template <typename T>
bool ParseNumber(std::string_view text, T low, T high, T& value) {
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  value = v;
  return true;
}

// Each line of `text` in turn, newline not included, and whether a newline
// ended it.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    visit(text.substr(0, end), end != std::string_view::npos);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

}  // namespace shell
