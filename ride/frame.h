// The drawing operations from which every ride step's frame is built, with the step's pacing.
#pragma once

#include "shell/context.h"

namespace qd {

// Starts the step period, takes the ball from Track(TrackPos) and draws the background.
void BeginRideStep(Context& c);
// Gauge, overheat marks, ball, rail overlays; flips, pumps once and waits out the period.
void DrawRideFrame(Context& c);
// The ball stretched to BallSize at (BallX, BallY).
void DrawBall(Context& c);
// The demo banner of the current control mode.
void DrawDemoBanner(Context& c);
// Writes the split time of BestTimes slot 0 into WorkSplitTime.
void ComposeSplitTime(Context& c);
// Copies the split line (without its rank cell) next to "RETURN".
void DrawSplitTime(Context& c);
// The speed gauge and the overheat marks (OverheatCount is capped at 2).
void DrawSpeedPanel(Context& c);
// The gauge and the ball leaving the track, one ball size above the last ball; no flip.
void DrawFlyOffFrame(Context& c);

}  // namespace qd
