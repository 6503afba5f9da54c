// The step timer: a period that starts, then a wait that returns once the period is over.
#pragma once

#include <cstdint>

namespace qd {

// The clock and the sleep a step timer waits with.
class StepClock {
 public:
  virtual ~StepClock() = default;
  // Readies the calling thread for precise sleeps (the thread that makes the timer).
  virtual void PrepareThread() {}
  // Nanoseconds of a monotonic clock.
  virtual int64_t NowNs() = 0;
  // Sleeps until about ns; may end late, by up to SleepGranularityNs and scheduling delays.
  virtual void SleepUntilNs(int64_t ns) = 0;
  // How late a sleep may end by the system's timer tick alone (0 for a precise sleep).
  virtual int64_t SleepGranularityNs() const = 0;
  // Whether a sleep may wake well past its deadline (browser timers): the next period then
  // starts at the deadline that passed, so late wake-ups do not lengthen a ride.
  virtual bool WakesLate() const { return false; }
  // Gives the system its turn without waiting for any deadline (a browser page draws the
  // canvas and takes input then); asked only of clocks that wake late.
  virtual void GiveTurn() {}
};

// The system's own clock and its most precise sleep.
StepClock& SystemStepClock();

// Paces a draw-then-wait loop: no faster than one step per period, a late step is not made
// up later, and the wait ends within a few tens of microseconds of its deadline without
// keeping a core busy for the whole wait. The next period starts when the wait returns, and a
// Start soon after continues from there. On a clock that wakes late, the wait sleeps to the
// deadline itself and the next period starts at that deadline, so timer jitter is taken back
// by the next step; at most three quarters of a period are taken back, so no step is ever
// shorter than a quarter of its period. There every wait gives the system its turn at least
// once, also a wait whose step overran, so a page whose every step runs late still shows its
// frames and takes input.
class StepTimer {
 public:
  StepTimer() : StepTimer(SystemStepClock()) {}
  explicit StepTimer(StepClock& clock);

  // Starts a period of that many milliseconds: now, or where the last wait's period ended
  // when that wait returned less than the new period ago.
  void Start(int32_t ms);
  // Returns once the current period has run out; the next period starts when it returns.
  void Wait();
  // How long before the deadline the coarse sleep ends (the rest is a short busy wait).
  int64_t MarginNs() const { return marginNs_; }
  // Where the current period ends, by the timer's own arithmetic.
  int64_t DeadlineNs() const { return startNs_ + periodNs_; }
  // The length of each period since the last Start.
  int64_t PeriodNs() const { return periodNs_; }
  // The clock as the timer read it when the last Start was called, when the last wait began
  // and when it returned: a step trace rebuilds the periods from these and checks the
  // timer's arithmetic against its own.
  int64_t StartCalledNs() const { return startCalledNs_; }
  int64_t WaitEnteredNs() const { return waitEnteredNs_; }
  int64_t ReturnedNs() const { return waitReturnNs_; }
  // Whether a period after a wait starts at the deadline that passed (a clock that wakes late).
  bool ResumesAtDeadline() const { return clock_->WakesLate(); }

 private:
  void LearnOversleep(int64_t ns);
  void WaitWakingLate();
  void Returned(int64_t nowNs);
  // The start of a period that was due at dueNs, for a timer woken at nowNs.
  int64_t Resume(int64_t dueNs, int64_t nowNs) const;

  StepClock* clock_;
  int64_t periodNs_ = 0;
  int64_t startNs_ = 0;
  int64_t marginNs_;
  // When the last wait returned, if no Start came since: a Start soon after continues.
  int64_t waitReturnNs_ = 0;
  bool afterWait_ = false;
  int64_t startCalledNs_ = 0;
  int64_t waitEnteredNs_ = 0;
};

// Nanoseconds of the monotonic clock.
int64_t MonotonicNs();

}  // namespace qd
