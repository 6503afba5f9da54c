// The clock of a page that is put away: a ride paced by the step timer keeps the sum of its
// periods however long the page was hidden or frozen, and the hidden time passes outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/pausable_clock.h"

namespace qd {
namespace {

constexpr int64_t kMs = 1'000'000;

// One stretch during which the page is away, in the underlying clock's time.
struct Away {
  int64_t fromNs;
  int64_t untilNs;
};

// A browser page's clock: time moves only by the game's work and by sleeps. A hidden page's
// timer still fires (late, or on time); a frozen page runs nothing until it is back, so a
// sleep that a freeze overlaps ends only then. The page's signals are the stretches' ends.
class PageClock final : public StepClock, public PauseSignals {
 public:
  PageClock(std::vector<Away> away, bool frozen) : away_(std::move(away)), frozen_(frozen) {}

  int64_t NowNs() override { return now_; }
  void SleepUntilNs(int64_t ns) override {
    now_ = std::max(now_, ns);
    if (!frozen_) return;
    for (const Away& a : away_) {
      if (a.fromNs < now_ && a.untilNs > now_) now_ = a.untilNs;
    }
  }
  int64_t SleepGranularityNs() const override { return 0; }
  bool WakesLate() const override { return true; }

  bool NextChange(PauseChange& change) override {
    if (next_ >= away_.size() * 2) return false;
    const Away& a = away_[next_ / 2];
    const bool paused = next_ % 2 == 0;
    const int64_t at = paused ? a.fromNs : a.untilNs;
    if (at > now_) return false;
    change = PauseChange{paused, at};
    ++next_;
    return true;
  }
  void WaitForChange() override {
    ++waits_;
    if (next_ >= away_.size() * 2) {
      ADD_FAILURE() << "waited for a change that never comes";
      return;
    }
    const Away& a = away_[next_ / 2];
    now_ = std::max(now_, next_ % 2 == 0 ? a.fromNs : a.untilNs);
  }

  void Work(int64_t ns) { now_ += ns; }
  int waits() const { return waits_; }

 private:
  std::vector<Away> away_;
  bool frozen_;
  size_t next_ = 0;
  int64_t now_ = 0;
  int waits_ = 0;
};

struct PauseCase {
  std::string name;
  std::vector<Away> away;
  bool frozen;
};

void PrintTo(const PauseCase& c, std::ostream* out) {
  *out << c.name;
}

class PausableClockRide : public ::testing::TestWithParam<PauseCase> {};

// 20 steps of 25 ms, each with 3 ms of the game's work before its Start, as a ride's steps
// pump events and move the ball: from the first Start the steps take 500 ms of the clock, and
// the underlying time is that plus every stretch the page was away.
TEST_P(PausableClockRide, TheRideKeepsItsPeriodsAndTheAwayTimeIsLeftOut) {
  const PauseCase& c = GetParam();
  PageClock page(c.away, c.frozen);
  PausableClock clock(page, page);
  StepTimer timer(clock);
  page.Work(3 * kMs);
  const int64_t start = clock.NowNs();
  for (int step = 0; step < 20; ++step) {
    if (step > 0) page.Work(3 * kMs);
    timer.Start(25);
    timer.Wait();
  }
  int64_t away = 0;
  for (const Away& a : c.away) away += a.untilNs - a.fromNs;
  EXPECT_EQ(clock.NowNs() - start, 500 * kMs);
  EXPECT_EQ(page.NowNs() - 3 * kMs, 500 * kMs + away);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PausableClockRide,
    ::testing::Values(
        PauseCase{"NeverAway", {}, false},
        // Put away while the game works between a wait and the next Start.
        PauseCase{"HiddenBeforeAStep", {{79 * kMs, 10'079 * kMs}}, false},
        PauseCase{"HiddenDuringAWait", {{135 * kMs, 10'135 * kMs}}, false},
        PauseCase{"FrozenDuringAWait", {{135 * kMs, 10'135 * kMs}}, true},
        PauseCase{"HiddenTwice", {{60 * kMs, 10'060 * kMs}, {10'300 * kMs, 13'300 * kMs}}, false},
        PauseCase{"FrozenTwice", {{60 * kMs, 10'060 * kMs}, {10'300 * kMs, 13'300 * kMs}}, true},
        PauseCase{"ShownAgainAtOnce", {{140 * kMs, 140 * kMs}}, false}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

TEST(PausableClock, StandsStillWhileAwayAndGoesOnFromThere) {
  PageClock page({{100 * kMs, 5'100 * kMs}}, false);
  PausableClock clock(page, page);
  page.Work(100 * kMs);
  EXPECT_EQ(clock.NowNs(), 100 * kMs);
  EXPECT_TRUE(clock.Paused());
  page.Work(2'000 * kMs);  // the game's clock read while away: it has not moved
  EXPECT_EQ(clock.NowNs(), 100 * kMs);
  page.Work(3'000 * kMs);  // back at 5.1 s
  EXPECT_FALSE(clock.Paused());
  page.Work(40 * kMs);
  EXPECT_EQ(clock.NowNs(), 140 * kMs);
}

TEST(PausableClock, ASleepWaitsForThePageInsteadOfSpinning) {
  PageClock page({{10 * kMs, 8'010 * kMs}}, false);
  PausableClock clock(page, page);
  clock.SleepUntilNs(30 * kMs);
  EXPECT_EQ(clock.NowNs(), 30 * kMs);
  EXPECT_EQ(page.NowNs(), 8'030 * kMs);
  EXPECT_EQ(page.waits(), 1);  // one wait for the page's return, not a loop of short sleeps
}

TEST(PausableClock, AChangeStampedBeforeAReadingNeverTurnsTheClockBack) {
  // The page learns that it was hidden at 90 ms only after the game read the clock at 100 ms.
  class LateSignals final : public PauseSignals {
   public:
    bool NextChange(PauseChange& change) override {
      if (taken_ || !ready) return false;
      taken_ = true;
      change = PauseChange{true, 90 * kMs};
      return true;
    }
    void WaitForChange() override {}
    bool ready = false;

   private:
    bool taken_ = false;
  };
  PageClock page({}, false);
  LateSignals signals;
  PausableClock clock(page, signals);
  page.Work(100 * kMs);
  const int64_t before = clock.NowNs();
  signals.ready = true;
  EXPECT_GE(clock.NowNs(), before);
}

}  // namespace
}  // namespace qd
