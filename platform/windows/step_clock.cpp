// The step timer's clock on Windows: the performance counter and a high-resolution waitable
// timer (a plain sleep rounds up to the 15.6 ms system tick).
#include <windows.h>

#include "platform/step_timer.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace qd {
namespace {

// How late a wait of each kind may end: the high-resolution timer keeps to about half a
// millisecond; the ordinary one, with the system tick at 1 ms, to about two.
constexpr int64_t kHighResolutionSlackNs = 500'000;
constexpr int64_t kTickOneMsSlackNs = 2'000'000;

int64_t CounterFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

class WindowsStepClock final : public StepClock {
 public:
  WindowsStepClock() {
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                    TIMER_ALL_ACCESS);
    granularityNs_ = kHighResolutionSlackNs;
    if (!timer_) {
      // Systems before Windows 10 1803: the ordinary timer with the tick at 1 ms.
      timeBeginPeriod(1);
      timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
      granularityNs_ = kTickOneMsSlackNs;
    }
  }
  int64_t NowNs() override { return MonotonicNs(); }
  void SleepUntilNs(int64_t ns) override {
    const int64_t wait = ns - MonotonicNs();
    if (wait <= 0) return;
    LARGE_INTEGER due{};
    due.QuadPart = -(wait / 100);  // relative, in 100 ns units
    if (timer_ && SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(timer_, INFINITE);
    } else {
      Sleep(static_cast<DWORD>(wait / 1'000'000));
    }
  }
  int64_t SleepGranularityNs() const override { return granularityNs_; }

 private:
  HANDLE timer_ = nullptr;
  int64_t granularityNs_ = 0;
};

}  // namespace

int64_t MonotonicNs() {
  static const int64_t frequency = CounterFrequency();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  // Whole seconds and the rest apart, so that the product never overflows.
  const int64_t seconds = now.QuadPart / frequency;
  const int64_t rest = now.QuadPart % frequency;
  return seconds * 1'000'000'000 + rest * 1'000'000'000 / frequency;
}

StepClock& SystemStepClock() {
  static WindowsStepClock clock;
  return clock;
}

}  // namespace qd
