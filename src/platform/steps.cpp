/*
 * Joins each step into one string and hands it to a single stored callback, which runs before
 * NoteStep returns.
 */
#include "platform/steps.h"

#include <utility>

namespace platform {
namespace {
StepObserver g_observer;
}  // namespace

void SetStepObserver(StepObserver observer) { g_observer = std::move(observer); }

bool IsWatchingSteps() { return static_cast<bool>(g_observer); }

void NoteStep(const char* what, const char* name) {
  if (!g_observer) return;
  std::string step = what;
  if (name != nullptr) {
    step += ' ';
    step += name;
  }
  g_observer(step);
}

}  // namespace platform
