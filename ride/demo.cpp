// The demo: its approach, a one-second pause, the scripted ride out and back, its closing screen.
#include <cmath>

#include "besttimes/best_times.h"
#include "ride/frame.h"
#include "ride/ride.h"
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
constexpr int16_t kLastOutwardPos = 274;
constexpr int16_t kOutwardBends[] = {106, 154, 188};
constexpr int16_t kReturnBend = 58;
constexpr int32_t kBendLevel = 7;
constexpr int16_t kStopZone = 264;
constexpr int16_t kOverheatsThatEnd = 3;
constexpr int32_t kOverheatLevel = 4;
constexpr int32_t kKeepVolume = 1;

template <size_t N>
void ApplyScript(Context& c, const ScriptedInput (&script)[N]) {
  for (const ScriptedInput& input : script) {
    if (input.pos != c.s.TrackPos) continue;
    if (input.change > 0) SpeedUp(c);
    if (input.change < 0) SlowDown(c);
    return;
  }
}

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

// The demo overheats silently.
void Overheat(GameState& s) {
  if (s.StepInterval >= s.MinInterval) return;
  s.StepInterval = s.RecoverInterval;
  s.SpeedLevel = kOverheatLevel;
  s.OverheatCount += 1;
}

void SetVolume(Context& c, int32_t volume) {
  if (volume < kKeepVolume) c.ds.dsSetVolume(c.s.SndRideLoop, volume);
}

bool AbortWanted(Context& c) {
  return c.host.EscHeld() || c.s.AbortRequest != kFalse;
}

// The split time in hundredths, rounded half to even and held to 0..32767 as in the player
// ride (the old game overflowed its 16 bits on an outward run past 327.67 s).
int16_t SplitHundredths(float seconds) {
  const double hundredths = std::nearbyint(static_cast<double>(seconds * 100.0f));
  if (hundredths < 0) return 0;
  if (hundredths > 32767) return 32767;
  return static_cast<int16_t>(hundredths);
}

// The approach and the pause; returns false when the approach was aborted.
bool StartDemo(Context& c) {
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
  c.ds.dsPlay(s.SndCue);
  c.ds.dsPlayLooping(s.SndRideLoop);
  s.OverheatCount = 0;
  s.TrackPos = 1;
  s.SpeedLevel = 1;
  s.StepInterval = s.StartInterval;
  s.RideStartTime = c.host.Clock();
  return true;
}

// One scripted outward step; returns false when the outward run is over.
bool OutwardStep(Context& c) {
  GameState& s = c.s;
  c.host.PumpEvents();
  s.TrackPos += 1;
  if (s.TrackPos > kLastOutwardPos) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  ApplyScript(c, kOutwardScript);
  const TrackPoint& point = s.Track[s.TrackPos];
  ApplyTrackEvent(c, point.DownEvent);
  if (s.SpeedLevel >= kBendLevel && IsOutwardBend(s.TrackPos)) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  Overheat(s);
  if (s.OverheatCount >= kOverheatsThatEnd) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  if (s.SpeedLevel <= 0) {
    s.SpeedLevel = 0;
    if (s.TrackPos < kStopZone) s.Outcome = OutcomeDemoEnd;
    return false;
  }
  SetVolume(c, point.DownVolume);
  BeginRideStep(c);
  DrawDemoBanner(c);
  DrawRideFrame(c);
  if (AbortWanted(c)) {
    s.Outcome = OutcomeAborted;
    return false;
  }
  return true;
}

void TakeSplitTime(Context& c) {
  GameState& s = c.s;
  s.RideSeconds = c.host.Clock() - s.RideStartTime;
  TimeRecord& split = s.BestTimes[0];
  split.Total = SplitHundredths(s.RideSeconds);
  SplitDigits(split, split.Total);
  ComposeSplitTime(c);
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
  if (s.SpeedLevel >= kBendLevel && s.TrackPos == kReturnBend) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  Overheat(s);
  if (s.OverheatCount >= kOverheatsThatEnd) {
    s.Outcome = OutcomeDemoEnd;
    return false;
  }
  if (s.SpeedLevel <= 0) {
    s.SpeedLevel = 0;
    if (s.TrackPos < kStopZone) {
      s.Outcome = OutcomeDemoEnd;
      return false;
    }
  }
  SetVolume(c, point.UpVolume);
  BeginRideStep(c);
  DrawDemoBanner(c);
  DrawSplitTime(c);
  DrawRideFrame(c);
  if (AbortWanted(c)) {
    s.Outcome = OutcomeAborted;
    return false;
  }
  return true;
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
  if (!StartDemo(c)) {
    CloseDemo(c, false);
    return;
  }
  while (OutwardStep(c)) {
  }
  bool returnRunEnded = false;
  if (c.s.Outcome == OutcomeRunning) {
    TakeSplitTime(c);
    while (ReturnStep(c)) {
    }
    returnRunEnded = true;
  }
  CloseDemo(c, returnRunEnded);
}

}  // namespace qd
