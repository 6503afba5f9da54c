// A step clock that stands still while the program's page is put away.
#include "platform/pausable_clock.h"

#include <algorithm>

namespace qd {

void PausableClock::TakeChanges() {
  PauseChange change;
  while (signals_.NextChange(change)) {
    if (change.paused == paused_) continue;  // a second signal of the same state (frozen too)
    paused_ = change.paused;
    if (paused_) {
      pausedSinceNs_ = change.atNs;
    } else {
      pausedTotalNs_ += std::max<int64_t>(change.atNs - pausedSinceNs_, 0);
    }
  }
}

int64_t PausableClock::NowNs() {
  TakeChanges();
  const int64_t raw = paused_ ? pausedSinceNs_ : underlying_.NowNs();
  // A change stamped a little before a reading already made must not turn the clock back.
  lastNs_ = std::max(lastNs_, raw - pausedTotalNs_);
  return lastNs_;
}

bool PausableClock::Paused() {
  TakeChanges();
  return paused_;
}

void PausableClock::WaitWhilePaused() {
  while (Paused()) signals_.WaitForChange();
}

void PausableClock::SleepUntilNs(int64_t ns) {
  for (;;) {
    WaitWhilePaused();
    const int64_t left = ns - NowNs();
    if (left <= 0) return;
    // Put away during this sleep, the page owes the rest of it when it is back.
    underlying_.SleepUntilNs(underlying_.NowNs() + left);
  }
}

void PausableClock::GiveTurn() {
  underlying_.GiveTurn();
  WaitWhilePaused();
}

}  // namespace qd
