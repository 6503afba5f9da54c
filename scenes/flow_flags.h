// The reset of the flow flags with which every scene that ends on the title screen closes.
#pragma once

#include "shell/context.h"

namespace qd {

// Back to an idle title: no demo, no overheats, no outcome, scene 0, no abort, no position.
void ResetFlowFlags(GameState& s);

}  // namespace qd
