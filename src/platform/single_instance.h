#pragma once

// The per-user single-instance lock. Taken first thing at start-up; the system
// releases it when the process ends, a crash included.

namespace platform {

// True when this process now holds the lock of that name; false when another
// process already holds it (the caller then ends at once, silently).
bool AcquireSingleInstance(const char* name);

// The same rule for one folder: true when this process now holds the lock of
// the folder itself (nothing is created anywhere); false when another process
// holds it. Used by the headless runner, whose runs are per folder.
bool AcquireFolderLock(const char* folder);

}  // namespace platform
