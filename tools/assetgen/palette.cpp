// Builds the game palette from colour stops and finds the nearest allowed entry.
#include "tools/assetgen/palette.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace qd::art {

namespace {

// Defines the game's colours and the searches over them. Build fills each ramp from a few colour
// stops, adds the reserved colours and then separates duplicates, and GamePalette keeps that one
// result for all callers. RampIndex picks an entry by brightness, while PaintColours and OnlyRamps
// produce the filters that limit what Nearest may return.
struct Stop {
  float r, g, b;
};

// Spreads the stops evenly over the ramp and interpolates linearly between them.
void FillRamp(Palette& p, Ramp ramp, std::initializer_list<Stop> stops) {
  const std::vector<Stop> s(stops);
  for (int i = 0; i < ramp.count; ++i) {
    // Needs at least two entries and two stops. With 13 entries and 3 stops, entry 6 gives t = 1
    // and lands exactly on the middle stop.
    const float t = float(i) / float(ramp.count - 1) * float(s.size() - 1);
    // The last entry has t equal to the final stop's index; capping k keeps s[k + 1] in range and
    // gives f = 1, the final stop itself.
    const int k = std::min(int(t), int(s.size()) - 2);
    const float f = t - float(k);
    auto mix = [&](float a, float b) { return uint8_t(std::lround(a + (b - a) * f)); };
    p[ramp.first + i] =
        Rgb8{mix(s[k].r, s[k + 1].r), mix(s[k].g, s[k + 1].g), mix(s[k].b, s[k + 1].b)};
  }
}

bool Same(Rgb8 a, Rgb8 b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Nudges any entry that repeats an earlier one (or a reserved colour) until all differ.
void MakeDistinct(Palette& p) {
  for (int i = 1; i < 254; ++i) {
    bool clash = true;
    while (clash) {
      // Blue and white sit at 254 and 255, beyond the earlier entries searched below, so they are
      // compared by value.
      clash = Same(p[i], Rgb8{0, 0, 0}) || Same(p[i], Rgb8{0, 0, 255}) ||
              Same(p[i], Rgb8{255, 255, 255});
      for (int j = 0; j < i && !clash; ++j) clash = Same(p[i], p[j]);
      // Only entry i changes, so the entries already settled stay distinct; the loop then tests
      // the new colour against all of them again.
      if (clash) p[i].g = uint8_t(p[i].g < 128 ? p[i].g + 1 : p[i].g - 1);
    }
  }
}

Palette Build() {
  Palette p{};
  p[kBlack] = Rgb8{0, 0, 0};
  FillRamp(p, kRail, {{14, 15, 22}, {70, 74, 90}, {150, 155, 172}, {238, 240, 246}});
  FillRamp(
      p, kBallBlue,
      {{3, 6, 34}, {8, 30, 110}, {14, 100, 190}, {40, 190, 240}, {150, 240, 255}, {232, 252, 254}});
  FillRamp(p, kBallPink,
           {{26, 3, 34},
            {80, 16, 104},
            {170, 40, 150},
            {240, 90, 190},
            {255, 170, 220},
            {254, 236, 246}});
  FillRamp(p, kLift, {{36, 3, 6}, {130, 8, 18}, {225, 30, 36}, {255, 120, 100}, {255, 210, 190}});
  FillRamp(p, kCyan, {{0, 24, 34}, {0, 120, 150}, {30, 220, 250}, {210, 255, 254}});
  FillRamp(p, kYellow, {{40, 26, 0}, {190, 130, 0}, {255, 225, 20}, {255, 254, 200}});
  FillRamp(p, kMagenta, {{36, 0, 40}, {170, 10, 170}, {255, 60, 250}, {255, 210, 254}});
  FillRamp(p, kRed, {{36, 0, 0}, {180, 8, 8}, {255, 40, 24}, {255, 200, 170}});
  FillRamp(p, kNight,
           {{2, 3, 12}, {8, 12, 42}, {22, 26, 86}, {50, 44, 134}, {96, 80, 186}, {170, 150, 230}});
  FillRamp(p, kGold, {{48, 12, 0}, {190, 70, 0}, {255, 160, 16}, {255, 244, 160}});
  FillRamp(p, kGreen, {{0, 26, 8}, {16, 120, 44}, {70, 220, 96}, {214, 254, 214}});
  FillRamp(p, kGrey, {{22, 22, 26}, {120, 120, 128}, {226, 226, 232}});
  p[kPureBlue] = Rgb8{0, 0, 255};
  p[kWhite] = Rgb8{255, 255, 255};
  // Has to follow the ramps, since it compares their finished, rounded colours.
  MakeDistinct(p);
  return p;
}

}  // namespace

const Palette& GamePalette() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const Palette palette = Build();
  return palette;
}

uint8_t RampIndex(Ramp ramp, float t) {
  const float clamped = std::clamp(t, 0.0f, 1.0f);
  // Brightness 0.25 in the 13 entries of kGrey gives 0.25 * 12 = 3, so entry 241 + 3 = 244.
  return uint8_t(ramp.first + std::lround(clamped * float(ramp.count - 1)));
}

Allowed PaintColours(int key) {
  Allowed a{};
  a.ok.fill(true);
  for (const Ramp r : {kRail, kLift}) {
    for (int i = r.first; i <= r.last(); ++i) a.ok[i] = false;
  }
  a.ok[kPureBlue] = false;
  a.ok[kWhite] = false;
  // A negative key reserves nothing further.
  if (key >= 0) a.ok[key] = false;
  return a;
}

Allowed OnlyRamps(std::initializer_list<Ramp> ramps) {
  Allowed a{};
  a.ok.fill(false);
  for (const Ramp r : ramps) {
    for (int i = r.first; i <= r.last(); ++i) a.ok[i] = true;
  }
  return a;
}

uint8_t Nearest(const Allowed& allowed, float r, float g, float b) {
  const Palette& p = GamePalette();
  int best = -1;
  float bestDist = 0;
  for (int i = 0; i < 256; ++i) {
    // At least one entry must be allowed: otherwise best stays -1 and the cast returns 255.
    if (!allowed.ok[i]) continue;
    // Weighted like the eye: green counts most, blue least.
    const float dr = r - p[i].r, dg = g - p[i].g, db = b - p[i].b;
    // A difference of 10 costs 400 in green, 300 in red and 200 in blue. No square root is needed,
    // as only the order matters.
    const float dist = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (best < 0 || dist < bestDist) {
      best = i;
      bestDist = dist;
    }
  }
  return uint8_t(best);
}

}  // namespace qd::art
