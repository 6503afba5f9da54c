// The step timer's clock in a browser page: performance.now() less the time the page was put
// away (page_pause.js), and a sleep that gives the browser its turn (emscripten_sleep, which
// needs the program built with ASYNCIFY).
#include <emscripten.h>

#include "platform/pausable_clock.h"
#include "platform/step_timer.h"

extern "C" {
int qd_page_next_change(int* paused, double* atMs);  // page_pause.js
void qd_page_wait_change();                          // page_pause.js, sleeps (ASYNCIFY)
}

namespace qd {
namespace {

int64_t PageNs() {
  return static_cast<int64_t>(emscripten_get_now() * 1e6);
}

class WebStepClock final : public StepClock {
 public:
  int64_t NowNs() override { return PageNs(); }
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

// Hidden, frozen or in the back-forward cache, as the page's own events tell it.
class PageSignals final : public PauseSignals {
 public:
  bool NextChange(PauseChange& change) override {
    int paused = 0;
    double atMs = 0;
    if (!qd_page_next_change(&paused, &atMs)) return false;
    change = PauseChange{paused != 0, static_cast<int64_t>(atMs * 1e6)};
    return true;
  }
  void WaitForChange() override { qd_page_wait_change(); }
};

PausableClock& PageClock() {
  static WebStepClock page;
  static PageSignals signals;
  static PausableClock clock(page, signals);
  return clock;
}

}  // namespace

// The game's clock and the step timer's: a ride's time leaves out the time the page was away.
int64_t MonotonicNs() {
  return PageClock().NowNs();
}

StepClock& SystemStepClock() {
  return PageClock();
}

}  // namespace qd
