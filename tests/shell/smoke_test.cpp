/*
 * Sets the virtual clock to 10, sleeps 5, expects 15.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

TEST(Smoke, VirtualClockAdvances) {
  platform::headless::SetClock(10);
  platform::SleepMs(5);
  EXPECT_EQ(platform::TimeGetTime(), 15u);
}
