// The speed class measured at set-up and the step intervals derived from it.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace qd {

constexpr int32_t kSlowestSpeedClass = 7;

// Whole seconds of the picture load to a speed class: (seconds + 2) \ 2, within 1..7.
int32_t SpeedClassFromLoad(int32_t loadSeconds);

// IntervalStep, MinInterval, RecoverInterval, StartInterval and StepInterval from SpeedClass.
void SetStepIntervals(GameState& s);

}  // namespace qd
