#pragma once
#include <functional>
#include <string>

// A watch on the program's start-up and shut-down: the platform and the
// drawing layer name each step they take (a file read or written, the video,
// window, device, input and sound started or stopped, a texture loaded or
// released, a sleep, a frame presented) to an observer that a test installs.
// Without an observer nothing is kept and a step costs one test.

namespace platform {

using StepObserver = std::function<void(const std::string& step)>;

// Installs the observer (an empty one removes it).
void SetStepObserver(StepObserver observer);
bool IsWatchingSteps();
// The step "what" or "what name".
void NoteStep(const char* what, const char* name = nullptr);

}  // namespace platform
