// The step timer: an absolute sleep to just before the deadline, then a short busy wait.
#include "platform/step_timer.h"

#include <sys/prctl.h>

#include <algorithm>
#include <cerrno>

namespace qd {
namespace {

// The coarse sleep ends this far ahead of the deadline at first; the margin then follows
// how late the sleeps of this machine actually wake, within bounds: the busy rest of a wait
// never costs more than a fifth of a millisecond of processor time, even on a loaded machine
// where wake-ups come late anyway.
constexpr int64_t kInitialMarginNs = 120'000;
constexpr int64_t kMinMarginNs = 50'000;
constexpr int64_t kMaxMarginNs = 200'000;

timespec ToTimespec(int64_t ns) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  t.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  return t;
}

}  // namespace

int64_t MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

StepTimer::StepTimer() : marginNs_(kInitialMarginNs) {
  // The kernel may add up to 50 us of slack to every sleep of this thread; a step timer
  // wants its sleeps to end when asked.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  startNs_ = MonotonicNs();
}

void StepTimer::Start(int32_t ms) {
  periodNs_ = static_cast<int64_t>(std::max<int32_t>(ms, 0)) * 1'000'000;
  startNs_ = MonotonicNs();
}

void StepTimer::Wait() {
  const int64_t deadline = startNs_ + periodNs_;
  const int64_t wakeAt = deadline - marginNs_;
  if (MonotonicNs() < wakeAt) {
    SleepUntil(wakeAt);
    LearnOversleep(MonotonicNs() - wakeAt);
  }
  int64_t now = MonotonicNs();
  while (now < deadline) now = MonotonicNs();
  startNs_ = now;
}

void StepTimer::SleepUntil(int64_t ns) {
  const timespec t = ToTimespec(ns);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
  }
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
