// The rules both rides follow, and the two speed operations they and the input handlers use.
#include "ride/ride_rules.h"

#include "besttimes/best_times.h"
#include "ride/frame.h"
#include "ride/ride.h"

namespace qd {

namespace {

constexpr int16_t kLastOutwardPos = 274;  // reaching 275 throws the ball off the lift
constexpr int16_t kOutwardBends[] = {106, 154, 188};
constexpr int16_t kReturnBend = 58;
constexpr int32_t kBendLevel = 7;  // this level or more at a bend throws the ball off
constexpr int16_t kStopZone = 264;
constexpr int16_t kOverheatsThatEnd = 3;
constexpr int32_t kOverheatLevel = 4;
constexpr int32_t kTopLevel = 7;
constexpr int32_t kKeepVolume = 1;  // volume values of 1 or more leave the volume as it is

bool IsOutwardBend(int16_t pos) {
  for (int16_t bend : kOutwardBends) {
    if (pos == bend) return true;
  }
  return false;
}

// Esc held at this moment, or pressed earlier and turned into a request by the key handler.
bool AbortWanted(Context& c) {
  return c.host.EscHeld() || c.s.AbortRequest != kFalse;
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

double SetOff(Context& c) {
  GameState& s = c.s;
  c.ds.dsPlay(s.SndCue);
  c.ds.dsPlayLooping(s.SndRideLoop);
  s.OverheatCount = 0;
  s.TrackPos = 1;
  s.SpeedLevel = 1;
  s.StepInterval = s.StartInterval;
  const double start = c.host.Clock();
  s.RideStartTime = static_cast<float>(start);
  return start;
}

float SecondsSince(Context& c, double start) {
  return static_cast<float>(c.host.Clock() - start);
}

bool PastTheLift(const GameState& s) {
  return s.TrackPos > kLastOutwardPos;
}

void ApplyTrackEvent(Context& c, int16_t event) {
  if (event == 1) SpeedUp(c);
  if (event == -1) SlowDown(c);
}

bool ThrownOffOutward(const GameState& s) {
  return s.SpeedLevel >= kBendLevel && IsOutwardBend(s.TrackPos);
}

bool ThrownOffOnReturn(const GameState& s) {
  return s.SpeedLevel >= kBendLevel && s.TrackPos == kReturnBend;
}

bool Overheat(GameState& s) {
  if (s.StepInterval >= s.MinInterval) return false;
  s.StepInterval = s.RecoverInterval;
  s.SpeedLevel = kOverheatLevel;
  s.OverheatCount += 1;
  return true;
}

bool OverheatedOut(const GameState& s) {
  return s.OverheatCount >= kOverheatsThatEnd;
}

bool ComesToRest(GameState& s) {
  if (s.SpeedLevel > 0) return false;
  s.SpeedLevel = 0;
  return true;
}

bool InStopZone(const GameState& s) {
  return s.TrackPos >= kStopZone;
}

void SetVolume(Context& c, int32_t volume) {
  if (volume < kKeepVolume) c.ds.dsSetVolume(c.s.SndRideLoop, volume);
}

void CapLevel(GameState& s) {
  if (s.SpeedLevel > kTopLevel) s.SpeedLevel = kTopLevel;
}

bool EndedByAbort(Context& c) {
  if (!AbortWanted(c)) return false;
  c.s.Outcome = OutcomeAborted;
  return true;
}

void TakeSplitTime(Context& c, double rideStart) {
  GameState& s = c.s;
  s.RideSeconds = SecondsSince(c, rideStart);
  TimeRecord& split = s.BestTimes[0];
  split.Total = HundredthsFromSeconds(s.RideSeconds);
  SplitDigits(split, split.Total);
  ComposeSplitTime(c);
}

}  // namespace qd
