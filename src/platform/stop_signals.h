#pragma once

// Ctrl+C (SIGINT), SIGTERM and the terminal closing (SIGHUP) ask the program
// to stop the way Escape does: the signal only raises a flag, and the program
// looks at it where it can stop cleanly (between the bodies of the unpack, at
// the top of the main loop), so the files it wrote go again and its settings
// are saved as after any other quit.

namespace platform {

// Installs the three handlers for as long as the object lives and puts the
// ones before it back afterwards. The flag starts lowered.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

// In a child process just forked (async-signal-safe): the three signals
// back to their default action, so that a child outliving the game can be
// stopped as any program can.
void DefaultStopSignalsInChild();

// True once one of the signals arrived while handlers were installed.
bool IsStopRequested();

}  // namespace platform
