// krv-sim: the game on the headless platform, for tests and golden runs.
#include <cstdio>
#include <string>
#include <vector>

#include "shell/sim.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  shell::SimOptions options;
  std::string error;
  if (!shell::ParseSimArgs(args, options, error)) {
    std::fprintf(stderr, "krv-sim: %s\n%s", error.c_str(), shell::SimUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(shell::SimUsage(), stdout);
    return 0;
  }
  return shell::RunSim(options);
}
