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

// A clock whose sleeps end only on the next tick of a coarse system timer, as a plain sleep
// on Windows does (15.6 ms; a tick of 0 sleeps exactly); reading it costs a little time, so a
// busy wait moves on.
class CoarseClock final : public StepClock {
 public:
  CoarseClock(int64_t tickNs, int64_t granularityNs)
      : tickNs_(tickNs), granularityNs_(granularityNs) {}
  int64_t NowNs() override { return now_ += kReadNs; }
  void SleepUntilNs(int64_t ns) override {
    ++sleeps_;
    if (ns <= now_) return;
    now_ = tickNs_ == 0 ? ns : (ns + tickNs_ - 1) / tickNs_ * tickNs_;
  }
  int64_t SleepGranularityNs() const override { return granularityNs_; }
  int64_t Peek() const { return now_; }
  int sleeps() const { return sleeps_; }

 private:
  static constexpr int64_t kReadNs = 1'000;
  int64_t tickNs_;
  int64_t granularityNs_;
  int64_t now_ = 7'000'000;  // not on a tick
  int sleeps_ = 0;
};

struct CoarseCase {
  int32_t periodMs;
  int64_t tickNs;
};

class StepTimerOnACoarseClock : public ::testing::TestWithParam<CoarseCase> {};

// Each step of a ride ends at its deadline, never before it and never a tick after it, so a
// ride of many steps lasts its steps' sum and no more.
TEST_P(StepTimerOnACoarseClock, StepsNeitherEndEarlyNorDrift) {
  const CoarseCase param = GetParam();
  CoarseClock clock(param.tickNs, param.tickNs);
  StepTimer timer(clock);
  constexpr int kSteps = 4'000;  // a ride of 40 s at 10 ms
  const int64_t periodNs = int64_t{param.periodMs} * 1'000'000;
  const int64_t rideStart = clock.Peek();
  for (int step = 0; step < kSteps; ++step) {
    timer.Start(param.periodMs);
    const int64_t start = clock.Peek();
    timer.Wait();
    const int64_t length = clock.Peek() - start;
    ASSERT_GE(length, periodNs) << "step " << step;
    ASSERT_LT(length, periodNs + 50'000) << "step " << step;
  }
  EXPECT_LT(clock.Peek() - rideStart, kSteps * (periodNs + 50'000));
}

INSTANTIATE_TEST_SUITE_P(Ticks, StepTimerOnACoarseClock,
                         ::testing::Values(CoarseCase{10, 15'625'000}, CoarseCase{16, 15'625'000},
                                           CoarseCase{50, 15'625'000}, CoarseCase{10, 1'000'000},
                                           CoarseCase{10, 0}));

// Steps longer than a tick still sleep for most of their length instead of keeping a core busy.
TEST(StepTimerOnACoarseClock, LongStepsSleep) {
  CoarseClock clock(15'625'000, 15'625'000);
  StepTimer timer(clock);
  for (int step = 0; step < 10; ++step) {
    timer.Start(50);
    timer.Wait();
  }
  EXPECT_EQ(clock.sleeps(), 10);
}

}  // namespace
}  // namespace qd
