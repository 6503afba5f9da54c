// A step clock that stands still while the program's page is put away (hidden or frozen).
#pragma once

#include <cstdint>

#include "platform/step_timer.h"

namespace qd {

// One change of whether the page is put away, at a time of the underlying clock.
struct PauseChange {
  bool paused = false;
  int64_t atNs = 0;
};

// What the page says of itself: each time it is put away or comes back.
class PauseSignals {
 public:
  virtual ~PauseSignals() = default;
  // Takes the oldest change not taken yet; false when there is none.
  virtual bool NextChange(PauseChange& change) = 0;
  // Sleeps until a change is there to take (the page came back).
  virtual void WaitForChange() = 0;
};

// The underlying clock less every stretch during which the page was put away. A browser runs
// a hidden page a step a second or not at all: counted, that time would lengthen a ride that
// nobody could play. Here the ball, the step timer and the game's clock stop with the page and
// go on from where they were when it comes back. A sleep blocks while the page is away.
class PausableClock final : public StepClock {
 public:
  PausableClock(StepClock& underlying, PauseSignals& signals)
      : underlying_(underlying), signals_(signals) {}

  void PrepareThread() override { underlying_.PrepareThread(); }
  // The time the page has been shown; stands still while it is away, never goes backwards.
  int64_t NowNs() override;
  // Returns once this clock has reached ns, waiting out any stretch the page is away.
  void SleepUntilNs(int64_t ns) override;
  int64_t SleepGranularityNs() const override { return underlying_.SleepGranularityNs(); }
  bool WakesLate() const override { return underlying_.WakesLate(); }
  // The system's turn; a page put away meanwhile is waited for.
  void GiveTurn() override;
  // Whether the page is away, as far as the changes taken so far tell.
  bool Paused();

 private:
  void TakeChanges();
  void WaitWhilePaused();

  StepClock& underlying_;
  PauseSignals& signals_;
  bool paused_ = false;
  int64_t pausedSinceNs_ = 0;
  int64_t pausedTotalNs_ = 0;
  int64_t lastNs_ = INT64_MIN;
};

}  // namespace qd
