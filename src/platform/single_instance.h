#pragma once
#include "platform/status.h"

// One copy of the game per game folder, whatever the environment says: an
// exclusive lock on the file ".lock" inside the folder (the player's own, so
// no other user can make or hold it). The system drops the lock when the
// process ends, a crash included; an orderly end also removes the file.
// krv-sim takes the same lock on its run folder.

namespace platform {

// The lock file's name inside a folder.
constexpr const char* kLockFileName = ".lock";

// Takes the lock of `folder` for this process. Ok: this process holds it
// now (until ReleaseFolderLocks or its end). A failure says why; `in_use`
// tells whether that is because another process holds it (set to false on
// any other outcome: the file cannot be made, a folder or a link is at its
// name, ...).
Status AcquireFolderLock(const char* folder, bool& in_use);

// Gives up every lock this process took, removing each lock file (only the
// file it locked: one another copy has made since stays).
void ReleaseFolderLocks();

// In a child process just forked (nothing but async-signal-safe calls):
// closes the child's copies of the lock descriptors, so that a child that
// outlives the game holds no lock. The parent's locks stay.
void CloseFolderLocksInChild();

}  // namespace platform
