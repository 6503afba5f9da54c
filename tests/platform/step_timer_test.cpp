// The step timer's rules: never early, and a late step is not made up later. Only lower
// bounds are checked here; how close to the deadline it wakes is measured in bench/.
#include <gtest/gtest.h>

#include <thread>

#include "platform/step_timer.h"

namespace qd {
namespace {

TEST(StepTimer, NoStepIsShorterThanItsPeriod) {
  StepTimer timer;
  for (int32_t period : {1, 5, 12}) {
    for (int step = 0; step < 5; ++step) {
      const int64_t start = MonotonicNs();
      timer.Start(period);
      timer.Wait();
      EXPECT_GE(MonotonicNs() - start, int64_t{period} * 1'000'000) << "period " << period;
    }
  }
}

TEST(StepTimer, WaitsWithoutANewStartNeverRunFasterThanThePeriod) {
  // Draw-then-wait without a new Start: each wait is a whole period after the last one.
  StepTimer timer;
  const int64_t start = MonotonicNs();
  timer.Start(4);
  for (int step = 0; step < 6; ++step) timer.Wait();
  EXPECT_GE(MonotonicNs() - start, 6 * 4'000'000);
}

TEST(StepTimer, ALateStepIsNotMadeUpLater) {
  StepTimer timer;
  timer.Start(10);
  std::this_thread::sleep_for(std::chrono::milliseconds(25));  // the step ran long
  const int64_t late = MonotonicNs();
  timer.Wait();  // returns at once; the next period starts now
  timer.Wait();  // a whole period again, not the remainder "owed" by the late step
  EXPECT_GE(MonotonicNs() - late, 10'000'000);
}

TEST(StepTimer, ZeroAndNegativePeriodsDoNotWait) {
  StepTimer timer;
  const int64_t start = MonotonicNs();
  timer.Start(0);
  timer.Wait();
  timer.Start(-5);  // a bad period must not turn into a very long one
  timer.Wait();
  EXPECT_LT(MonotonicNs() - start, 1'000'000'000);
}

}  // namespace
}  // namespace qd
