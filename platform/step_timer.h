// The step timer: a period that starts, then a wait that returns once the period is over.
#pragma once

#include <cstdint>
#include <ctime>

namespace qd {

// Paces a draw-then-wait loop: no faster than one step per period, a late step is not made
// up later, and the wait ends within a few tens of microseconds of its deadline without
// keeping a core busy for the whole wait.
class StepTimer {
 public:
  StepTimer();

  // Starts a period of that many milliseconds now.
  void Start(int32_t ms);
  // Returns once the current period has run out; the next period starts when it returns.
  void Wait();
  // How long before the deadline the coarse sleep ends (the rest is a short busy wait).
  int64_t MarginNs() const { return marginNs_; }

 private:
  void SleepUntil(int64_t ns);
  void LearnOversleep(int64_t ns);

  int64_t periodNs_ = 0;
  int64_t startNs_ = 0;
  int64_t marginNs_;
};

// Nanoseconds of the monotonic clock.
int64_t MonotonicNs();

}  // namespace qd
