/*
 * Holds the process-wide platform choice, which is Real until UseBackend changes it.
 */
#include "platform/backend.h"

namespace platform {
namespace {
Backend g_backend = Backend::Real;
}

void UseBackend(Backend backend) { g_backend = backend; }
Backend CurrentBackend() { return g_backend; }

}  // namespace platform
