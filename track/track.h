// The ride track and the approach path: constant tables built once at start-up.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace qd {

// A point's sprite on the 800x600 screen.
struct Sprite {
  int32_t X;
  int32_t Y;
  int32_t Size;
};

// Projects depth d, side offset u and height offset v (Singles) to the ball sprite.
Sprite ProjectPoint(float d, float u, float v);

// Fills all seven fields of Track points 0..276.
void BuildTrack(GameState& s);

// Fills X, Y, Size and the events of ApproachPath points 0..19.
void BuildApproach(GameState& s);

}  // namespace qd
