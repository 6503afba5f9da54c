// The step timer: a sleep to just before the deadline, then a short busy wait.
#include "platform/step_timer.h"

#include <algorithm>

namespace qd {
namespace {

// The coarse sleep ends this far ahead of the deadline at first; the margin then follows
// how late the sleeps of this machine actually wake, within bounds: the busy rest of a wait
// never costs more than a fifth of a millisecond of processor time, even on a loaded machine
// where wake-ups come late anyway.
constexpr int64_t kInitialMarginNs = 120'000;
constexpr int64_t kMinMarginNs = 50'000;
constexpr int64_t kMaxMarginNs = 200'000;

// On a clock that wakes late (a browser page, which must not spin), a wait sleeps to the
// deadline itself and busy-waits only when less than this is left.
constexpr int64_t kLateClockBusyNs = 100'000;

}  // namespace

StepTimer::StepTimer(StepClock& clock) : clock_(&clock), marginNs_(kInitialMarginNs) {
  clock_->PrepareThread();
  startNs_ = clock_->NowNs();
}

void StepTimer::Start(int32_t ms) {
  periodNs_ = static_cast<int64_t>(std::max<int32_t>(ms, 0)) * 1'000'000;
  const int64_t now = clock_->NowNs();
  startCalledNs_ = now;
  // A Start soon after a wait (the game pumped its events and moved the ball in between)
  // continues from where that wait's period ended: that work belongs to the new step as its
  // drawing does, so a ride lasts the sum of its periods however slow the event pump is.
  // After a pause of a whole period or more (the game idled between scenes) the period
  // starts now.
  const bool continues = afterWait_ && now - waitReturnNs_ < periodNs_;
  startNs_ = continues ? Resume(startNs_, now) : now;
  afterWait_ = false;
}

void StepTimer::Wait() {
  if (clock_->WakesLate()) {
    WaitWakingLate();
    return;
  }
  const int64_t deadline = startNs_ + periodNs_;
  // A sleep that rounds up to the system's tick wakes up to a tick late: it is asked to end
  // that much earlier, so that it never overruns the deadline. A wait shorter than a tick is
  // all busy.
  const int64_t wakeAt = deadline - marginNs_ - clock_->SleepGranularityNs();
  waitEnteredNs_ = clock_->NowNs();
  if (waitEnteredNs_ < wakeAt) {
    clock_->SleepUntilNs(wakeAt);
    LearnOversleep(clock_->NowNs() - wakeAt);
  }
  int64_t now = clock_->NowNs();
  while (now < deadline) now = clock_->NowNs();
  startNs_ = now;
  Returned(now);
}

void StepTimer::Returned(int64_t nowNs) {
  waitReturnNs_ = nowNs;
  afterWait_ = true;
}

void StepTimer::WaitWakingLate() {
  const int64_t deadline = startNs_ + periodNs_;
  int64_t now = clock_->NowNs();
  waitEnteredNs_ = now;
  if (now >= deadline) {
    // The step's own work overran its period: the page still gets its turn (without it a
    // page whose every step overran would show no frame and take no input until the ride
    // ended), then the next period starts, and the lost time is not made up by shorter steps.
    clock_->GiveTurn();
    now = clock_->NowNs();
    startNs_ = now;
    Returned(now);
    return;
  }
  bool slept = false;
  while (now < deadline) {
    if (deadline - now > kLateClockBusyNs) {
      clock_->SleepUntilNs(deadline);
      slept = true;
    }
    now = clock_->NowNs();
  }
  if (!slept) {
    // Less than the busy rest was left: the turn comes after the deadline, and the next
    // period takes its time back as it does a late wake-up.
    clock_->GiveTurn();
    now = clock_->NowNs();
  }
  startNs_ = Resume(deadline, now);
  Returned(now);
}

int64_t StepTimer::Resume(int64_t dueNs, int64_t nowNs) const {
  // A wake-up late by timer jitter is taken back from the next period, as is the game's work
  // before a Start; more than three quarters of a period (a throttled or stalled page) leaves
  // the next step a quarter, so the ride never races through a burst of empty steps.
  return std::max(dueNs, nowNs - periodNs_ / 4 * 3);
}

void StepTimer::LearnOversleep(int64_t ns) {
  // Keep the margin a little above the recent late wake-ups: a late wake-up widens it at
  // once, punctual ones narrow it slowly.
  const int64_t wanted = std::clamp<int64_t>(ns + ns / 2 + 20'000, kMinMarginNs, kMaxMarginNs);
  if (wanted > marginNs_) {
    marginNs_ = wanted;
  } else {
    marginNs_ -= (marginNs_ - wanted) / 16;
  }
}

}  // namespace qd
