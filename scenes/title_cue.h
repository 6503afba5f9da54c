// The title cue rule: the cue waits until the opening sound has nearly played out.
#pragma once

#include "shell/context.h"

namespace qd {

// Seconds of the opening sound (7.51 s long) that must have passed before the title cue.
constexpr float kTitleCueDelay = 6.9f;

// Whether more than the title cue delay has passed since OpeningStartTime.
bool TitleCueDelayPassed(Context& c);

}  // namespace qd
