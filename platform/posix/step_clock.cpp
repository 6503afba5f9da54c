// The step timer's clock on Linux: CLOCK_MONOTONIC and absolute clock_nanosleep.
#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

#include "platform/step_timer.h"

namespace qd {
namespace {

timespec ToTimespec(int64_t ns) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  t.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  return t;
}

class PosixStepClock final : public StepClock {
 public:
  void PrepareThread() override {
    // The kernel may add up to 50 us of slack to every sleep of this thread; a step timer
    // wants its sleeps to end when asked.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  }
  int64_t NowNs() override { return MonotonicNs(); }
  void SleepUntilNs(int64_t ns) override {
    const timespec t = ToTimespec(ns);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
  }
  int64_t SleepGranularityNs() const override { return 0; }
};

}  // namespace

int64_t MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

StepClock& SystemStepClock() {
  static PosixStepClock clock;
  return clock;
}

}  // namespace qd
