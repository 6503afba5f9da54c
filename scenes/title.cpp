// The title screen, the title cue rule and the key hints of keyboard mode.
#include "besttimes/ghost_store.h"
#include "ride/ghost.h"
#include "ride/ghost_art.h"
#include "scenes/flow_flags.h"
#include "scenes/scenes.h"
#include "scenes/title_cue.h"

namespace qd {

bool TitleCueDelayPassed(Context& c) {
  // The clock is monotonic, so the difference is never negative across midnight.
  const double elapsed = c.host.Clock() - c.s.OpeningStartTime;
  return elapsed > kTitleCueDelay;
}

void DrawKeyHints(Context& c, int32_t dest, int32_t row) {
  c.dd.ddBitBlt(dest, 100, 452, 598, 20, c.s.SurfKEYBOARD, 0, row, false);
  c.dd.ddBitBlt(dest, 248, 550, 122, 20, c.s.SurfKEYBOARD, 598, row, false);
}

namespace {

void PlayTitleSound(Context& c) {
  GameState& s = c.s;
  if (s.DemoMode == 1) {
    c.ds.dsPlay(s.SndBravo);
  } else if (s.TitleCuePending != kFalse) {
    if (TitleCueDelayPassed(c)) {
      s.TitleCuePending = kFalse;
      c.ds.dsPlay(s.SndCue);
    }
  } else {
    c.ds.dsPlay(s.SndCue);
  }
}

void DrawHeadline(Context& c) {
  const GameState& s = c.s;
  if (s.Outcome == OutcomeDemoEnd) {
    c.dd.ddBltFast(0, 260, 40, 300, 60, s.SurfCOM_S, 0, 120, false);    // "DEMO"
    c.dd.ddBltFast(0, 120, 115, 580, 110, s.SurfCOM_L, 0, 330, false);  // "Next You!"
  } else {
    c.dd.ddBltFast(0, 120, 50, 600, 180, s.SurfSHEIS, 0, 0, false);  // the title logo
  }
}

}  // namespace

void ShowTitle(Context& c) {
  GameState& s = c.s;
  c.ds.dsStop(s.SndRideLoop);
  PlayTitleSound(c);
  c.dd.ddClear(0, s.ColorBlack);
  c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfSETT, 0, 0, false);
  c.dd.ddBltFast(0, 254, 235, 290, 210, s.SurfT_RNK, 0, 0, false);
  DrawHeadline(c);
  if (s.KeyboardMode != kFalse) DrawKeyHints(c, 0, 0);
  DrawGhostMark(c, 0);
  const int32_t started = c.sequencesStarted;
  c.dd.ddFlip();
  c.host.PumpEvents();
  // Input in that pump may have started a sequence (Space right behind Alt+K, say), which ran
  // to its own end and left its own screen and state: an approach leaves the ready screen
  // waiting for its Space. Resetting the flags now would read that Space as title input under
  // the ready screen and start a second approach instead of the ride.
  if (c.sequencesStarted != started) return;
  c.dd.ddClear(s.WorkSplitTime, s.ColorBlack);
  ResetFlowFlags(s);
}

void ToggleGhost(Context& c) {
  if (c.ghost == nullptr) return;
  c.ghost->shown = !c.ghost->shown;
  SaveGhostChoice(c);
  // Only the mark changes: the marks' places are redrawn from the title background and shown.
  RedrawGhostMarks(c);
}

void ClearRival(Context& c) {
  if (c.ghost == nullptr || !c.ghost->haveRival) return;
  c.ghost->haveRival = false;
  c.ghost->rival.steps.clear();
  RedrawGhostMarks(c);
}

}  // namespace qd
