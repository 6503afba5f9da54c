// The replay of the best ride: its recorded steps drawn and heard again through the step timer.
#include "ride/replay.h"

#include <cmath>
#include <vector>

#include "besttimes/best_times.h"
#include "ride/frame.h"
#include "ride/ghost.h"
#include "ride/ride_rules.h"
#include "scenes/scenes.h"

namespace qd {

namespace {

// How long step i is to last: until the moment the next step began in the ride, counted from
// the replay's start, so that a step the machine drew late is made up by the next one rather
// than added to the ride's length. The last step, which nothing follows, is given the length of
// the one before it.
int32_t StepPeriod(const Context& c, const std::vector<GhostStep>& steps, size_t i,
                   double elapsedMs) {
  if (i + 1 < steps.size()) {
    const double left = static_cast<double>(steps[i + 1].ms - steps.front().ms) - elapsedMs;
    return left > 0 ? static_cast<int32_t>(std::lround(left)) : 0;
  }
  if (i > 0) return steps[i].ms - steps[i - 1].ms;
  return c.s.StartInterval;
}

// At the first step back the outward time becomes the split line, as at the ride's turn.
void ShowTheTurn(Context& c, int32_t outward) {
  TimeRecord& split = c.s.BestTimes[0];
  split.Total = static_cast<int16_t>(outward > 32767 ? 32767 : outward);
  SplitDigits(split, split.Total);
  ComposeSplitTime(c);
}

// One recorded step, drawn and heard as the ride drew and heard it; false when the replay is
// to end (Esc or the ESC box).
bool ReplayStep(Context& c, const GhostRide& ride, size_t i, double start) {
  GameState& s = c.s;
  const GhostStep& step = ride.steps[i];
  const bool out = step.run == kGhostOut;
  c.host.PumpEvents();
  if (!out && (i == 0 || ride.steps[i - 1].run == kGhostOut)) ShowTheTurn(c, ride.outward);
  s.TrackPos = step.pos;
  s.SpeedLevel = step.level;
  // The ride sounds the cue for each overheat on the way out, never on the way back.
  if (out && step.overheats > s.OverheatCount) c.ds.dsPlay(s.SndCue);
  s.OverheatCount = step.overheats;
  const TrackPoint& point = s.Track[step.pos];
  SetVolume(c, out ? point.DownVolume : point.UpVolume);
  s.StepInterval = StepPeriod(c, ride.steps, i, (c.host.Clock() - start) * 1000.0);
  BeginRideStep(c);
  if (!out) DrawSplitTime(c);
  DrawRideFrame(c);
  return !EndedByAbort(c);
}

}  // namespace

void RunReplay(Context& c) {
  if (!ReplayOffered(c)) return;
  GameState& s = c.s;
  const GhostRide& ride = c.ghost->best;
  s.Busy = kTrue;
  s.Outcome = OutcomeRunning;
  s.AbortRequest = kFalse;
  EndGhostRide(c);  // a replay races nobody
  const double start = SetOff(c);
  for (size_t i = 0; i < ride.steps.size(); ++i) {
    if (!ReplayStep(c, ride, i, start)) break;
  }
  if (s.Outcome == OutcomeAborted) {
    s.Busy = kFalse;
    ShowTitle(c);
    return;
  }
  s.TrackPos = -1;  // home, as a ride leaves it
  ShowReplayEnd(c, ride.total);
}

}  // namespace qd
