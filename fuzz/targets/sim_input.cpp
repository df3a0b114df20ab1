// krv-sim's input file and arguments: the input up to the first NUL byte is
// an input file, the rest its arguments, one per line. A parse that succeeds
// gives steps of strictly increasing frames; one that fails says why.
#include "fuzz_support.h"
#include "sim/sim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using krv_fuzz::Require;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t nul = all.find('\0');
  const std::string_view text = all.substr(0, nul);

  sim::SimInputScript script;
  const platform::Status input = sim::ParseSimInput(text, script);
  if (input.Ok()) {
    for (size_t i = 1; i < script.steps.size(); ++i)
      Require(script.steps[i].frame > script.steps[i - 1].frame, "frames not increasing");
    for (const sim::SimInputStep& step : script.steps) Require(step.frame >= 0, "a negative frame");
  } else {
    Require(!input.Why().empty(), "an input refused without a reason");
  }

  std::vector<std::string> args;
  if (nul != std::string_view::npos) {
    std::string_view rest = all.substr(nul + 1);
    while (!rest.empty() && args.size() < 64) {
      const size_t end = rest.find('\n');
      args.emplace_back(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  sim::SimOptions options;
  const platform::Status parsed = sim::ParseSimArgs(args, options);
  if (parsed.Ok()) {
    // --help (or -h) anywhere stops the parse and asks for nothing else.
    if (!options.help && options.verify_files.empty()) {  // --verify needs neither
      Require(!options.dir.empty() && options.frames >= 0, "a run without --dir or --frames");
      Require(options.every >= 1, "--every below 1");
    }
    if (!options.help && !options.verify_files.empty())
      Require(options.frames < 0 && options.stage < 0 && options.record_file.empty(), "--verify with a run's options");
  } else {
    Require(!parsed.Why().empty(), "arguments refused without a reason");
  }
  return 0;
}
