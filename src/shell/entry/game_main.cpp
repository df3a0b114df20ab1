// project-krv: the game. Ends with exit code 0 in every case.
#include "platform/backend.h"
#include "shell/game.h"

int main() {
  platform::UseBackend(platform::Backend::Real);
  shell::RunGame();
  return 0;
}
