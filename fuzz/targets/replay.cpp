// A replay file: read as it is, and read again with its length and checksum
// made to fit (so that changed bytes reach the reader's other checks); what
// is accepted is checked as replay_check.h says.
#include "replay_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::UseBackend(platform::Backend::Headless);
    return true;
  }();
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  krv_fuzz::ReadReplay(bytes);
  const std::string sealed = replay::SealReplayBytes(bytes);
  if (sealed != bytes) krv_fuzz::ReadReplay(sealed);
  return 0;
}
