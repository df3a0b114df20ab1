/*
 * Turns three signals into one flag for the program to poll. The outermost StopSignals saves the
 * handlers in place and installs its own; the last one to go puts them back.
 */
#include "platform/stop_signals.h"

#include <signal.h>

#include <array>

namespace platform {
namespace {

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t g_stop = 0;
std::array<struct sigaction, kStopSignals.size()> g_previous{};
int g_depth = 0;  // nested holders install once

void OnStopSignal(int) { g_stop = 1; }

}  // namespace

StopSignals::StopSignals() {
  // Installing again when nested would save OnStopSignal as the previous handler and lose the real
  // one.
  if (g_depth++ > 0) return;
  // Lowered before the handlers go in, so a signal arriving during the installation is kept.
  g_stop = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a file read or write goes on; the flag is looked at after it
  for (size_t i = 0; i < kStopSignals.size(); ++i) sigaction(kStopSignals[i], &action, &g_previous[i]);
}

StopSignals::~StopSignals() {
  if (--g_depth > 0) return;
  for (size_t i = 0; i < kStopSignals.size(); ++i) sigaction(kStopSignals[i], &g_previous[i], nullptr);
}

void DefaultStopSignalsInChild() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

bool IsStopRequested() { return g_stop != 0; }

}  // namespace platform
