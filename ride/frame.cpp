// The drawing operations of one ride frame and the pacing of a ride step.
#include "ride/frame.h"

#include <algorithm>

#include "ride/ghost.h"

namespace qd {

namespace {
constexpr int32_t kTopGaugeFrame = 7;  // frames 0..7 are the levels; 8 is the ready screen's
constexpr int32_t kGaugeSize = 80;
constexpr int16_t kMaxOverheatMarks = 2;

// The split line's digit cells: minutes, tens of seconds, seconds, tenths, hundredths.
constexpr int32_t kSplitCellX[5] = {60, 107, 127, 181, 201};
}  // namespace

void BeginRideStep(Context& c) {
  GameState& s = c.s;
  c.dd.SetTimeKeeper(s.StepInterval);
  const TrackPoint& p = s.Track[s.TrackPos];
  s.BallX = p.X;
  s.BallY = p.Y;
  s.BallSize = p.Size;
  c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfBACK, 0, 0, false);
}

void DrawDemoBanner(Context& c) {
  const int32_t srcY = c.s.KeyboardMode != kFalse ? 0 : 32;
  c.dd.ddBltFast(0, 340, 550, 430, 32, c.s.SurfDemoPlay, 0, srcY, false);
}

void ComposeSplitTime(Context& c) {
  GameState& s = c.s;
  const TimeRecord& t = s.BestTimes[0];
  const int16_t digits[5] = {t.Minutes, t.TenSeconds, t.Seconds, t.Tenths, t.Hundredths};
  c.dd.ddClear(s.WorkSplitTime, s.ColorBlack);
  for (int i = 0; i < 5; ++i) {
    c.dd.ddBltFast(s.WorkSplitTime, kSplitCellX[i], 0, 24, 25, s.SurfS_TIME, digits[i] * 24, 0,
                   true);
  }
  c.dd.ddBitBlt(s.WorkSplitTime, 60, 0, 165, 25, s.SurfS_TIME, 60, 50, true);
}

void DrawSplitTime(Context& c) {
  c.dd.ddBitBlt(0, 470, 25, 165, 25, c.s.WorkSplitTime, 60, 0, false);
}

void DrawSpeedPanel(Context& c) {
  GameState& s = c.s;
  // Speed inputs during the failure scene push the level past 7 (or below 0); the gauge then
  // shows the nearest level rather than the ready screen's frame 8 or a cell outside the
  // picture.
  const int32_t frame = std::clamp<int32_t>(s.SpeedLevel, 0, kTopGaugeFrame);
  c.dd.ddBltFast(0, 140, 20, kGaugeSize, kGaugeSize, s.SurfSPEED, frame * kGaugeSize, 0, true);
  if (s.OverheatCount > 0) {
    if (s.OverheatCount > kMaxOverheatMarks) s.OverheatCount = kMaxOverheatMarks;
    c.dd.ddBltFast(0, 220, 20, 110, 45, s.SurfOVERH, 0, (s.OverheatCount - 1) * 45, true);
  }
}

void DrawBall(Context& c) {
  const GameState& s = c.s;
  c.dd.ddStretchBlt(0, s.BallX, s.BallY, s.BallSize, s.BallSize, s.SurfQUIL, 0, 0, 200, 200, true);
}

void DrawRideFrame(Context& c) {
  DrawSpeedPanel(c);
  DrawBallsAndRails(c);
  c.dd.ddFlip();
  c.host.PumpEvents();
  c.dd.WaitTimeElapsed();
}

void DrawFlyOffFrame(Context& c) {
  const GameState& s = c.s;
  DrawSpeedPanel(c);
  c.dd.ddStretchBlt(0, s.BallX, s.BallY - s.BallSize, s.BallSize, s.BallSize, s.SurfREVRS, 0, 0,
                    200, 200, true);
}

}  // namespace qd
