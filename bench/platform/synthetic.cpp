// Synthetic pictures of the real sizes for the platform benchmarks.
#include "synthetic.h"

namespace qd::bench {
namespace {

// Starting point of the pictures below: one index everywhere and the shared synthetic palette,
// over which they draw their shapes.
Bitmap Blank(int32_t w, int32_t h, uint8_t fill) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels.assign(static_cast<size_t>(w) * h, fill);
  SyntheticPalette(b.colors);
  return b;
}

}  // namespace

void SyntheticPalette(PaletteEntry (&p)[256]) {
  for (int i = 0; i < 256; ++i) {
    // The mask wraps the products into a byte: entry 100 gets green 500 & 255 = 244 and blue 1100
    // & 255 = 76.
    p[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>((i * 5) & 0xFF),
                        static_cast<uint8_t>((i * 11) & 0xFF), 0};
  }
  // Set after the loop to override it: black, blue and white, the last two being the fill indexes
  // of the shapes below.
  p[0] = PaletteEntry{0, 0, 0, 0};
  p[1] = PaletteEntry{0, 0, 255, 0};
  p[2] = PaletteEntry{255, 255, 255, 0};
}

Bitmap Background(int32_t w, int32_t h) {
  Bitmap b = Blank(w, h, 3);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // Gives 3..252, clear of the fixed entries 0 to 2; x = 70, y = 10 gives 3 + 12 = 15.
      b.pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(3 + (x / 7 + y / 5) % 250);
    }
  }
  return b;
}

Bitmap RailOverlay(int32_t w, int32_t h) {
  Bitmap b = Blank(w, h, 1);
  // Twin rails crossing the picture in a few places: about a tenth of it is opaque.
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int32_t d1 = (x + 2 * y) % 160;
      // The 4000 keeps the sum positive at these picture sizes; a negative remainder would pass d2
      // < 5 and draw a rail.
      const int32_t d2 = (3 * x - y + 4000) % 211;
      if (d1 < 6 || d1 == 9 || d2 < 5) {
        b.pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(40 + (x + y) % 60);
      }
    }
  }
  return b;
}

Bitmap Ball(int32_t size) {
  Bitmap b = Blank(size, size, 2);
  const int32_t r = size / 2;
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      const int32_t dx = x - r, dy = y - r;
      if (dx * dx + dy * dy < r * r) {
        // Inside the circle dx + dy stays above -2r, so the remainder is not negative and the
        // index is 120..219, distinct from the fill 2.
        b.pixels[static_cast<size_t>(y) * size + x] =
            static_cast<uint8_t>(120 + (dx + dy + 2 * r) % 100);
      }
    }
  }
  return b;
}

Bitmap GhostRing(int32_t size) {
  Bitmap b = Ball(size);
  // Size 200 gives r = 100 and inner = 80: the outer ring stays whole and only the disc within it
  // is cut into bars.
  const int32_t r = size / 2, inner = r * 4 / 5;
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      const int32_t dx = x - r, dy = y - r;
      // Two crossing sets of diagonals, 14 pixels of every 40. The 400 keeps x - y from going
      // negative, which would count as a bar.
      const bool bar = (x + y) % 40 < 14 || (x - y + 400) % 40 < 14;
      if (dx * dx + dy * dy < inner * inner && !bar) {
        b.pixels[static_cast<size_t>(y) * size + x] = 2;
      }
    }
  }
  return b;
}

Bitmap Glyphs(int32_t w, int32_t h) {
  Bitmap b = Blank(w, h, 1);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // Strokes cover columns 8..11 of every 24 and rows 10..14 of every 25; the rest keeps the
      // fill.
      if ((x % 24) / 4 == 2 || (y % 25) / 5 == 2) {
        b.pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(200 + x % 30);
      }
    }
  }
  return b;
}

}  // namespace qd::bench
