// The speed class measured at set-up and the step intervals derived from it.
#include "shell/speed_model.h"

namespace qd {

int32_t SpeedClassFromLoad(int32_t loadSeconds) {
  int32_t speedClass = (loadSeconds + 2) / 2;
  if (speedClass > kSlowestSpeedClass) speedClass = kSlowestSpeedClass;
  // A load time below zero cannot come from the monotonic clock; should it ever, the class
  // still has to be one the best-times file accepts and the speed model works with.
  if (speedClass < 1) speedClass = 1;
  return speedClass;
}

void SetStepIntervals(GameState& s) {
  s.IntervalStep = s.SpeedClass * 5;
  s.MinInterval = (8 - s.SpeedClass) * 10;
  s.RecoverInterval = s.IntervalStep * 3 + s.MinInterval;
  s.StartInterval = s.SpeedClass * 30 + s.MinInterval;
  s.StepInterval = s.StartInterval;
}

}  // namespace qd
