// The pictures of a ride: the balls, the background with its track, gauge, marks and prompts.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/pictures.h"
#include "tools/assetgen/text.h"

namespace qd::art {

namespace {

// Renders the art of the ride screen by pixel arithmetic and text masks. Each picture function
// starts a Canvas, paints on it in colours that mostly come from R, and returns it through
// Quantize as an Indexed image; nothing is shared between pictures. BackPicture is built from the
// Paint helpers, which must run from back to front because later ones cover earlier ones. The
// speed, overheat, prompt and banner pictures are sheets of equal cells, so cell sizes and order
// must agree with the source offsets used when they are copied.
Color R(Ramp r, float t) {
  return Looks::Ramp(r, t);
}

// A small deterministic generator for stars and noise.
struct Lcg {
  // The next value depends on this alone, so a fixed seed gives the same sequence on every run;
  // the unsigned arithmetic wraps modulo 2 to the 32.
  uint32_t state;
  uint32_t Next() { return state = state * 1664525u + 1013904223u; }
  // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at least 0
  // and below 1, and Unit() * 800 stays below 800.
  float Unit() { return float(Next() >> 8) / float(1 << 24); }
};

void PaintSky(Canvas& c) {
  constexpr int kHud = 108;
  c.FillIndex(0, 0, 800, kHud, kBlack);
  c.VerticalGradient(0, kHud, 800, 300 - kHud, R(kNight, 0.02f), R(kNight, 0.45f));
  // A faint glow along the horizon.
  for (int y = 240; y < 300; ++y) {
    // The glow grows with the square of t, from nothing at row 240 to about 0.21 opacity at row
    // 299, so it has no visible upper edge.
    const float t = float(y - 240) / 60.0f;
    for (int x = 0; x < 800; ++x) c.Blend(x, y, R(kMagenta, 0.35f), 0.22f * t * t);
  }
  Lcg rng{20240611u};
  for (int i = 0; i < 140; ++i) {
    // Each star draws x, then y, then brightness; adding or reordering draws moves all later
    // stars. Rows run from 112 to 261, where the fade below still leaves about a fifth of the
    // brightness.
    const int x = int(rng.Unit() * 800), y = kHud + 4 + int(rng.Unit() * 150);
    const float b = 0.4f + 0.6f * rng.Unit();
    c.Blend(x, y, R(kGrey, 1.0f), b * (1 - float(y - kHud) / 190.0f));
  }
}

// The ground: a perspective grid at the height of the floor, fading into the horizon.
void PaintFloor(Canvas& c) {
  // The floor lies 6 units below the eye, with the horizon at row 300 and a focal length of 800
  // pixels.
  constexpr float kFloorV = 6.0f;
  for (int y = 300; y < 600; ++y) {
    const float dy = float(y) + 0.5f - 300;
    // The half pixel in dy keeps this from dividing by zero on the horizon row. Depth falls from
    // 9600 there to about 16 at the bottom of the picture.
    const float d = kFloorV * 800 / dy;
    // Grid lines are at full strength up to depth 24 and gone from depth 144, which is about 33
    // rows below the horizon.
    const float fade = std::clamp(1.2f - d / 120.0f, 0.0f, 1.0f);
    const Color base = Mix(R(kNight, 0.5f), R(kNight, 0.12f), std::clamp((dy - 4) / 120, 0.f, 1.f));
    // This is the slope of the depth formula: at depth 48 one row covers 48 * 48 / 4800 = 0.48
    // units.
    const float pixelD = d * d / (kFloorV * 800);  // depth covered by one pixel row
    for (int x = 0; x < 800; ++x) {
      const float u = (float(x) + 0.5f - 400) * d / 800;
      const float pixelU = d / 800;
      // Gives the strength of the nearest grid line. With spacing 2, a value of 3.9 gives f =
      // -0.05 and a distance of 0.1 units. The line widens with the pixel footprint and dims once
      // the footprint passes 0.06, so distant lines blur instead of flickering between pixels.
      auto line = [](float value, float spacing, float footprint) {
        const float f = value / spacing - std::floor(value / spacing + 0.5f);
        const float dist = std::fabs(f) * spacing;
        const float w = 0.03f + footprint * 0.5f;
        return std::clamp(1 - dist / w, 0.0f, 1.0f) * std::clamp(0.06f / footprint, 0.f, 1.f);
      };
      const float g = std::max(line(u, 2.0f, pixelU), line(d, 2.0f, pixelD));
      c.Blend(x, y, Mix(base, R(kCyan, 0.45f), g * fade * 0.8f), 1.0f);
    }
  }
}

Lettering Label(Ramp ramp) {
  Lettering l{R(ramp, 1.0f), R(ramp, 0.55f)};
  l.outline = R(kNight, 0.0f);
  l.outlineWidth = 1.2f;
  l.cut = 0.08f;
  return l;
}

void PaintGaugePlate(Canvas& c) {
  const Mask ring = EllipseMask(78, 78);
  // Ring and plate share the centre (180, 60), which is also the centre of an 80x80 speed cell
  // placed at (140, 20). Moving one means moving all three.
  c.DrawMask(ring, 141, 21, R(kGrey, 0.55f));
  const Mask plate = EllipseMask(72, 72);
  c.DrawMask(plate, 144, 24, [](int x, int y) {
    return Mix(R(kNight, 0.3f), R(kNight, 0.05f), float(x + y) / 144.0f);
  });
}

void PaintHud(Canvas& c) {
  const Mask speed = TightText(Face::SansBoldOblique, 30, "speed");
  // Aligned by its right edge, so the word ends at column 134 whatever width the font gives it.
  PaintLettering(c, speed, 134 - speed.w, 44, Label(kCyan));
  PaintGaugePlate(c);
  const Mask ret = FitText(Face::Condensed, 16, "RETURN", 52, 20);
  PaintLettering(c, ret, 466 - ret.w, 29, Label(kYellow));
  c.FillIndex(470, 25, 165, 25, kBlack);
  // The ESC box at the top right.
  const Mask box = RoundRectMask(76, 27, 6);
  c.DrawMask(box, 695, 20, R(kGrey, 0.75f));
  const Mask inner = RoundRectMask(72, 23, 5);
  c.DrawMask(inner, 697, 22,
             [](int, int y) { return Mix(R(kRed, 0.6f), R(kRed, 0.25f), y / 22.f); });
  PaintCentred(c, TightText(Face::SansBold, 16, "ESC"), 695, 20, 76, 27, Label(kGrey));
  // A thin rule under the instruments.
  for (int x = 0; x < 800; ++x) c.Blend(x, 106, R(kNight, 0.7f), 0.8f);
}

void PaintCornerTitle(Canvas& c) {
  Lettering l{R(kGold, 1.0f), R(kGold, 0.45f)};
  l.outline = R(kNight, 0.0f);
  l.outlineWidth = 1.0f;
  l.cut = 0.08f;
  const Mask a = TightText(Face::SerifBoldItalic, 22, "Quillamar");
  const Mask b = TightText(Face::SerifBoldItalic, 22, "Dervosk");
  PaintLettering(c, a, 14, 540, l);
  PaintLettering(c, b, 44, 566, l);
}

}  // namespace

// Shades a sphere pixel by pixel. Pixels outside the disc keep kWhite, including the top-left one
// that a transparent copy takes as its key.
Indexed BallPicture(Ramp ramp) {
  Canvas c(200, 200, Color{255, 255, 255});
  c.FillIndex(0, 0, 200, 200, kWhite);
  const float radius = 99.6f;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      const float nx = (float(x) + 0.5f - 100) / radius, ny = (float(y) + 0.5f - 100) / radius;
      const float q = nx * nx + ny * ny;
      // Besides leaving the background alone, this keeps the square root below from getting a
      // negative number.
      if (q > 1) continue;
      const float nz = std::sqrt(1 - q);
      // Key light from the upper left, a rim of reflected light at the lower right.
      const float lx = -0.5f, ly = -0.62f, lz = 0.6f;
      const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
      // The half vector between the light and a viewer looking straight on, (0, 0, 1). The light
      // is already close to unit length, so only this vector is normalised.
      const float hx = lx, hy = ly, hz = lz + 1, hl = std::sqrt(hx * hx + hy * hy + hz * hz);
      const float specular = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 40.0f);
      const float rim = std::pow(1 - nz, 3.0f) * std::max(0.0f, nx * 0.6f + ny * 0.8f);
      // The terms can add up to more than the ramp holds: at the centre of the highlight they
      // reach about 1.3, hence the cap at 0.97 below.
      const float t = 0.06f + 0.72f * diffuse + 0.6f * specular + 0.35f * rim;
      c.SetIndex(x, y, RampIndex(ramp, std::min(t, 0.97f)));
    }
  }
  return c.Quantize(PaintColours(kWhite));
}

// Sky and floor together cover all 600 rows, split at row 300; the instruments come after the
// track so that they stay on top of it.
Indexed BackPicture(const TrackLayer& track) {
  Canvas c(800, 600, Color{0, 0, 0});
  PaintSky(c);
  PaintFloor(c);
  PaintTrack(c, track);
  PaintHud(c);
  PaintCornerTitle(c);
  return c.Quantize(PaintColours(-1));
}

Indexed SpeedPicture() {
  Canvas c(720, 80, Color{0, 0, 0});
  c.FillIndex(0, 0, 720, 80, kBlack);
  // Cells 0 to 7 stand for their own level; cell 8 is a second zero in cyan with all lamps unlit,
  // found at column 640.
  for (int n = 0; n <= 8; ++n) {
    const Ramp ramp = n == 8 ? kCyan : (n == 0 || n == 7) ? kYellow : kRed;
    const int level = n == 8 ? 0 : n;
    const float cx = float(n * 80) + 40, cy = 40;
    // Seven lamps around the dial, lit up to the level.
    for (int k = 0; k < 7; ++k) {
      // Lamps sit 45 degrees apart from 135 to 405 degrees. As y grows downwards, they start at
      // the lower left, pass over the top and end at the lower right.
      const float a = 3.14159265f * (0.75f + 1.5f * float(k) / 6.0f);
      const float lx = cx + 31 * std::cos(a), ly = cy + 31 * std::sin(a);
      const bool lit = k < level;
      for (int y = int(ly) - 5; y <= int(ly) + 5; ++y) {
        for (int x = int(lx) - 5; x <= int(lx) + 5; ++x) {
          const float d = std::hypot(float(x) + 0.5f - lx, float(y) + 0.5f - ly);
          const float a2 = std::clamp(4.2f - d, 0.0f, 1.0f);
          // Pixels are either skipped or painted opaque, so the rim leaves no half-dark fringe
          // when the sheet is copied with black as the transparent colour.
          if (a2 <= 0.3f) continue;
          const Color on = Mix(R(ramp, 0.95f), R(ramp, 0.55f), d / 4.2f);
          c.Blend(x, y, lit ? on : R(kNight, 0.22f), 1.0f);
        }
      }
    }
    const Mask digit = FitText(Face::SansBold, 44, std::to_string(level), 40, 40);
    Lettering l{R(ramp, 1.0f), R(ramp, 0.5f)};
    l.outline = R(kNight, 0.03f);
    l.outlineWidth = 1.5f;
    l.cut = 0.3f;
    PaintCentred(c, digit, n * 80, 0, 80, 80, l);
  }
  return c.Quantize(OnlyRamps({kYellow, kRed, kCyan, kNight}));
}

Indexed OverheatPicture() {
  Canvas c(110, 90, Color{0, 0, 0});
  c.FillIndex(0, 0, 110, 90, kBlack);
  const Mask badge = RoundRectMask(106, 19, 6);
  const Mask word = FitText(Face::SansBoldOblique, 15, "OverHeat", 96, 15);
  Lettering l{R(kYellow, 1.0f), R(kYellow, 0.7f)};
  l.cut = 0.25f;
  auto mark = [&](int y) {
    c.DrawMask(
        badge, 2, y, [](int, int my) { return Mix(R(kRed, 0.75f), R(kRed, 0.35f), my / 18.f); },
        1.0f, 0.4f);
    PaintCentred(c, word, 2, y, 106, 19, l);
  };
  // Frames are 45 rows high, so the frame for n marks starts at row (n - 1) * 45.
  mark(2);       // frame 0: one mark
  mark(45 + 2);  // frame 1: two marks
  mark(45 + 24);
  return c.Quantize(PaintColours(kBlack));
}

Indexed PromptPicture() {
  Canvas c(150, 255, Color{0, 0, 0});
  c.FillIndex(0, 0, 150, 255, kBlack);
  const char* lines[3][2] = {{"Ready", "CLICK!"}, {"Demo", "AUTO!"}, {"Ready", "PUSH!"}};
  // Each prompt takes 85 rows: the upper word lies in rows 4 to 39 of its cell and the lower one
  // in rows 42 to 81, so neither reaches the next prompt.
  for (int n = 0; n < 3; ++n) {
    Lettering top{R(kCyan, 1.0f), R(kCyan, 0.6f)};
    top.outline = R(kNight, 0.02f);
    top.outlineWidth = 2.0f;
    top.cut = 0.3f;
    Lettering bottom{R(kYellow, 1.0f), R(kGold, 0.7f)};
    bottom.outline = top.outline;
    bottom.outlineWidth = 2.0f;
    bottom.cut = 0.3f;
    PaintCentred(c, FitText(Face::SansBoldOblique, 30, lines[n][0], 140, 34), 0, n * 85 + 4, 150,
                 36, top);
    PaintCentred(c, FitText(Face::SansBold, 36, lines[n][1], 142, 38), 0, n * 85 + 42, 150, 40,
                 bottom);
  }
  return c.Quantize(PaintColours(kBlack));
}

Indexed DemoBannerPicture() {
  Canvas c(430, 64, Color{0, 0, 0});
  const char* texts[2] = {"No Key Push! DEMO Playing!", "No Mouse Click! DEMO Playing!"};
  // Two banners of 32 rows each; the one about the mouse starts at row 32.
  for (int n = 0; n < 2; ++n) {
    c.VerticalGradient(0, n * 32, 430, 32, R(kNight, 0.25f), R(kNight, 0.05f));
    for (int x = 0; x < 430; ++x) {
      c.Blend(x, n * 32, R(kMagenta, 0.6f), 1.0f);
      c.Blend(x, n * 32 + 31, R(kMagenta, 0.4f), 1.0f);
    }
    Lettering l{R(kYellow, 1.0f), R(kGold, 0.6f)};
    l.outline = R(kNight, 0.0f);
    l.outlineWidth = 1.0f;
    PaintCentred(c, FitText(Face::SansBoldOblique, 22, texts[n], 410, 24), 0, n * 32, 430, 32, l);
  }
  return c.Quantize(PaintColours(-1));
}

}  // namespace qd::art
