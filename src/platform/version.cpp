/*
 * Gives the version text set by the build, or "0" without one.
 */
#include "platform/version.h"

#ifndef KRV_VERSION
#define KRV_VERSION "0"
#endif

namespace platform {

const char* GameVersion() { return KRV_VERSION; }

}  // namespace platform
