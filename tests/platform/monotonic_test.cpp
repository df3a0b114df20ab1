#include "platform/monotonic.h"

#include <gtest/gtest.h>

namespace {

TEST(Monotonic, TheMomentOfAReadingIsWhenTheTimerFirstShowsIt) {
  // Readings ahead: the moment is the start of that millisecond, whatever
  // the timer's wrap. (A few milliseconds ahead at least, so that the clock
  // moving on between the calls does not make one of them now.)
  for (const uint32_t ahead : {5u, 17u, 1000u, 0x7FFFFFF0u}) {
    const uint32_t reading = platform::MonotonicReading() + ahead;
    const int64_t moment = platform::MomentOfReading(reading);
    EXPECT_EQ(moment % 1000000, 0) << ahead;
    EXPECT_EQ(static_cast<uint32_t>(moment / 1000000), reading) << ahead;
    EXPECT_GT(moment, platform::MonotonicNs()) << ahead;
  }
  // Now's reading and readings behind it: the moment is now.
  for (const uint32_t behind : {0u, 1u, 40u, 0x80000000u}) {
    const int64_t before = platform::MonotonicNs();
    const int64_t moment = platform::MomentOfReading(platform::MonotonicReading() - behind);
    EXPECT_GE(moment, before) << behind;
    EXPECT_LE(moment, platform::MonotonicNs()) << behind;
  }
}

TEST(Monotonic, ASleepUntilAMomentEndsAtItNotBefore) {
  const int64_t moment = platform::MomentOfReading(platform::MonotonicReading() + 2);
  platform::SleepUntil(moment);
  EXPECT_GE(platform::MonotonicNs(), moment);
  EXPECT_LT(platform::MonotonicReading() - static_cast<uint32_t>(moment / 1000000), 1000u);
}

}  // namespace
