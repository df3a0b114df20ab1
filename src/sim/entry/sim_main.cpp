// krv-sim: the game on the headless platform, for tests and golden runs.
#include <cstdio>
#include <string>
#include <vector>

#include "sim/sim.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  sim::SimOptions options;
  if (const platform::Status parsed = sim::ParseSimArgs(args, options); !parsed.Ok()) {
    std::fprintf(stderr, "krv-sim: %s\n%s", parsed.Why().c_str(), sim::SimUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(sim::SimUsage(), stdout);
    return 0;
  }
  return sim::RunSim(options);
}
