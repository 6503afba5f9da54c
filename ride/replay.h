// Watching the best ride again: its frames at its own pace, with its sounds.
#pragma once

#include <cstdint>

#include "shell/context.h"

namespace qd {

// The scene of a running replay: only Esc and the ESC box (an end to it) mean anything.
constexpr int16_t kReplayScene = 3;

// Shows the best ride again, step by step as it was drawn (ball, gauge, overheat marks, the
// outward time on the way back) and heard, each step as long as it took, then its time and the
// title screen. Does nothing when the best ride did not keep its gauge. Saves nothing.
void RunReplay(Context& c);

}  // namespace qd
