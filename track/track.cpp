// Track geometry: the centre line sampled at 277 points and the 20-point approach, projected.
#include "track/track.h"

#include <cmath>

namespace qd {

namespace {

// Angles use pi written as 3.141592.
constexpr double kPi = 3.141592;
constexpr double kRight = 1.570796;
// Twenty-four steps make kPi, so twelve points on a circle cover a quarter turn.
constexpr double kTrackStep = 0.13089966666666666;     // 7.5 degrees
constexpr double kApproachStep = 0.10471973333333334;  // 6 degrees

// Working values are Singles: every formula is evaluated in double, then rounded.
float Single(double v) {
  return static_cast<float>(v);
}

// Nearest integer, halves to even (the default rounding mode).
int32_t RoundEven(double v) {
  // nearbyint follows the current rounding mode, so changing that mode elsewhere would shift
  // sprites.
  return static_cast<int32_t>(std::nearbyint(v));
}

// These are rounded to float here and widened again in TrackFrame, so the rounding carries into
// the heights; plain double fractions could change the last digits.
const float r1 = Single(1.0 / 24);
const float r2 = Single(2.0 / 24);
const float r4 = Single(4.0 / 24);

// One point of the ride track by the segment table: i the index, k its place in the segment.
CentrePoint TrackFrame(int i) {
  // Places point j on a circle of radius 5 in the depth and side plane, centred at depth dOff + 35
  // and side uOff. The sign sets the turning direction. The angle is rounded to float before sin
  // and cos take it, which affects the result.
  auto circle = [](int j, double a0, double sign, double dSin, double dOff, double uCos,
                   double uOff, float& a, float& d, float& u) {
    a = Single(a0 + sign * kTrackStep * j);
    d = Single(dSin * std::sin(static_cast<double>(a)) + dOff + 35);
    u = Single(uCos * std::cos(static_cast<double>(a)) + uOff);
  };
  float a = 0, d = 0, u = 0, v = 0;
  if (i <= 1) {
    return {Single(3 + 3 * i), 0, 0};
  } else if (i <= 3) {
    return {Single(8 + (i - 2)), 0, 0};
  } else if (i <= 33) {
    return {Single(10 + (i - 4)), 0, 0};
  } else if (i <= 57) {
    const int j = i - 34;
    circle(j, 0.0, 1, 5, 5, 5, -5, a, d, u);
    v = Single(-0.125 * j);
  } else if (i <= 69) {
    const int k = i - 58;
    // The angle still counts from 34, so it runs on round the same circle (steps 24 to 35), while
    // k restarts at 0 for the new slope in v.
    circle(i - 34, 0.0, 1, 5, 5, 5, -5, a, d, u);
    v = Single(-(3 + static_cast<double>(r2) * k));
  } else if (i <= 81) {
    const int k = i - 70;
    // A second circle, turned the other way, takes over: at i = 70 the sine is about -1, giving
    // depth 5 - 5 + 35 = 35 and side about -5, close to point 69.
    circle(i - 70, -kRight, -1, -5, -5, -5, -5, a, d, u);
    v = Single(-(4 + static_cast<double>(r2) * k));
  } else if (i <= 105) {
    circle(i - 82, kPi, 1, 5, -5, 5, 5, a, d, u);
    v = -5;
  } else if (i <= 117) {
    const int k = i - 106;
    circle(i - 82, kPi, 1, 5, -5, 5, 5, a, d, u);
    v = Single(-(5 - static_cast<double>(r2) * k));
  } else if (i <= 129) {
    const int k = i - 118;
    circle(i - 118, kRight, -1, -5, 5, -5, 5, a, d, u);
    v = Single(-(4 - static_cast<double>(r2) * k));
  } else if (i <= 141) {
    const int k = i - 130;
    circle(i - 130, 0.0, -1, -5, 5, -5, 5, a, d, u);
    v = Single(-(3 - static_cast<double>(r4) * k));
  } else if (i <= 153) {
    const int k = i - 142;
    circle(i - 130, 0.0, -1, -5, 5, -5, 5, a, d, u);
    v = Single(-(1 - static_cast<double>(r4) * k));
  } else if (i <= 165) {
    const int k = i - 154;
    circle(i - 130, 0.0, -1, -5, 5, -5, 5, a, d, u);
    v = Single(1 + 0.125 * k);
  } else if (i <= 175) {
    const int k = i - 166;
    return {35, Single(5 - k), Single(2.5 + 0.0625 * k)};
  } else if (i <= 187) {
    const int k = i - 176;
    circle(i - 176, kRight, 1, 5, -5, 5, -5, a, d, u);
    v = Single(3 + static_cast<double>(r1) * k);
  } else if (i <= 199) {
    const int k = i - 188;
    circle(i - 188, kPi, 1, 5, -5, 5, -5, a, d, u);
    v = Single(3.5 + static_cast<double>(r2) * k);
  } else if (i <= 211) {
    const int k = i - 200;
    circle(i - 188, kPi, 1, 5, -5, 5, -5, a, d, u);
    v = Single(4.5 + static_cast<double>(r1) * k);
  } else if (i <= 241) {
    return {Single(30 + (i - 212)), 0, 5};
  } else if (i <= 253) {
    // The angle falls from a quarter turn towards 0, so the path bends from level to upward: depth
    // goes from 60 to about 64.96 while v goes from 5 to about 0.65.
    a = Single(kRight - kTrackStep * (i - 242));
    d = Single(5 * std::cos(static_cast<double>(a)) + 25 + 35);
    v = Single(5 * std::sin(static_cast<double>(a)));
    return {d, 0, v};
  } else {
    return {65, 0, Single(-(i - 254))};
  }
  return {d, u, v};
}

// Track events: the points where the track slows (-1) or speeds up (+1) the ball.
constexpr int kDownSlow[] = {46, 58, 70, 248, 254, 257, 260, 264, 268, 272};
constexpr int kDownFast[] = {118, 130, 142, 154, 166, 176, 188, 200, 212};
// Each entry is the segment start before the matching kDownFast entry: 106 pairs with 118, 200
// with 212.
constexpr int kUpSlow[] = {106, 118, 130, 142, 154, 166, 176, 188, 200};
constexpr int kUpFast[] = {34, 46, 58, 242, 254, 257, 260, 264, 268, 272};

// Ride-sound volumes by point; every other point has 1 (unchanged) in both directions.
struct VolumeRow {
  int points[5];
  // Only the first count slots of points are valid; the others are zero-filled, and using them
  // would overwrite point 0.
  int count;
  int32_t down;
  int32_t up;
};
constexpr VolumeRow kVolumes[] = {
    {{9}, 1, -100, 1},
    {{14}, 1, -200, 0},
    {{22, 88, 100, 194, 206}, 5, -400, -200},
    {{27, 76, 112, 182, 217}, 5, -600, -400},
    {{32, 64, 124, 160, 227}, 5, -800, -600},
    {{40, 52, 136, 148, 237}, 5, -1000, -800},
    {{248}, 1, -1200, -1000},
};

}  // namespace

// The ball's radius in pixels is 800 / d, so d must not be 0. Depth 40 with u and v 0 gives radius
// 20, hence X 380, Y 280 and Size 40: X and Y are the top left corner, not the centre.
Sprite ProjectPoint(float d, float u, float v) {
  const float s = Single(800.0 / d);
  const double sd = s;
  return Sprite{RoundEven(static_cast<double>(u) * sd + 400 - sd),
                RoundEven(static_cast<double>(v) * sd + 300 - sd), RoundEven(sd * 2)};
}

void BuildTrack(GameState& s) {
  for (int i = 0; i < kTrackPoints; ++i) {
    const CentrePoint f = TrackFrame(i);
    const Sprite sp = ProjectPoint(f.d, f.u, f.v);
    s.Track[i].X = sp.X;
    s.Track[i].Y = sp.Y;
    s.Track[i].Size = sp.Size;
  }
  // Defaults must go in before the lists, which then overwrite single points. The slow and fast
  // lists of one direction share no point, so their own order is free.
  for (auto& p : s.Track) p.DownEvent = p.UpEvent = 0;
  for (int i : kDownSlow) s.Track[i].DownEvent = -1;
  for (int i : kDownFast) s.Track[i].DownEvent = 1;
  for (int i : kUpSlow) s.Track[i].UpEvent = -1;
  for (int i : kUpFast) s.Track[i].UpEvent = 1;
  for (auto& p : s.Track) p.DownVolume = p.UpVolume = 1;
  for (const VolumeRow& row : kVolumes) {
    for (int n = 0; n < row.count; ++n) {
      s.Track[row.points[n]].DownVolume = row.down;
      s.Track[row.points[n]].UpVolume = row.up;
    }
  }
}

CentrePoint TrackCentre(int i) {
  return TrackFrame(i);
}

CentrePoint ApproachCentre(int i) {
  float d = 0, v = 0;
  if (i <= 3) {
    d = Single(65 - 5 * i);
    v = Single(-12 - 0.25 * i);
  } else if (i <= 12) {
    // An arc of radius 30 about depth 45 and height 17: i = 4 gives depth 45 and v -13; i = 12 is
    // 48 degrees further, at about depth 22.7 and v -3.1.
    const float a = Single(kRight - kApproachStep * (i - 4));
    d = Single(-30 * std::cos(static_cast<double>(a)) + 45);
    v = Single(-30 * std::sin(static_cast<double>(a)) + 17);
  } else if (i <= 14) {
    d = Single(20 - 3 * (i - 13));
  } else if (i <= 16) {
    d = Single(14 - 2 * (i - 15));
  } else {
    // The last point, i = 19, has depth 8 with u and v 0, the same centre as Track point 2.
    d = Single(10 - (i - 17));
  }
  return {d, 0, v};
}

void BuildApproach(GameState& s) {
  for (int i = 0; i < kApproachPoints; ++i) {
    const CentrePoint f = ApproachCentre(i);
    const Sprite sp = ProjectPoint(f.d, f.u, f.v);
    s.ApproachPath[i].X = sp.X;
    s.ApproachPath[i].Y = sp.Y;
    s.ApproachPath[i].Size = sp.Size;
  }
  // Only the events are cleared; the volume fields of these points keep whatever they held.
  for (auto& p : s.ApproachPath) p.DownEvent = p.UpEvent = 0;
}

}  // namespace qd
