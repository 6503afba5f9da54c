// The step timer's rules: never early, a late step is not made up later, the work before a
// Start counts in its step, and on a clock that wakes late a ride still keeps its periods. On
// the real clock only lower bounds are checked; how close to the deadline it wakes is
// measured in bench/.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

#include "platform/step_timer.h"

namespace qd {
namespace {

// A ride of steps of several periods, each started right after the last wait, lasts at least
// the sum of its periods. (Single steps are measured on the fake clocks below: here the
// scheduler may run the test late after a wait, which the next step then takes back.)
TEST(StepTimer, NoRideIsShorterThanItsPeriods) {
  StepTimer timer;
  const int64_t rideStart = MonotonicNs();
  int64_t periods = 0;
  for (int32_t period : {1, 5, 12}) {
    for (int step = 0; step < 5; ++step) {
      timer.Start(period);
      timer.Wait();
      periods += int64_t{period} * 1'000'000;
      EXPECT_GE(MonotonicNs() - rideStart, periods) << "period " << period << " step " << step;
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
  void Work(int64_t ns) { now_ += ns; }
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
  int64_t start = rideStart;
  for (int step = 0; step < kSteps; ++step) {
    timer.Start(param.periodMs);
    timer.Wait();
    const int64_t length = clock.Peek() - start;
    start = clock.Peek();
    ASSERT_GE(length, periodNs) << "step " << step;
    ASSERT_LT(length, periodNs + 50'000) << "step " << step;
  }
  EXPECT_LT(clock.Peek() - rideStart, kSteps * (periodNs + 50'000));
}

INSTANTIATE_TEST_SUITE_P(Ticks, StepTimerOnACoarseClock,
                         ::testing::Values(CoarseCase{10, 15'625'000}, CoarseCase{16, 15'625'000},
                                           CoarseCase{50, 15'625'000}, CoarseCase{10, 1'000'000},
                                           CoarseCase{10, 0}));

// The game's work between a wait and the next Start (its event pump, the ball's move) is part
// of the next step: a ride lasts its periods' sum however long that work takes.
TEST_P(StepTimerOnACoarseClock, WorkBeforeAStartCountsInItsStep) {
  const CoarseCase param = GetParam();
  const int64_t periodNs = int64_t{param.periodMs} * 1'000'000;
  for (int64_t workNs :
       {int64_t{100'000}, int64_t{1'000'000}, int64_t{3'000'000}, periodNs * 6 / 10}) {
    SCOPED_TRACE(workNs);
    CoarseClock clock(param.tickNs, param.tickNs);
    StepTimer timer(clock);
    constexpr int kSteps = 500;
    const int64_t rideStart = clock.Peek();
    for (int step = 0; step < kSteps; ++step) {
      clock.Work(workNs);
      timer.Start(param.periodMs);
      clock.Work(workNs / 2);  // the drawing
      timer.Wait();
    }
    const int64_t ride = clock.Peek() - rideStart;
    EXPECT_GE(ride, kSteps * periodNs + workNs);
    EXPECT_LT(ride, kSteps * (periodNs + 50'000) + workNs);
  }
}

// Work of a whole period or more before a Start is a pause between scenes, not part of a
// step: the period starts afresh.
TEST(StepTimerOnACoarseClock, APauseBeforeAStartStartsAfresh) {
  CoarseClock clock(0, 0);
  StepTimer timer(clock);
  timer.Start(10);
  timer.Wait();
  clock.Work(10'000'000);
  const int64_t paused = clock.Peek();
  timer.Start(10);
  timer.Wait();
  EXPECT_GE(clock.Peek() - paused, 10'000'000);
}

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

// A browser-like clock: a sleep wakes at its deadline plus a lateness drawn from a table,
// and sometimes (as a timer of whole milliseconds may) before it; a yield comes back after
// the next lateness, as a sleep of no time does. Reading costs a microsecond, so the longest
// run of reads without a sleep or yield is the longest busy wait.
class LateClock final : public StepClock {
 public:
  explicit LateClock(std::vector<int64_t> latenessNs, int64_t earlyNs = 0)
      : lateness_(std::move(latenessNs)), earlyNs_(earlyNs) {}
  int64_t NowNs() override {
    longestSpinNs_ = std::max(longestSpinNs_, spinNs_ += kReadNs);
    return now_ += kReadNs;
  }
  void SleepUntilNs(int64_t ns) override {
    spinNs_ = 0;
    ++sleeps_;
    // Every other sleep ends early by earlyNs, the rest late by the next drawn lateness.
    if (earlyNs_ > 0 && sleeps_ % 2 == 1) {
      now_ = std::max(now_, ns - earlyNs_);
      return;
    }
    now_ = std::max(now_, ns + lateness_[next_++ % lateness_.size()]);
  }
  void GiveTurn() override {
    spinNs_ = 0;
    ++yields_;
    now_ += lateness_[next_++ % lateness_.size()];
  }
  int64_t SleepGranularityNs() const override { return 0; }
  bool WakesLate() const override { return true; }
  void Work(int64_t ns) {
    spinNs_ = 0;
    now_ += ns;
  }
  int64_t Peek() const { return now_; }
  int64_t LongestSpinNs() const { return longestSpinNs_; }
  // How often the page had its turn: sleeps and yields.
  int Turns() const { return sleeps_ + yields_; }
  int Yields() const { return yields_; }

 private:
  static constexpr int64_t kReadNs = 1'000;
  std::vector<int64_t> lateness_;
  int64_t earlyNs_;
  size_t next_ = 0;
  int64_t now_ = 3'000'000;
  int64_t spinNs_ = 0;
  int64_t longestSpinNs_ = 0;
  int sleeps_ = 0;
  int yields_ = 0;
};

// How browser timers wake: most wake-ups late by a fraction of a millisecond, a few by 8 to
// 12 ms (each a share in a thousand draws, the rest of the draws in the first range).
struct LatenessBand {
  int permille;
  double fromMs;
  double toMs;
};

struct LateCase {
  const char* name;
  std::vector<LatenessBand> bands;
  uint32_t seed;
};

void PrintTo(const LateCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<int64_t> DrawLateness(const LateCase& c, int count) {
  std::mt19937 random(c.seed);
  std::uniform_int_distribution<int> band(0, 999);
  std::vector<int64_t> drawn;
  for (int i = 0; i < count; ++i) {
    const int pick = band(random);
    int below = 0;
    LatenessBand chosen = c.bands.front();
    for (const LatenessBand& b : c.bands) {
      below += b.permille;
      if (pick < below) {
        chosen = b;
        break;
      }
    }
    std::uniform_real_distribution<double> ms(chosen.fromMs, chosen.toMs);
    drawn.push_back(static_cast<int64_t>(ms(random) * 1'000'000));
  }
  return drawn;
}

class StepTimerWakingLate : public ::testing::TestWithParam<LateCase> {};

// A ride of 10 ms steps, each with 0.6 to 3 ms of its own work, lasts its periods' sum within
// half a percent however late the wake-ups come, whether each step starts its period (as a
// ride does) or only waits (as the failure scene's zoom does). No step is shorter than a
// quarter of its period, and no wait keeps the page busy for more than a tenth of a ms.
TEST_P(StepTimerWakingLate, ARideKeepsItsPeriods) {
  constexpr int kSteps = 4'000;
  constexpr int64_t kPeriodNs = 10'000'000;
  for (bool startEachStep : {true, false}) {
    SCOPED_TRACE(startEachStep ? "Start at each step" : "Start once");
    LateClock clock(DrawLateness(GetParam(), kSteps));
    StepTimer timer(clock);
    std::mt19937 random(GetParam().seed + 1);
    std::uniform_int_distribution<int64_t> work(500'000, 2'000'000);
    std::uniform_int_distribution<int64_t> pump(100'000, 1'000'000);
    const int64_t rideStart = clock.Peek();
    int64_t stepStart = rideStart;
    int64_t shortest = kPeriodNs;
    if (!startEachStep) timer.Start(10);
    for (int step = 0; step < kSteps; ++step) {
      clock.Work(pump(random));
      if (startEachStep) timer.Start(10);
      clock.Work(work(random));
      timer.Wait();
      shortest = std::min(shortest, clock.Peek() - stepStart);
      stepStart = clock.Peek();
    }
    const int64_t ride = clock.Peek() - rideStart;
    EXPECT_GE(ride, kSteps * kPeriodNs);
    EXPECT_LE(ride, kSteps * kPeriodNs * 1005 / 1000) << "ride " << ride / 1'000'000 << " ms";
    EXPECT_GE(shortest, kPeriodNs / 4);
    EXPECT_LE(clock.LongestSpinNs(), 101'000);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lateness, StepTimerWakingLate,
    ::testing::Values(LateCase{"AFractionOfAMs", {{1000, 0.2, 1.0}}, 1},
                      LateCase{"AFractionOfAMsAgain", {{1000, 0.0, 1.0}}, 2},
                      LateCase{"OneInAHundredBy8To12", {{990, 0.2, 1.0}, {10, 8.0, 12.0}}, 3},
                      LateCase{"OneInAHundredBy8To12Again", {{990, 0.2, 1.0}, {10, 8.0, 12.0}}, 4},
                      LateCase{
                          "SpreadUpTo12", {{900, 0.0, 1.0}, {90, 1.0, 6.0}, {10, 6.0, 12.0}}, 5},
                      LateCase{"AnythingUpTo7", {{1000, 0.0, 7.0}}, 6}),
    [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

// A step whose own work runs past its period is not made up: the wait returns as soon as the
// page has had its turn and the next step is a whole period again, with or without a Start in
// between.
TEST(StepTimerWakingLate, AnOverrunIsNotMadeUp) {
  for (bool startEachStep : {true, false}) {
    SCOPED_TRACE(startEachStep ? "Start at each step" : "Start once");
    LateClock clock({300'000});
    StepTimer timer(clock);
    timer.Start(10);
    clock.Work(25'000'000);
    const int64_t overran = clock.Peek();
    timer.Wait();
    EXPECT_LT(clock.Peek() - overran, 300'000 + 100'000);  // after the page's turn alone
    const int64_t next = clock.Peek();
    if (startEachStep) timer.Start(10);
    clock.Work(1'000'000);
    timer.Wait();
    EXPECT_GE(clock.Peek() - next, 10'000'000);
  }
}

// A wake-up later than whole periods (a page the browser throttled) shortens only the next
// step, to a quarter of its period, and the steps after it are whole periods: the ride does
// not race through the missed steps.
TEST(StepTimerWakingLate, AVeryLateWakeUpShortensOnlyTheNextStep) {
  for (int64_t lateNs : {9'000'000, 10'000'000, 35'000'000, 1'000'000'000}) {
    SCOPED_TRACE(lateNs);
    std::vector<int64_t> lateness(40, 0);
    lateness[5] = lateNs;
    LateClock clock(lateness);
    StepTimer timer(clock);
    std::vector<int64_t> steps;
    int64_t stepStart = clock.Peek();
    for (int step = 0; step < 20; ++step) {
      timer.Start(10);
      clock.Work(1'000'000);
      timer.Wait();
      steps.push_back(clock.Peek() - stepStart);
      stepStart = clock.Peek();
    }
    EXPECT_GE(steps[5], 10'000'000 + lateNs);
    EXPECT_GE(steps[6], 2'500'000);
    EXPECT_LT(steps[6], 2'600'000);
    for (int step = 7; step < 20; ++step) {
      EXPECT_GE(steps[step], 10'000'000) << "step " << step;
      EXPECT_LT(steps[step], 10'100'000) << "step " << step;
    }
  }
}

// Every wait gives the page its turn at least once, so its canvas shows the frames and input
// arrives whatever the steps cost: when every step overruns its period, and when each step
// leaves less than the busy rest of a wait. Neither shortens a ride below its periods nor
// lengthens it beyond what its work and the turns take; a step that sleeps needs no yield on
// top.
struct TurnCase {
  const char* name;
  int64_t workNs;  // each step's own work, for 10 ms steps
  int64_t turnNs;  // how late a yield comes back
  bool yields;     // whether the waits need a yield beside their sleeps
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.name;
}

class StepTimerTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(StepTimerTurns, EveryWaitGivesThePageItsTurn) {
  constexpr int kSteps = 200;
  constexpr int64_t kPeriodNs = 10'000'000;
  const TurnCase& c = GetParam();
  LateClock clock({c.turnNs});
  StepTimer timer(clock);
  const int64_t rideStart = clock.Peek();
  int64_t stepStart = rideStart;
  for (int step = 0; step < kSteps; ++step) {
    timer.Start(10);
    clock.Work(c.workNs);
    const int turns = clock.Turns();
    const int64_t worked = clock.Peek();
    timer.Wait();
    ASSERT_GT(clock.Turns(), turns) << "step " << step;
    if (c.workNs > kPeriodNs) {
      // No wait beyond the turn: the overrun is not made longer either.
      EXPECT_LE(clock.Peek() - worked, c.turnNs + 10'000) << "step " << step;
    }
    EXPECT_GE(clock.Peek() - stepStart, std::min(c.workNs, kPeriodNs / 4)) << "step " << step;
    stepStart = clock.Peek();
  }
  EXPECT_EQ(clock.Yields() > 0, c.yields);
  const int64_t ride = clock.Peek() - rideStart;
  // A step lasts its period, or its work and the turn when they take longer.
  const int64_t paced = kSteps * std::max(kPeriodNs, c.workNs + c.turnNs);
  EXPECT_GE(ride, kSteps * kPeriodNs);
  EXPECT_LE(ride, paced * 1005 / 1000) << "ride " << ride / 1'000'000 << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Work, StepTimerTurns,
    ::testing::Values(TurnCase{"EveryStepOverruns", 25'000'000, 4'000'000, true},
                      TurnCase{"EveryStepJustOverruns", 10'000'000, 4'000'000, true},
                      TurnCase{"EveryStepLeavesUnderTheBusyRest", 9'920'000, 50'000, true},
                      TurnCase{"EveryStepLeavesTime", 2'000'000, 4'000'000, false}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// A sleep that ends well before the deadline is followed by another sleep, not by a busy wait
// through the rest.
TEST(StepTimerWakingLate, AnEarlyWakeUpSleepsAgain) {
  LateClock clock({0}, 1'000'000);
  StepTimer timer(clock);
  for (int step = 0; step < 50; ++step) {
    const int64_t start = clock.Peek();
    timer.Start(10);
    clock.Work(1'000'000);
    timer.Wait();
    EXPECT_GE(clock.Peek() - start, 10'000'000);
  }
  EXPECT_LE(clock.LongestSpinNs(), 101'000);
}

}  // namespace
}  // namespace qd
