// The player ride, the demo ride and the two speed operations.
#pragma once

#include "shell/context.h"

namespace qd {

// One speed-up step: StepInterval -= IntervalStep, SpeedLevel += 1 (no bounds).
void SpeedUp(Context& c);
// One slow-down step: StepInterval += IntervalStep, SpeedLevel -= 1 (no bounds).
void SlowDown(Context& c);
// The whole player ride, from the ready screen to its closing scene.
void RunRide(Context& c);
// The demo: approach, pause, scripted ride, and its closing screen.
void RunDemo(Context& c);

}  // namespace qd
