// The failure scene: the frozen frame, then the title with its headline zooming out.
#include "ride/frame.h"
#include "ride/ghost.h"
#include "scenes/flow_flags.h"
#include "scenes/scenes.h"

namespace qd {

namespace {

constexpr int32_t kFrozenMs = 999;
constexpr int32_t kZoomStepMs = 100;
constexpr int32_t kZoomSteps = 8;

// The frame of the moment of failure, held until the frozen period has run out.
void ShowFrozenFrame(Context& c) {
  GameState& s = c.s;
  c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfBACK, 0, 0, false);
  DrawSplitTime(c);
  if (s.SpeedLevel > 7) s.SpeedLevel = 7;
  DrawFlyOffFrame(c);
  c.dd.ddFlip();
  c.host.PumpEvents();
  c.dd.WaitTimeElapsed();
  c.host.PumpEvents();
}

// The key hints go into the title background once the game is in keyboard mode. Alt+K during
// this scene switches the mode without drawing, so the title that zooms out and then stays
// must take the hints at the next frame, or it would show the mouse's controls.
void ComposeHintsOnce(Context& c, bool& hinted) {
  if (hinted || c.s.KeyboardMode == kFalse) return;
  DrawKeyHints(c, c.s.SurfSETT, 0);
  hinted = true;
}

// "GAME OVER", the outcome's headline, the ranking panel and the hints, into SurfSETT.
void ComposeFailureTitle(Context& c, bool& hinted) {
  const GameState& s = c.s;
  c.dd.ddBltFast(s.WorkHeadline, 140, 0, 300, 60, s.SurfCOM_S, 0, 60, false);
  c.dd.ddBltFast(s.WorkHeadline, 0, 75, 580, 110, s.SurfCOM_L, 0, 110 * s.Outcome, false);
  c.dd.ddBltFast(s.SurfSETT, 120, 40, 580, 185, s.WorkHeadline, 0, 0, false);
  c.dd.ddBltFast(s.SurfSETT, 254, 235, 290, 210, s.SurfT_RNK, 0, 0, false);
  ComposeHintsOnce(c, hinted);
  c.dd.SetTimeKeeper(kZoomStepMs);
}

void ZoomTitle(Context& c, bool& hinted) {
  const GameState& s = c.s;
  for (int32_t i = 1; i <= kZoomSteps; ++i) {
    ComposeHintsOnce(c, hinted);
    c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfBACK, 0, 0, false);
    DrawFlyOffFrame(c);
    c.dd.ddStretchBlt(0, 50 * (8 - i), 37 * (8 - i), 100 * i, 75 * i, s.SurfSETT, 0, 0, 800, 600,
                      false);
    c.dd.ddFlip();
    c.host.PumpEvents();
    c.dd.WaitTimeElapsed();
    c.host.PumpEvents();
  }
}

// Takes the headline and the key hints out of SurfSETT again.
void RestoreTitleBackground(Context& c) {
  const GameState& s = c.s;
  c.dd.ddClear(s.WorkSplitTime, s.ColorBlack);
  c.dd.ddClear(s.WorkHeadline, s.ColorBlack);
  c.dd.ddBltFast(s.SurfSETT, 120, 40, 580, 185, s.WorkHeadline, 0, 0, false);
  if (s.KeyboardMode != kFalse) DrawKeyHints(c, s.SurfSETT, 20);
}

}  // namespace

void RunFailure(Context& c) {
  GameState& s = c.s;
  s.Busy = kTrue;
  c.ds.dsStop(s.SndRideLoop);
  c.ds.dsPlay(s.SndFailure);
  // The player's pad shakes with the failure; a demo is only watched.
  if (s.DemoMode == 0) c.host.Rumble();
  c.dd.SetTimeKeeper(kFrozenMs);
  ShowFrozenFrame(c);
  bool hinted = false;
  ComposeFailureTitle(c, hinted);
  ZoomTitle(c, hinted);
  do {
    ComposeHintsOnce(c, hinted);
    c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfSETT, 0, 0, false);
    DrawGhostMark(c, 0);
    c.dd.ddFlip();
    c.host.PumpEvents();
  } while (s.KeyboardMode != kFalse && !hinted);
  RestoreTitleBackground(c);
  s.Busy = kFalse;
  ResetFlowFlags(s);
}

}  // namespace qd
