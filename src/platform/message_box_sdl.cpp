#include "platform/message_box_sdl.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>

#include "platform/single_instance.h"
#include "platform/stop_signals.h"

namespace platform::sdl {
namespace {

// SDL shows the X11 box from a child it forks without exec. Such a child
// would inherit the game's lock and its stop handling (which only raises a
// flag), and a game killed meanwhile would leave it behind, holding the lock
// so that every later start found the game running. The fork handler below
// makes the child of a box hold nothing: the lock closed, the stop signals
// at their defaults, and ended by the system when the game ends.
volatile sig_atomic_t g_showing = 0;
pid_t g_game = 0;

void InBoxChild() {
  if (g_showing == 0) return;  // another fork: not ours to change
  CloseFolderLocksInChild();
  DefaultStopSignalsInChild();
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != g_game) raise(SIGKILL);  // the game ended before the signal was set
}

// The detail went to standard error only; the box keeps its fixed wording
// as its first line, with the plain line under it.
void ShowErrorBox(const char* text, const char* caption, const char*, const char* plain) {
  const std::string body = plain != nullptr && plain[0] != '\0' ? std::string(text) + "\n\n" + plain : text;
  static const bool handler_set = pthread_atfork(nullptr, nullptr, InBoxChild) == 0;
  (void)handler_set;
  g_game = getpid();
  g_showing = 1;
  // Fails quietly when no display can be reached; the line on standard error
  // stays.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, body.c_str(), nullptr);
  g_showing = 0;
}

}  // namespace

const MessageBoxForm kMessageBoxForm = {
    .show_error_box = ShowErrorBox,
};

}  // namespace platform::sdl
