// The game's command line: the input's NUL-separated words are its
// arguments. --help (or -h, or a start of --help) anywhere before "--" gives
// the help, whatever else is wrong; otherwise a refusal says why on one line
// with no control character, and an accepted line asks only for what the
// options allow. The same words parse the same way twice (getopt_long's
// place starts afresh).
#include "fuzz_support.h"
#include "shell/command_line.h"

namespace {

using krv_fuzz::Require;

bool AsksForHelp(std::string_view word) {
  if (word == "-h") return true;
  return word.size() >= 3 && word.substr(0, 2) == "--" && std::string_view("help").starts_with(word.substr(2));
}

std::string Describe(const platform::Status& s, const shell::GameCommand& c) {
  return (s.Ok() ? "ok" : "error " + s.Why()) + " help=" + std::to_string(c.help) +
         " version=" + std::to_string(c.version) + " windowed=" + (c.windowed ? std::to_string(*c.windowed) : "-") +
         " size=" + std::to_string(c.window_width) + "x" + std::to_string(c.window_height) +
         " scale=" + std::to_string(c.whole_scale) + " replay=" + c.replay;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (size_t at = 0; at <= all.size() && args.size() < 32;) {
    const size_t end = std::min(all.find('\0', at), all.size());
    args.emplace_back(all.substr(at, end - at));
    at = end + 1;
  }
  bool asks_for_help = false;
  for (const std::string& word : args) {
    if (word == "--") break;
    asks_for_help = asks_for_help || AsksForHelp(word);
  }

  shell::GameCommand command;
  const platform::Status parsed = shell::ParseGameCommand(args, command);
  if (asks_for_help) Require(parsed.Ok() && command.help, "--help was not honoured: " + Describe(parsed, command));
  if (!parsed.Ok()) {
    const std::string& why = parsed.Why();
    Require(!why.empty(), "a refusal without a reason");
    for (const char c : why)
      Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a control character in: " + why);
  } else if (!command.help) {
    const bool sized = command.window_width != 0 || command.window_height != 0;
    if (sized) {
      Require(command.windowed == std::optional<bool>(true), "a size without a window");
      Require(command.window_width >= 240 && command.window_width <= 16384 && command.window_height >= 240 &&
                  command.window_height <= 16384,
              "a size out of range: " + Describe(parsed, command));
    }
  }
  shell::GameCommand again;
  const platform::Status second = shell::ParseGameCommand(args, again);
  Require(Describe(second, again) == Describe(parsed, command),
          "a second parse differs: " + Describe(parsed, command) + " / " + Describe(second, again));
  return 0;
}
