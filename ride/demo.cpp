// The demo: its approach, a one-second pause, the scripted ride out and back, its closing screen.
#include <cstddef>

#include "ride/frame.h"
#include "ride/ride.h"
#include "ride/ride_rules.h"
#include "scenes/scenes.h"

namespace qd {

namespace {

// A scripted speed input: at this track position, +1 speeds up, -1 slows down.
struct ScriptedInput {
  int16_t pos;
  int8_t change;
};

// Each run's speed-ups come first: they are tested before its slow-downs.
constexpr ScriptedInput kOutwardScript[] = {
    {5, +1},   {8, +1},   {11, +1},  {14, +1},  {17, +1},  {20, +1},  {52, +1},
    {64, +1},  {76, +1},  {100, -1}, {112, -1}, {124, -1}, {136, -1}, {148, -1},
    {170, -1}, {174, -1}, {182, -1}, {206, -1}, {262, -1},
};
constexpr ScriptedInput kReturnScript[] = {
    {266, +1}, {262, +1}, {194, +1}, {182, +1}, {172, +1}, {160, +1}, {148, +1},
    {136, +1}, {124, +1}, {112, +1}, {100, +1}, {70, -1},  {64, -1},  {40, -1},
};

constexpr int32_t kPauseMs = 999;  // the ready screen stays this long before the ride

template <size_t N>
void ApplyScript(Context& c, const ScriptedInput (&script)[N]) {
  for (const ScriptedInput& input : script) {
    if (input.pos != c.s.TrackPos) continue;
    if (input.change > 0) SpeedUp(c);
    if (input.change < 0) SlowDown(c);
    return;
  }
}

// The approach and the pause; returns false when the approach was aborted. rideStart gets the
// clock at the start of the ride.
bool StartDemo(Context& c, double& rideStart) {
  GameState& s = c.s;
  s.Busy = kTrue;
  s.AbortRequest = kFalse;
  s.DemoMode = 1;
  s.Outcome = OutcomeRunning;
  RunApproach(c);
  if (s.AbortRequest != kFalse) {
    s.Outcome = OutcomeAborted;
    return false;
  }
  s.Busy = kTrue;
  c.dd.SetTimeKeeper(kPauseMs);
  c.dd.WaitTimeElapsed();
  c.host.PumpEvents();
  rideStart = SetOff(c);
  return true;
}

// One scripted outward step; returns false when the outward run is over.
bool OutwardStep(Context& c) {
  GameState& s = c.s;
  c.host.PumpEvents();
  s.TrackPos += 1;
  if (PastTheLift(s)) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  ApplyScript(c, kOutwardScript);
  const TrackPoint& point = s.Track[s.TrackPos];
  ApplyTrackEvent(c, point.DownEvent);
  if (ThrownOffOutward(s)) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  Overheat(s);  // the demo overheats silently
  if (OverheatedOut(s)) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  if (ComesToRest(s)) {
    if (!InStopZone(s)) s.Outcome = OutcomeDemoEnd;
    return false;  // at rest: in the stop zone this is the turn
  }
  SetVolume(c, point.DownVolume);
  BeginRideStep(c);
  DrawDemoBanner(c);
  DrawRideFrame(c);
  return !EndedByAbort(c);
}

// One scripted return step; returns false when the return run is over.
bool ReturnStep(Context& c) {
  GameState& s = c.s;
  c.host.PumpEvents();
  s.TrackPos -= 1;
  if (s.TrackPos < 0) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  ApplyScript(c, kReturnScript);
  const TrackPoint& point = s.Track[s.TrackPos];
  ApplyTrackEvent(c, point.UpEvent);
  if (ThrownOffOnReturn(s)) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  Overheat(s);  // the demo overheats silently
  if (OverheatedOut(s)) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  if (ComesToRest(s) && !InStopZone(s)) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  SetVolume(c, point.UpVolume);
  BeginRideStep(c);
  DrawDemoBanner(c);
  DrawSplitTime(c);
  DrawRideFrame(c);
  return !EndedByAbort(c);
}

// The demo-end title after the return run, a plain title after an abort, else the failure.
void CloseDemo(Context& c, bool returnRunEnded) {
  GameState& s = c.s;
  s.Busy = kFalse;
  if (s.Outcome == OutcomeAborted) {
    s.AbortRequest = kFalse;
    s.DemoMode = 0;
    ShowTitle(c);
  } else if (returnRunEnded) {
    ShowTitle(c);
  } else {
    RunFailure(c);
  }
}

}  // namespace

void RunDemo(Context& c) {
  double rideStart = 0;
  if (!StartDemo(c, rideStart)) {
    CloseDemo(c, false);
    return;
  }
  while (OutwardStep(c)) {
  }
  bool returnRunEnded = false;
  if (c.s.Outcome == OutcomeRunning) {
    TakeSplitTime(c, rideStart);
    while (ReturnStep(c)) {
    }
    returnRunEnded = true;
  }
  CloseDemo(c, returnRunEnded);
}

}  // namespace qd
