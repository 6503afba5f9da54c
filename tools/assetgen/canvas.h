// A picture under construction: colours with optional fixed palette entries, and coverage masks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/assetgen/palette.h"

namespace qd::art {

struct Color {
  float r, g, b;
};

Color Mix(Color a, Color b, float t);
Color PaletteColor(int index);

// An 8-bit picture in the game palette.
struct Indexed {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// A coverage mask (0..1 per pixel), as text and shapes produce.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
  float At(int x, int y) const { return a[size_t(y) * size_t(w) + size_t(x)]; }
  float& At(int x, int y) { return a[size_t(y) * size_t(w) + size_t(x)]; }
};

// The smallest rectangle of a mask holding every pixel above the threshold.
struct Box {
  int x0, y0, x1, y1;  // inclusive; empty when x1 < x0
};
Box Bounds(const Mask& m, float threshold = 0.02f);
Mask Crop(const Mask& m, Box b);
// Grows the mask by a disc of the given radius (for outlines and glows).
Mask Dilate(const Mask& m, float radius);
// A mask scaled by area averaging (for supersampled shapes).
Mask Shrink(const Mask& m, int factor);

class Canvas {
 public:
  Canvas(int w, int h, Color fill);
  int w, h;

  // Paints a palette entry exactly; the quantiser keeps it as it is.
  void SetIndex(int x, int y, uint8_t index);
  void FillIndex(int x, int y, int rw, int rh, uint8_t index);
  // Blends a colour over the pixel with coverage a.
  void Blend(int x, int y, Color c, float a);
  void FillRect(int x, int y, int rw, int rh, Color c);
  void VerticalGradient(int x, int y, int rw, int rh, Color top, Color bottom);
  // Draws a mask at (x, y), its colour taken per mask pixel; coverage below cut is skipped.
  void DrawMask(const Mask& m, int x, int y, const std::function<Color(int, int)>& color,
                float opacity = 1.0f, float cut = 0.0f);
  void DrawMask(const Mask& m, int x, int y, Color c, float opacity = 1.0f, float cut = 0.0f);
  // Copies a rectangle of another canvas, fixed entries included.
  void Paste(const Canvas& src, int sx, int sy, int rw, int rh, int dx, int dy);
  Color Get(int x, int y) const { return rgb_[Idx(x, y)]; }
  int Fixed(int x, int y) const { return fixed_[Idx(x, y)]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

  // Maps every pixel to the palette: fixed entries stay, others go to the nearest allowed.
  Indexed Quantize(const Allowed& allowed) const;

 private:
  size_t Idx(int x, int y) const { return size_t(y) * size_t(w) + size_t(x); }
  std::vector<Color> rgb_;
  std::vector<int16_t> fixed_;
};

// Mask shapes.
Mask RoundRectMask(int w, int h, float radius);
Mask EllipseMask(int w, int h);

}  // namespace qd::art
