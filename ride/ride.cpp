// The player ride: start, outward run, the turn with the split time, return run, closing scene.
#include <cmath>

#include "besttimes/best_times.h"
#include "ride/frame.h"
#include "ride/ride.h"
#include "scenes/scenes.h"

namespace qd {

namespace {

constexpr int16_t kLastOutwardPos = 274;  // reaching 275 throws the ball off the lift
constexpr int16_t kOutwardBends[] = {106, 154, 188};
constexpr int16_t kReturnBend = 58;
constexpr int32_t kBendLevel = 7;  // this level or more at a bend throws the ball off
constexpr int16_t kStopZone = 264;
constexpr int16_t kOverheatsThatEnd = 3;
constexpr int32_t kOverheatLevel = 4;
constexpr int16_t kTimedReturnPos = 2;
constexpr int32_t kTopLevel = 7;
constexpr int32_t kKeepVolume = 1;  // volume values of 1 or more leave the volume as it is

bool IsOutwardBend(int16_t pos) {
  for (int16_t bend : kOutwardBends) {
    if (pos == bend) return true;
  }
  return false;
}

void ApplyTrackEvent(Context& c, int16_t event) {
  if (event == 1) SpeedUp(c);
  if (event == -1) SlowDown(c);
}

// Below MinInterval the ride overheats and falls back to level 4; returns whether it did.
bool Overheat(GameState& s) {
  if (s.StepInterval >= s.MinInterval) return false;
  s.StepInterval = s.RecoverInterval;
  s.SpeedLevel = kOverheatLevel;
  s.OverheatCount += 1;
  return true;
}

void SetVolume(Context& c, int32_t volume) {
  if (volume < kKeepVolume) c.ds.dsSetVolume(c.s.SndRideLoop, volume);
}

void CapLevel(GameState& s) {
  if (s.SpeedLevel > kTopLevel) s.SpeedLevel = kTopLevel;
}

bool AbortWanted(Context& c) {
  return c.host.EscHeld() || c.s.AbortRequest != kFalse;
}

// The split time in hundredths, rounded half to even. The old game kept this in 16 bits and
// overflowed on an outward run past 327.67 s (a machine suspended mid-ride); the time is held
// to 0..32767 instead, so the digits stay drawable.
int16_t SplitHundredths(float seconds) {
  const double hundredths = std::nearbyint(static_cast<double>(seconds * 100.0f));
  if (hundredths < 0) return 0;
  if (hundredths > 32767) return 32767;
  return static_cast<int16_t>(hundredths);
}

void StartRideRun(Context& c) {
  GameState& s = c.s;
  s.Busy = kTrue;
  c.ds.dsPlay(s.SndCue);
  c.ds.dsPlayLooping(s.SndRideLoop);
  s.OverheatCount = 0;
  s.Outcome = OutcomeRunning;
  s.AbortRequest = kFalse;
  s.TrackPos = 1;
  s.SpeedLevel = 1;
  s.StepInterval = s.StartInterval;
  s.RideStartTime = c.host.Clock();
}

// One outward step; returns false when the outward run is over.
bool OutwardStep(Context& c) {
  GameState& s = c.s;
  c.host.PumpEvents();
  s.TrackPos += 1;
  if (s.TrackPos > kLastOutwardPos) {
    s.Outcome = OutcomeOut;
    return false;
  }
  const TrackPoint& point = s.Track[s.TrackPos];
  ApplyTrackEvent(c, point.DownEvent);
  if (s.SpeedLevel >= kBendLevel && IsOutwardBend(s.TrackPos)) {
    s.Outcome = OutcomeOut;
    return false;
  }
  if (Overheat(s)) c.ds.dsPlay(s.SndCue);
  if (s.OverheatCount >= kOverheatsThatEnd) {
    s.Outcome = OutcomeOverheat;
    return false;
  }
  if (s.SpeedLevel <= 0) {
    s.SpeedLevel = 0;
    if (s.TrackPos < kStopZone) s.Outcome = OutcomeStop;
    return false;  // at rest: in the stop zone this is the turn
  }
  SetVolume(c, point.DownVolume);
  BeginRideStep(c);
  CapLevel(s);
  DrawRideFrame(c);
  if (AbortWanted(c)) {
    s.Outcome = OutcomeAborted;
    return false;
  }
  return true;
}

// At rest in the stop zone: the outward time becomes the split time on view for the return.
void TakeSplitTime(Context& c) {
  GameState& s = c.s;
  s.RideSeconds = c.host.Clock() - s.RideStartTime;
  TimeRecord& split = s.BestTimes[0];
  split.Total = SplitHundredths(s.RideSeconds);
  SplitDigits(split, split.Total);
  ComposeSplitTime(c);
}

// One return step; returns false when the return run is over.
bool ReturnStep(Context& c) {
  GameState& s = c.s;
  c.host.PumpEvents();
  s.TrackPos -= 1;
  if (s.TrackPos < 0) return false;  // back at the start: the goal
  if (s.TrackPos == kTimedReturnPos) {
    c.host.PumpEvents();
    s.RideSeconds = c.host.Clock() - s.RideStartTime;
  }
  const TrackPoint& point = s.Track[s.TrackPos];
  ApplyTrackEvent(c, point.UpEvent);
  if (s.SpeedLevel >= kBendLevel && s.TrackPos == kReturnBend) {
    s.Outcome = OutcomeOut;
    return false;
  }
  Overheat(s);  // no cue on the way back
  if (s.OverheatCount >= kOverheatsThatEnd) {
    s.Outcome = OutcomeOverheat;
    return false;
  }
  if (s.SpeedLevel <= 0) {
    s.SpeedLevel = 0;
    if (s.TrackPos < kStopZone) {
      s.Outcome = OutcomeStop;
      return false;
    }
  }
  SetVolume(c, point.UpVolume);
  BeginRideStep(c);
  DrawSplitTime(c);
  CapLevel(s);
  DrawRideFrame(c);
  if (AbortWanted(c)) {
    s.Outcome = OutcomeAborted;
    return false;
  }
  return true;
}

void CloseRide(Context& c) {
  c.s.Busy = kFalse;
  if (c.s.Outcome == OutcomeRunning) {
    ShowGoal(c);
  } else if (c.s.Outcome == OutcomeAborted) {
    ShowTitle(c);
  } else {
    RunFailure(c);
  }
}

}  // namespace

void SpeedUp(Context& c) {
  c.s.StepInterval -= c.s.IntervalStep;
  c.s.SpeedLevel += 1;
}

void SlowDown(Context& c) {
  c.s.StepInterval += c.s.IntervalStep;
  c.s.SpeedLevel -= 1;
}

void RunRide(Context& c) {
  StartRideRun(c);
  while (OutwardStep(c)) {
  }
  if (c.s.Outcome == OutcomeRunning) {
    TakeSplitTime(c);
    while (ReturnStep(c)) {
    }
  }
  CloseRide(c);
}

}  // namespace qd
