// The player ride: start, outward run, the turn with the split time, return run, closing scene.
#include "ride/ride.h"

#include "ride/frame.h"
#include "ride/ghost.h"
#include "ride/ride_rules.h"
#include "scenes/scenes.h"

namespace qd {

namespace {

// The round trip is timed when the return run reaches this position.
constexpr int16_t kTimedReturnPos = 2;

// Returns the clock at the start.
double StartRideRun(Context& c) {
  GameState& s = c.s;
  s.Busy = kTrue;
  s.Outcome = OutcomeRunning;
  s.AbortRequest = kFalse;
  return SetOff(c);
}

// One outward step; returns false when the outward run is over.
bool OutwardStep(Context& c) {
  GameState& s = c.s;
  c.host.PumpEvents();
  s.TrackPos += 1;
  if (PastTheLift(s)) {
    s.Outcome = OutcomeOut;
    return false;
  }
  const TrackPoint& point = s.Track[s.TrackPos];
  ApplyTrackEvent(c, point.DownEvent);
  if (ThrownOffOutward(s)) {
    s.Outcome = OutcomeOut;
    return false;
  }
  if (Overheat(s)) c.ds.dsPlay(s.SndCue);
  if (OverheatedOut(s)) {
    s.Outcome = OutcomeOverheat;
    return false;
  }
  if (ComesToRest(s)) {
    if (!InStopZone(s)) s.Outcome = OutcomeStop;
    return false;  // at rest: in the stop zone this is the turn
  }
  SetVolume(c, point.DownVolume);
  TrackGhostStep(c, kGhostOut);
  BeginRideStep(c);
  CapLevel(s);
  DrawRideFrame(c);
  return !EndedByAbort(c);
}

// One return step; returns false when the return run is over.
bool ReturnStep(Context& c, double rideStart) {
  GameState& s = c.s;
  c.host.PumpEvents();
  s.TrackPos -= 1;
  if (s.TrackPos < 0) return false;  // back at the start: the goal
  if (s.TrackPos == kTimedReturnPos) {
    c.host.PumpEvents();
    s.RideSeconds = SecondsSince(c, rideStart);
    // Should anything handled in that pump ever put the ball before the start, the run ends as
    // it would at the next step, before a track point outside the table is read.
    if (s.TrackPos < 0) return false;
  }
  const TrackPoint& point = s.Track[s.TrackPos];
  ApplyTrackEvent(c, point.UpEvent);
  if (ThrownOffOnReturn(s)) {
    s.Outcome = OutcomeOut;
    return false;
  }
  Overheat(s);  // no cue on the way back
  if (OverheatedOut(s)) {
    s.Outcome = OutcomeOverheat;
    return false;
  }
  if (ComesToRest(s) && !InStopZone(s)) {
    s.Outcome = OutcomeStop;
    return false;
  }
  SetVolume(c, point.UpVolume);
  TrackGhostStep(c, kGhostBack);
  BeginRideStep(c);
  DrawSplitTime(c);
  DrawGhostSplit(c);
  CapLevel(s);
  DrawRideFrame(c);
  return !EndedByAbort(c);
}

void CloseRide(Context& c) {
  c.s.Busy = kFalse;
  EndGhostRide(c);
  if (c.s.Outcome == OutcomeRunning) {
    ShowGoal(c);
  } else if (c.s.Outcome == OutcomeAborted) {
    ShowTitle(c);
  } else {
    RunFailure(c);
  }
}

}  // namespace

void RunRide(Context& c) {
  const double rideStart = StartRideRun(c);
  StartGhostRide(c, rideStart);
  while (OutwardStep(c)) {
  }
  if (c.s.Outcome == OutcomeRunning) {
    TakeSplitTime(c, rideStart);
    GhostAtTurn(c);
    while (ReturnStep(c, rideStart)) {
    }
  }
  CloseRide(c);
}

}  // namespace qd
