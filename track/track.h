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

// A point of the centre line: depth d, side offset u (right) and height offset v (down),
// in ball radii, as the Singles the projection takes.
struct CentrePoint {
  float d;
  float u;
  float v;
};

// The centre line at Track point i (0..276) and at ApproachPath point i (0..19).
CentrePoint TrackCentre(int i);
CentrePoint ApproachCentre(int i);

// Projects depth d, side offset u and height offset v (Singles) to the ball sprite.
Sprite ProjectPoint(float d, float u, float v);

// Fills all seven fields of Track points 0..276.
void BuildTrack(GameState& s);

// Fills X, Y, Size and the events of ApproachPath points 0..19.
void BuildApproach(GameState& s);

}  // namespace qd
