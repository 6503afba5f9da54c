// Canvas painting, mask operations and quantising into the game palette.
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace qd::art {

// Paints pictures in floating-point colour and turns them into palette indexes at the end. Shapes
// and text arrive as coverage masks, which can be cropped, grown or shrunk before DrawMask passes
// them pixel by pixel to Blend. A canvas keeps two arrays in step: the colour, and a fixed palette
// entry that is -1 when unset. SetIndex fills both and Blend clears the entry again, so the last
// painter of a pixel decides whether Quantize keeps its index or searches for the nearest allowed
// one.
Color Mix(Color a, Color b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color PaletteColor(int index) {
  const Rgb8 c = GamePalette()[size_t(index)];
  return Color{float(c.r), float(c.g), float(c.b)};
}

Box Bounds(const Mask& m, float threshold) {
  // Starts inverted, so a mask with no pixel above the threshold returns x1 = -1, below x0, which
  // Crop turns into an empty mask.
  Box b{m.w, m.h, -1, -1};
  for (int y = 0; y < m.h; ++y) {
    for (int x = 0; x < m.w; ++x) {
      if (m.At(x, y) <= threshold) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  }
  return b;
}

Mask Crop(const Mask& m, Box b) {
  Mask out;
  if (b.x1 < b.x0) return out;
  out.w = b.x1 - b.x0 + 1;
  out.h = b.y1 - b.y0 + 1;
  out.a.resize(size_t(out.w) * size_t(out.h));
  for (int y = 0; y < out.h; ++y) {
    // The box is not checked against the mask, so it must lie within m, as one from Bounds on the
    // same mask does.
    for (int x = 0; x < out.w; ++x) out.At(x, y) = m.At(x + b.x0, y + b.y0);
  }
  return out;
}

Mask Dilate(const Mask& m, float radius) {
  // The result gains r pixels on each side: source pixel (0, 0) lands at (r, r), so it has to be
  // drawn r further left and up to stay aligned with the original.
  const int r = int(std::ceil(radius));
  Mask out;
  out.w = m.w + 2 * r;
  out.h = m.h + 2 * r;
  out.a.assign(size_t(out.w) * size_t(out.h), 0.0f);
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          const float dist = std::sqrt(float(dx * dx + dy * dy));
          // Gives the disc a soft edge: with radius 1.5 a neighbour at distance 1 counts fully, a
          // diagonal one at 1.41 about 0.59, and one at 2 not at all.
          const float weight = std::clamp(radius + 0.5f - dist, 0.0f, 1.0f);
          if (weight <= 0) continue;
          const int sx = x - r + dx, sy = y - r + dy;
          if (sx < 0 || sy < 0 || sx >= m.w || sy >= m.h) continue;
          best = std::max(best, m.At(sx, sy) * weight);
        }
      }
      out.At(x, y) = best;
    }
  }
  return out;
}

Mask Shrink(const Mask& m, int factor) {
  Mask out;
  // Integer division drops the remainder: 10 columns at factor 4 give 2, and the last 2 source
  // columns are ignored. The factor must be at least 1.
  out.w = m.w / factor;
  out.h = m.h / factor;
  out.a.assign(size_t(out.w) * size_t(out.h), 0.0f);
  const float area = float(factor * factor);
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      float sum = 0;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) sum += m.At(x * factor + dx, y * factor + dy);
      }
      out.At(x, y) = sum / area;
    }
  }
  return out;
}

Canvas::Canvas(int width, int height, Color fill)
    : w(width),
      h(height),
      rgb_(size_t(width) * size_t(height), fill),
      fixed_(size_t(width) * size_t(height), -1) {}

void Canvas::SetIndex(int x, int y, uint8_t index) {
  if (!Inside(x, y)) return;
  // The colour is stored as well, so that a later Blend mixes with what this entry really looks
  // like.
  rgb_[Idx(x, y)] = PaletteColor(index);
  fixed_[Idx(x, y)] = index;
}

void Canvas::FillIndex(int x, int y, int rw, int rh, uint8_t index) {
  for (int j = y; j < y + rh; ++j) {
    for (int i = x; i < x + rw; ++i) SetIndex(i, j, index);
  }
}

void Canvas::Paste(const Canvas& src, int sx, int sy, int rw, int rh, int dx, int dy) {
  for (int j = 0; j < rh; ++j) {
    for (int i = 0; i < rw; ++i) {
      // Clips against both canvases per pixel; where either side is outside, the destination stays
      // as it was.
      if (!src.Inside(sx + i, sy + j) || !Inside(dx + i, dy + j)) continue;
      rgb_[Idx(dx + i, dy + j)] = src.rgb_[src.Idx(sx + i, sy + j)];
      fixed_[Idx(dx + i, dy + j)] = src.fixed_[src.Idx(sx + i, sy + j)];
    }
  }
}

void Canvas::Blend(int x, int y, Color c, float a) {
  if (!Inside(x, y) || a <= 0) return;
  a = std::min(a, 1.0f);
  Color& p = rgb_[Idx(x, y)];
  p = Mix(p, c, a);
  // A mixed colour no longer matches the entry, so Quantize has to search again. Zero coverage
  // returned earlier and leaves a fixed entry intact.
  fixed_[Idx(x, y)] = -1;
}

void Canvas::FillRect(int x, int y, int rw, int rh, Color c) {
  for (int j = y; j < y + rh; ++j) {
    for (int i = x; i < x + rw; ++i) Blend(i, j, c, 1.0f);
  }
}

void Canvas::VerticalGradient(int x, int y, int rw, int rh, Color top, Color bottom) {
  for (int j = 0; j < rh; ++j) {
    // Dividing by rh - 1 makes the last row exactly the bottom colour; a single row takes the top
    // colour instead of dividing by zero.
    const Color c = Mix(top, bottom, rh > 1 ? float(j) / float(rh - 1) : 0.0f);
    for (int i = 0; i < rw; ++i) Blend(x + i, y + j, c, 1.0f);
  }
}

void Canvas::DrawMask(const Mask& m, int x, int y, const std::function<Color(int, int)>& color,
                      float opacity, float cut) {
  for (int j = 0; j < m.h; ++j) {
    for (int i = 0; i < m.w; ++i) {
      const float a = m.At(i, j);
      // The cut is compared with the mask's own coverage, before opacity, so a low opacity does
      // not drop extra pixels.
      if (a <= cut) continue;
      Blend(x + i, y + j, color(i, j), a * opacity);
    }
  }
}

void Canvas::DrawMask(const Mask& m, int x, int y, Color c, float opacity, float cut) {
  DrawMask(
      m, x, y, [c](int, int) { return c; }, opacity, cut);
}

Indexed Canvas::Quantize(const Allowed& allowed) const {
  Indexed out;
  out.w = w;
  out.h = h;
  out.px.resize(rgb_.size());
  std::unordered_map<uint32_t, uint8_t> memo;
  for (size_t i = 0; i < rgb_.size(); ++i) {
    // Fixed entries bypass the allowed set, which is how reserved colours get into a picture.
    if (fixed_[i] >= 0) {
      out.px[i] = uint8_t(fixed_[i]);
      continue;
    }
    const Color c = rgb_[i];
    auto q = [](float v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    const uint32_t key = q(c.r) << 16 | q(c.g) << 8 | q(c.b);
    auto it = memo.find(key);
    if (it == memo.end()) {
      // Nearest gets the same rounded channels that form the key, so a memo hit equals a fresh
      // search whatever the pixel order.
      it = memo.emplace(key, Nearest(allowed, float(q(c.r)), float(q(c.g)), float(q(c.b)))).first;
    }
    out.px[i] = it->second;
  }
  return out;
}

Mask RoundRectMask(int w, int h, float radius) {
  Mask m;
  m.w = w;
  m.h = h;
  m.a.assign(size_t(w) * size_t(h), 0.0f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // The nearest point of the inner rectangle that the corner arcs are centred on. The radius
      // may not exceed half of either side, or the clamp limits would cross.
      const float cx = std::clamp(px, radius, float(w) - radius);
      const float cy = std::clamp(py, radius, float(h) - radius);
      const float d = std::hypot(px - cx, py - cy);
      m.At(x, y) = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
    }
  }
  return m;
}

Mask EllipseMask(int w, int h) {
  Mask m;
  m.w = w;
  m.h = h;
  m.a.assign(size_t(w) * size_t(h), 0.0f);
  const float rx = float(w) / 2, ry = float(h) / 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float nx = (float(x) + 0.5f - rx) / rx, ny = (float(y) + 0.5f - ry) / ry;
      // Turns the normalised distance from the rim into approximate pixels by the shorter
      // half-axis, giving an edge about one pixel soft; for a circle this is the true distance.
      const float d = (std::sqrt(nx * nx + ny * ny) - 1) * std::min(rx, ry);
      m.At(x, y) = std::clamp(0.5f - d, 0.0f, 1.0f);
    }
  }
  return m;
}

}  // namespace qd::art
