// The goal scene's conversion of the round-trip time into hundredths.
#pragma once

#include <cstdint>

namespace qd {

// RideSeconds x 100 rounded to the nearest (halves to even), kept within 0..32767.
int32_t GoalHundredths(float rideSeconds);

}  // namespace qd
