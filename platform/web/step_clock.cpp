// The step timer's clock in a browser page: performance.now() and a sleep that gives the
// browser its turn (emscripten_sleep, which needs the program built with ASYNCIFY).
#include <emscripten.h>

#include "platform/step_timer.h"

namespace qd {
namespace {

class WebStepClock final : public StepClock {
 public:
  int64_t NowNs() override { return MonotonicNs(); }
  void SleepUntilNs(int64_t ns) override {
    // Whole milliseconds, rounded up: a page must not spin through the rest, and the step
    // timer takes a late wake-up back from the next period.
    const int64_t left = ns - NowNs();
    if (left > 0) emscripten_sleep(static_cast<unsigned>((left + 999'999) / 1'000'000));
  }
  // A sleep of no time: the browser draws and delivers input, then the program goes on.
  void GiveTurn() override { emscripten_sleep(0); }
  int64_t SleepGranularityNs() const override { return 0; }
  // Browser timers wake up to several milliseconds late, also on an idle machine.
  bool WakesLate() const override { return true; }
};

}  // namespace

int64_t MonotonicNs() {
  return static_cast<int64_t>(emscripten_get_now() * 1e6);
}

StepClock& SystemStepClock() {
  static WebStepClock clock;
  return clock;
}

}  // namespace qd
