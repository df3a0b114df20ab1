// project-krv: the game. Ends with exit code 0 in every case.
#include <memory>

#include "platform/backend.h"
#include "shell/game.h"

int main() {
  platform::UseBackend(platform::Backend::Real);
  // The world holds every table of a play: too big for the stack.
  const auto game = std::make_unique<shell::Game>();
  shell::RunGame(*game);
  return 0;
}
