// Where the colour ramps of the game palette lie; shared by the generator and its tests.
#pragma once

namespace qd::art {

// A run of palette entries from dark (first) to light (first + count - 1).
struct Ramp {
  int first;
  int count;
  constexpr int last() const { return first + count - 1; }
  constexpr bool Holds(int index) const { return index >= first && index <= last(); }
};

constexpr int kBlack = 0;
constexpr int kWhite = 255;
constexpr int kPureBlue = 254;

constexpr Ramp kRail{1, 32};       // silver: rails and sleepers only
constexpr Ramp kBallBlue{33, 32};  // navy to cyan: the ball
constexpr Ramp kBallPink{65, 32};  // purple to pink: the ball leaving the track
constexpr Ramp kLift{97, 16};      // the red lift
constexpr Ramp kCyan{113, 16};     // cyan lettering
constexpr Ramp kYellow{129, 16};   // yellow lettering
constexpr Ramp kMagenta{145, 16};  // magenta lettering
constexpr Ramp kRed{161, 16};      // red lettering
constexpr Ramp kNight{177, 32};    // backdrop blues and violets
constexpr Ramp kGold{209, 16};     // orange to gold: title lettering
constexpr Ramp kGreen{225, 16};    // green
constexpr Ramp kGrey{241, 13};     // neutral greys for panels and frames

}  // namespace qd::art
