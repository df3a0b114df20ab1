#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/clock_headless.h"

namespace {

// The headless wall clock reads the machine's until a run fixes it; from
// then on it runs with the virtual clock, forward moves only, in whole
// seconds.
TEST(HeadlessWallClock, RunsOnFromWhereARunFixedItWithTheVirtualClock) {
  platform::UseBackend(platform::Backend::Headless);
  const int64_t machine = static_cast<int64_t>(std::time(nullptr));
  EXPECT_LE(std::abs(platform::WallClockSeconds() - machine), 5);

  platform::headless::SetClock(4'000'000'000u);
  platform::headless::SetWallClock(1'798'921'800);
  EXPECT_EQ(platform::WallClockSeconds(), 1'798'921'800);
  platform::headless::AdvanceClock(999);
  EXPECT_EQ(platform::WallClockSeconds(), 1'798'921'800);
  platform::SleepMs(1);
  EXPECT_EQ(platform::WallClockSeconds(), 1'798'921'801);
  // A jump forward to a reading across the 32-bit timer's wrap.
  platform::headless::SetClock(4'000'000'000u + 300'000'000u);
  EXPECT_EQ(platform::WallClockSeconds(), 1'798'921'800 + 300'000);
  // A jump back does not take the wall clock back.
  platform::headless::SetClock(5);
  EXPECT_EQ(platform::WallClockSeconds(), 1'798'921'800 + 300'000);
  platform::UseBackend(platform::Backend::Real);
}

}  // namespace
