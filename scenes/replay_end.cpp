// The last screen of a replay: "REPLAY" and the ride's time, a moment, then the title.
#include "besttimes/best_times.h"
#include "ride/ghost.h"
#include "ride/ghost_art.h"
#include "scenes/scenes.h"

namespace qd {

namespace {

// The time stays on view this long (in steps of the step timer, so Esc is answered at once).
constexpr int32_t kHoldStepMs = 100;
constexpr int kHoldSteps = 30;

void DrawReplayEndScreen(Context& c) {
  const GameState& s = c.s;
  c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfSETT, 0, 0, false);
  c.dd.ddBltFast(0, 254, 235, 290, 210, s.SurfT_RNK, 0, 0, false);
  c.dd.ddBltFast(0, kReplayHeadX, kReplayHeadTitleY, kReplayHeadW, kReplayHeadH, c.ghost->SurfGHOST,
                 0, kReplayHeadY, true);
  c.dd.ddBltFast(0, 190, 125, 435, 76, s.WorkBigTime, 0, 0, false);
  if (s.KeyboardMode != kFalse) DrawKeyHints(c, 0, 0);
  DrawGhostMark(c, 0);
}

bool CutShort(Context& c) {
  return c.s.AbortRequest != kFalse || c.host.EscHeld();
}

}  // namespace

void ShowReplayEnd(Context& c, int32_t total) {
  GameState& s = c.s;
  c.ds.dsStop(s.SndRideLoop);
  c.ds.dsPlay(s.SndBravo);
  TimeRecord t;
  SplitDigits(t, static_cast<int16_t>(total > 32767 ? 32767 : total));
  ComposeBigTime(c, t);
  c.dd.ddClear(s.WorkSplitTime, s.ColorBlack);
  DrawReplayEndScreen(c);
  c.dd.ddFlip();
  for (int i = 0; i < kHoldSteps && !CutShort(c); ++i) {
    c.dd.SetTimeKeeper(kHoldStepMs);
    c.host.PumpEvents();
    c.dd.WaitTimeElapsed();
  }
  s.Busy = kFalse;
  ShowTitle(c);
}

}  // namespace qd
