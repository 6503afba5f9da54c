// The time glyph sheets: digits that fit inside overlapping cells and separator marks placed
// exactly where the composed time lines need them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/pictures.h"
#include "tools/assetgen/text.h"

namespace qd::art {

namespace {

Color R(Ramp r, float t) {
  return Looks::Ramp(r, t);
}

// Geometry of one glyph sheet.
struct Sheet {
  int cellW, cellH;
  int glyphX, glyphW;  // where inside a cell a digit may lie
  int glyphY, glyphH;
  int maxSize;  // largest font size tried
};

// The digits 0..9 at one common size: the largest at which every digit fits the glyph box.
std::vector<Mask> Digits(const Sheet& s) {
  for (int size = s.maxSize; size > 6; --size) {
    std::vector<Mask> digits;
    bool fits = true;
    for (int d = 0; d < 10 && fits; ++d) {
      digits.push_back(TightText(Face::SansBold, size, std::to_string(d)));
      fits = digits.back().w <= s.glyphW && digits.back().h <= s.glyphH;
    }
    if (fits) return digits;
  }
  return {};
}

void PaintDigitRow(Canvas& c, const Sheet& s, const std::vector<Mask>& digits, int y, Ramp ramp) {
  Lettering l{R(ramp, 1.0f), R(ramp, 0.5f)};
  l.cut = 0.2f;
  for (int d = 0; d < 10; ++d) {
    const Mask& m = digits[size_t(d)];
    const int x = d * s.cellW + s.glyphX + (s.glyphW - m.w) / 2;
    PaintLettering(c, m, x, y + s.glyphY + (s.glyphH - m.h), l);  // sit on a common baseline
  }
}

// A separator mark: the glyph scaled to fit between x0 and x1 (inclusive), near the top.
void PaintMark(Canvas& c, const std::string& glyph, int x0, int x1, int y, int h, Ramp ramp,
               bool atBaseline) {
  const Mask m = FitText(Face::SansBold, 80, glyph, x1 - x0 + 1, h);
  Lettering l{R(ramp, 1.0f), R(ramp, 0.6f)};
  l.cut = 0.2f;
  PaintLettering(c, m, x0 + (x1 - x0 + 1 - m.w) / 2, atBaseline ? y + h - m.h : y, l);
}

// A round point centred at (cx, cy).
void PaintDot(Canvas& c, float cx, float cy, float radius, Ramp ramp) {
  for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y) {
    for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
      const float a = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
      if (a > 0.2f)
        c.Blend(x, y, R(ramp, 1.0f - 0.4f * (float(y) - cy + radius) / (2 * radius)), a);
    }
  }
}

}  // namespace

Indexed SmallTimePicture() {
  const Sheet s{24, 25, 3, 17, 2, 21, 30};
  Canvas c(240, 100, Color{0, 0, 0});
  c.FillIndex(0, 0, 240, 100, kBlack);
  const std::vector<Mask> digits = Digits(s);
  const Ramp ramps[2] = {kCyan, kYellow};
  for (int k = 0; k < 2; ++k) {
    PaintDigitRow(c, s, digits, k * 25, ramps[k]);
    const int y = 50 + k * 25;
    PaintDot(c, 24.5f, float(y) + 20.0f, 2.6f, ramps[k]);          // after the rank
    PaintMark(c, "\u2032", 83, 89, y + 2, 11, ramps[k], false);    // after the minutes
    PaintMark(c, "\u2033", 150, 162, y + 2, 11, ramps[k], false);  // after the seconds
  }
  return c.Quantize(OnlyRamps({kCyan, kYellow}));
}

Indexed LargeTimePicture() {
  const Sheet s{72, 76, 8, 56, 4, 68, 110};
  Canvas c(720, 152, Color{0, 0, 0});
  c.FillIndex(0, 0, 720, 152, kBlack);
  PaintDigitRow(c, s, Digits(s), 0, kMagenta);
  PaintMark(c, "\u2032", 71, 93, 76 + 6, 34, kMagenta, false);
  PaintMark(c, "\u2033", 242, 284, 76 + 6, 34, kMagenta, false);
  return c.Quantize(OnlyRamps({kMagenta}));
}

}  // namespace qd::art
