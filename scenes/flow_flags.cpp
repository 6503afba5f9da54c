// The reset of the flow flags shared by the title, goal and failure scenes.
#include "scenes/flow_flags.h"

namespace qd {

void ResetFlowFlags(GameState& s) {
  s.DemoMode = 0;
  s.OverheatCount = 0;
  s.Outcome = 0;
  s.Scene = 0;
  s.AbortRequest = kFalse;
  s.TrackPos = -1;
}

}  // namespace qd
