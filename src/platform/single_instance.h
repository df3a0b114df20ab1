#pragma once

// The per-user single-instance lock. Taken first thing at start-up; the system
// releases it when the process ends, a crash included.

namespace platform {

// True when this process now holds the lock of that name; false when another
// process already holds it (the caller then ends at once, silently).
bool AcquireSingleInstance(const char* name);

}  // namespace platform
