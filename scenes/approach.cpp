// The approach scene: the ball flies in along the approach path, then the ready screen.
#include "ride/frame.h"
#include "scenes/scenes.h"

namespace qd {

namespace {

constexpr int32_t kApproachStepMs = 160;
constexpr int32_t kReadyGaugeX = 8 * 80;  // gauge frame 8, the cyan zero

// Draws one step frame at ApproachPath(TrackPos), then flips, pumps and waits out the step.
void DrawApproachStep(Context& c) {
  GameState& s = c.s;
  const TrackPoint& p = s.ApproachPath[s.TrackPos];
  s.BallX = p.X;
  s.BallY = p.Y;
  s.BallSize = p.Size;
  c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfBACK, 0, 0, false);
  if (s.DemoMode == 1) DrawDemoBanner(c);
  DrawBall(c);
  c.dd.ddFlip();
  c.host.PumpEvents();
  c.dd.WaitTimeElapsed();
}

// The prompt frame of the ready screen: "Ready CLICK!", "Demo AUTO!" or "Ready PUSH!".
int32_t ReadyPromptY(const GameState& s) {
  if (s.KeyboardMode != kFalse && s.DemoMode == 0) return 170;
  return s.DemoMode * 85;
}

void DrawReadyFrame(Context& c) {
  const GameState& s = c.s;
  c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfBACK, 0, 0, false);
  c.dd.ddBltFast(0, 140, 20, 80, 80, s.SurfSPEED, kReadyGaugeX, 0, true);
  DrawBall(c);
  c.dd.ddBltFast(0, 328, 246, 150, 85, s.SurfCOMENT, 0, ReadyPromptY(s), true);
  if (s.DemoMode == 1) DrawDemoBanner(c);
}

void DrawReadyScreen(Context& c) {
  GameState& s = c.s;
  // Alt+K in the pump switches to keyboard mode without drawing; the screen is drawn once more
  // so that its prompt names the keys that start the ride now, not a click that no longer does.
  int16_t drawnInMode = kFalse;
  do {
    drawnInMode = s.KeyboardMode;
    DrawReadyFrame(c);
    c.dd.ddFlip();
    c.host.PumpEvents();
  } while (s.KeyboardMode != drawnInMode);
  s.Busy = kFalse;
}

}  // namespace

void RunApproach(Context& c) {
  GameState& s = c.s;
  s.Busy = kTrue;
  c.ds.dsPlay(s.SndApproach);
  s.TrackPos = -1;
  s.Outcome = OutcomeRunning;
  s.AbortRequest = kFalse;
  s.StepInterval = kApproachStepMs;
  c.dd.SetTimeKeeper(s.StepInterval);

  for (;;) {
    s.TrackPos += 1;
    if (s.TrackPos > kApproachPoints - 1) break;
    DrawApproachStep(c);
    // Esc is tested after the wait, so at least one step frame is always shown.
    if (c.host.EscHeld() || s.AbortRequest != kFalse) {
      s.Outcome = OutcomeAborted;
      break;
    }
  }

  if (s.Outcome != OutcomeRunning) {
    s.Busy = kFalse;
    c.ds.dsStop(s.SndApproach);
    if (s.DemoMode == 1) return;
    ShowTitle(c);
    return;
  }
  DrawReadyScreen(c);
}

}  // namespace qd
