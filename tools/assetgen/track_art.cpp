// Rails, sleepers and supports swept along the centre line in perspective, depth-buffered.
#include "tools/assetgen/track_art.h"

#include <algorithm>
#include <cmath>

#include "platform/pixels.h"
#include "track/track.h"

namespace qd::art {

namespace {

struct V3 {
  float u, v, d;
};
V3 operator+(V3 a, V3 b) {
  return {a.u + b.u, a.v + b.v, a.d + b.d};
}
V3 operator-(V3 a, V3 b) {
  return {a.u - b.u, a.v - b.v, a.d - b.d};
}
V3 operator*(V3 a, float k) {
  return {a.u * k, a.v * k, a.d * k};
}
float Dot(V3 a, V3 b) {
  return a.u * b.u + a.v * b.v + a.d * b.d;
}
V3 Cross(V3 a, V3 b) {
  return {a.v * b.d - a.d * b.v, a.d * b.u - a.u * b.d, a.u * b.v - a.v * b.u};
}
float Length(V3 a) {
  return std::sqrt(Dot(a, a));
}
V3 Unit(V3 a) {
  return a * (1.0f / Length(a));
}

constexpr int kLiftStart = 254;
constexpr int kBendStart = 242;
constexpr float kRailDrop = 0.82f;  // rails below the ball's centre, in ball radii
constexpr float kGauge = 0.58f;     // half the distance between the rails
constexpr float kRailRadius = 0.11f;
constexpr float kFloor = 6.0f;  // height of the ground under the track

// The centre line with a lead-in towards the viewer and the top of the lift tower.
std::vector<V3> PathPoints() {
  std::vector<V3> pts;
  pts.push_back({0, 0, 1.0f});
  for (int i = 0; i < kTrackPoints; ++i) {
    const CentrePoint c = TrackCentre(i);
    pts.push_back({c.u, c.v, c.d});
  }
  pts.push_back({0, -23.8f, 65});
  return pts;
}

V3 CatmullRom(V3 p0, V3 p1, V3 p2, V3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

struct Material {
  Ramp ramp;
  float gain;
};

// Splats per piece along rails and poles: about 8 pixels of their length on screen.
constexpr int kSplatsPerPiece = 16;

class Renderer {
 public:
  Renderer() {
    layer_.index.assign(size_t(kScreenW) * kScreenH, 0);
    layer_.depth.assign(size_t(kScreenW) * kScreenH, kNoDepth);
    layer_.piece.assign(size_t(kScreenW) * kScreenH, -1);
  }

  // Starts a new piece of track near the given track point.
  int NewPiece(int point) {
    layer_.piecePoint.push_back(point);
    return int(layer_.piecePoint.size()) - 1;
  }

  // A shaded sphere of the given radius: swept along a path it becomes a tube.
  void Splat(V3 c, float radius, Material m, int piece) {
    if (c.d < 0.4f) return;
    const float s = 800.0f / c.d;
    const float cx = 400 + c.u * s, cy = 300 + c.v * s, rho = std::max(radius * s, 0.7f);
    const int x0 = std::max(0, int(std::floor(cx - rho))),
              x1 = std::min(kScreenW - 1, int(cx + rho));
    const int y0 = std::max(0, int(std::floor(cy - rho))),
              y1 = std::min(kScreenH - 1, int(cy + rho));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float dx = (float(x) + 0.5f - cx) / rho, dy = (float(y) + 0.5f - cy) / rho;
        const float q = dx * dx + dy * dy;
        if (q > 1) continue;
        const float nz = std::sqrt(1 - q);
        const float depth = c.d - radius * nz;
        const size_t at = size_t(y) * kScreenW + size_t(x);
        if (depth >= layer_.depth[at]) continue;
        layer_.depth[at] = depth;
        layer_.index[at] = Shade(dx, dy, nz, c.d, m);
        layer_.piece[at] = piece;
      }
    }
  }

  TrackLayer Take() { return std::move(layer_); }

 private:
  static uint8_t Shade(float nx, float ny, float nz, float depth, Material m) {
    // Light from the upper left, in front of the track.
    const V3 light = Unit({-0.45f, -0.75f, 0.5f});
    const float diffuse = std::max(0.0f, nx * light.u + ny * light.v + nz * light.d);
    const V3 half = Unit({light.u, light.v, light.d + 1});
    const float specular = std::pow(std::max(0.0f, nx * half.u + ny * half.v + nz * half.d), 24.0f);
    const float fog = 1 - 0.5f * std::clamp((depth - 4) / 60, 0.0f, 1.0f);
    const float t = (0.12f + 0.7f * diffuse) * fog * m.gain + 0.45f * specular * fog;
    return RampIndex(m.ramp, t);
  }

  TrackLayer layer_;
};

struct Frame {
  V3 p, t, n, side;
  int index;  // the track point the sample follows
};

// The frame of the track at a sample: the rails lie along n below the ball, apart along side.
Frame MakeFrame(V3 p, V3 tangent, int index) {
  Frame f{p, Unit(tangent), {}, {}, index};
  // Along the bend and up the lift the rails turn from below the ball to behind it.
  const V3 down = index >= kBendStart ? V3{0, 1, 1} : V3{0, 1, 0};
  f.n = Unit(down - f.t * Dot(down, f.t));
  f.side = Unit(Cross(f.t, f.n));
  return f;
}

Material RailMaterial(int index) {
  return index >= kLiftStart ? Material{kLift, 1.0f} : Material{kRail, 1.0f};
}
Material SleeperMaterial(int index) {
  return index >= kLiftStart ? Material{kLift, 0.55f} : Material{kRail, 0.5f};
}

// The pieces that the rails are being drawn into.
struct RailPieces {
  int left, right;
};

void DrawRails(Renderer& r, const Frame& f, RailPieces pieces) {
  const V3 base = f.p + f.n * kRailDrop;
  r.Splat(base + f.side * kGauge, kRailRadius, RailMaterial(f.index), pieces.left);
  r.Splat(base - f.side * kGauge, kRailRadius, RailMaterial(f.index), pieces.right);
}

void DrawSleeper(Renderer& r, const Frame& f) {
  const int piece = r.NewPiece(f.index);
  const V3 base = f.p + f.n * (kRailDrop + 0.09f);
  const float s = 800.0f / std::max(base.d, 0.5f);
  const int steps = std::max(4, int(2 * (kGauge + 0.12f) * s / 0.5f));
  for (int k = 0; k <= steps; ++k) {
    const float w = -(kGauge + 0.12f) + 2 * (kGauge + 0.12f) * float(k) / float(steps);
    r.Splat(base + f.side * w, 0.05f, SleeperMaterial(f.index), piece);
  }
}

// True when no other part of the track runs underneath the pole at (u, d) below height v.
bool PoleIsFree(const std::vector<V3>& pts, V3 top) {
  for (const V3& q : pts) {
    const float du = q.u - top.u, dd = q.d - top.d;
    if (du * du + dd * dd < 1.6f * 1.6f && q.v > top.v + 0.5f) return false;
  }
  return true;
}

void DrawPole(Renderer& r, V3 top, int point) {
  int piece = -1, splats = 0;
  for (float v = top.v; v < kFloor; v += std::max(0.01f, 0.5f * top.d / 800.0f)) {
    if (splats++ % kSplatsPerPiece == 0) piece = r.NewPiece(point);
    r.Splat({top.u, v, top.d}, 0.07f, Material{kRail, 0.62f}, piece);
  }
}

void DrawSupports(Renderer& r, const std::vector<V3>& pts, const Frame& f) {
  if (f.index < 34 || f.index >= kBendStart) return;
  const V3 top = f.p + f.n * (kRailDrop + 0.15f);
  if (top.v > kFloor - 0.5f || !PoleIsFree(pts, top)) return;
  DrawPole(r, top, f.index);
}

// The lift tower: two red posts behind the lift rails, from the ground to the top, braced.
void DrawLiftTower(Renderer& r) {
  const Material post{kLift, 0.8f}, brace{kLift, 0.5f};
  const float depth = 66.1f, top = -23.8f, side = 1.05f;
  const float step = 0.4f * depth / 800.0f;
  int left = -1, right = -1, splats = 0;
  for (float v = top; v < kFloor; v += step) {
    if (splats++ % kSplatsPerPiece == 0) left = r.NewPiece(kNoPoint), right = r.NewPiece(kNoPoint);
    r.Splat({-side, v, depth}, 0.16f, post, left);
    r.Splat({side, v, depth}, 0.16f, post, right);
  }
  // Cross braces every two units, zig-zagging up the tower.
  for (float v0 = kFloor; v0 > top + 1.9f; v0 -= 2.0f) {
    const int piece = r.NewPiece(kNoPoint);
    for (float k = 0; k <= 1; k += step / 2) {
      const float x = -side + 2 * side * k;
      r.Splat({x, v0 - 2.0f * k, depth + 0.05f}, 0.07f, brace, piece);
    }
  }
}

}  // namespace

TrackLayer RenderTrack() {
  Renderer r;
  DrawLiftTower(r);
  const std::vector<V3> pts = PathPoints();
  const int last = int(pts.size()) - 1;
  float sinceSleeper = 1, sinceSupport = 3;
  for (int seg = 0; seg < last; ++seg) {
    const V3 p0 = pts[size_t(std::max(seg - 1, 0))], p1 = pts[size_t(seg)];
    const V3 p2 = pts[size_t(seg + 1)], p3 = pts[size_t(std::min(seg + 2, last))];
    const float nearest = std::max(0.5f, std::min(p1.d, p2.d) - 1);
    const float length = Length(p2 - p1);
    const int steps = std::max(2, int(std::ceil(length * (800.0f / nearest) / 0.4f)));
    const int index = std::clamp(seg - 1, 0, kTrackPoints - 1);
    RailPieces pieces{};
    for (int k = 0; k < steps; ++k) {
      const float t = float(k) / float(steps);
      const V3 p = CatmullRom(p0, p1, p2, p3, t);
      const V3 ahead = CatmullRom(p0, p1, p2, p3, t + 0.01f);
      const Frame f = MakeFrame(p, ahead - p, index);
      if (k % kSplatsPerPiece == 0) pieces = {r.NewPiece(index), r.NewPiece(index)};
      DrawRails(r, f, pieces);
      sinceSleeper += length / float(steps);
      sinceSupport += length / float(steps);
      // The start straight runs over the low straight: beyond the first few units it has no
      // sleepers, so that the ball stays in sight between its rails.
      const bool bare = index < 34 && p.d > 5.0f;
      if (sinceSleeper >= 1.0f && !bare) {
        DrawSleeper(r, f);
        sinceSleeper = 0;
      }
      if (sinceSupport >= 2.2f) {
        DrawSupports(r, pts, f);
        sinceSupport = 0;
      }
    }
  }
  return r.Take();
}

void PaintTrack(Canvas& c, const TrackLayer& track) {
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      if (track.Has(x, y)) c.SetIndex(x, y, track.index[size_t(y) * kScreenW + size_t(x)]);
    }
  }
}

namespace {

// Depth of the ball's surface seen through pixel (x, y): the nearer hit of the line of sight
// with the unit sphere about the point's centre, or its centre depth where the line misses.
float BallSurfaceDepth(int point, int x, int y) {
  const CentrePoint c = TrackCentre(point);
  const float a = (float(x) + 0.5f - 400) / 800, b = (float(y) + 0.5f - 300) / 800;
  const float dd = a * a + b * b + 1;
  const float dc = a * c.u + b * c.v + c.d;
  const float cc = c.u * c.u + c.v * c.v + c.d * c.d - 1;
  const float disc = dc * dc - dd * cc;
  if (disc < 0) return c.d;
  return (dc - std::sqrt(disc)) / dd;
}

// A ball riding on a piece of track hides its own rails and sleepers below it; only balls
// further along the ride than this many points judge whether a piece crosses in front.
constexpr int kRidingPoints = 4;

// What the balls of a range of positions make of the track: where they are drawn, and per
// piece how many of its pixels lie in front of (or behind) balls that ride on it and balls
// that do not.
struct Verdict {
  std::vector<uint8_t> reach;
  std::vector<int> crossFront, crossBehind, rideFront, rideBehind;
};

Verdict JudgeBalls(const TrackLayer& track, const Indexed& ball, int firstPos, int lastPos) {
  Verdict v;
  v.reach.assign(size_t(kScreenW) * kScreenH, 0);
  v.crossFront.assign(track.piecePoint.size(), 0);
  v.crossBehind.assign(track.piecePoint.size(), 0);
  v.rideFront.assign(track.piecePoint.size(), 0);
  v.rideBehind.assign(track.piecePoint.size(), 0);
  std::vector<uint8_t> sprite(size_t(kScreenW) * kScreenH);
  std::vector<uint8_t> src(ball.px);
  const PixelView ballView{src.data(), ball.w, ball.w, ball.h};
  const PixelView spriteView{sprite.data(), kScreenW, kScreenW, kScreenH};
  constexpr float kTouch = 0.02f;  // rails touching the ball count as neither
  for (int pos = firstPos; pos <= lastPos; ++pos) {
    const CentrePoint c = TrackCentre(pos);
    const Sprite sp = ProjectPoint(c.d, c.u, c.v);
    // The sprite exactly as the game stretches it: 0 where the ball is drawn.
    const int x0 = std::max(0, sp.X), y0 = std::max(0, sp.Y);
    const int x1 = std::min(kScreenW, sp.X + sp.Size), y1 = std::min(kScreenH, sp.Y + sp.Size);
    for (int y = y0; y < y1; ++y) {
      std::fill_n(&sprite[size_t(y) * kScreenW + size_t(x0)], x1 - x0, uint8_t(kWhite));
    }
    StretchPixels(spriteView, sp.X, sp.Y, sp.Size, sp.Size, ballView, 0, 0, 200, 200, kWhite);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const size_t at = size_t(y) * kScreenW + size_t(x);
        if (sprite[at] == kWhite) continue;
        v.reach[at] = 1;
        if (!track.Has(x, y)) continue;
        const float surface = BallSurfaceDepth(pos, x, y);
        const int piece = track.piece[at];
        const bool crossing = std::abs(track.piecePoint[size_t(piece)] - pos) > kRidingPoints;
        if (track.depth[at] < surface - kTouch) {
          (crossing ? v.crossFront : v.rideFront)[size_t(piece)] += 1;
        }
        if (track.depth[at] > surface + kTouch) {
          (crossing ? v.crossBehind : v.rideBehind)[size_t(piece)] += 1;
        }
      }
    }
  }
  return v;
}

// The track pixels to lay over the balls of the verdict, decided piece by piece so that a
// piece shows whole, its shaded tube, sleeper or pole, never a fragment of its outline. A
// piece that crosses in front of other balls at least as much as it passes behind them is
// shown; one that only passes behind them is not; a piece that only the balls riding on it
// see (their own rails) is shown when it lies more in front of them than behind.
std::vector<uint8_t> InFront(const TrackLayer& track, const Verdict& v) {
  std::vector<uint8_t> pieceShown(track.piecePoint.size(), 0);
  for (size_t p = 0; p < pieceShown.size(); ++p) {
    if (v.crossFront[p] > 0 || v.crossBehind[p] > 0) {
      pieceShown[p] = v.crossFront[p] >= v.crossBehind[p];
    } else {
      pieceShown[p] = v.rideFront[p] > v.rideBehind[p];
    }
  }
  std::vector<uint8_t> show(v.reach.size(), 0);
  for (size_t at = 0; at < show.size(); ++at) {
    if (v.reach[at] && track.piece[at] >= 0) show[at] = pieceShown[size_t(track.piece[at])];
  }
  return show;
}

}  // namespace

Indexed DeriveOverlay(const TrackLayer& track, const Indexed& back, const Indexed& ball) {
  const std::vector<uint8_t> show = InFront(track, JudgeBalls(track, ball, 41, kTrackPoints - 1));
  Indexed out{kScreenW, kScreenH, std::vector<uint8_t>(size_t(kScreenW) * kScreenH, kPureBlue)};
  for (size_t at = 0; at < out.px.size(); ++at) {
    if (show[at]) out.px[at] = back.px[at];
  }
  out.px[0] = kPureBlue;
  return out;
}

Indexed DeriveRailPatch(const TrackLayer& track, const Indexed& back, const Indexed& ball) {
  const std::vector<uint8_t> all = InFront(track, JudgeBalls(track, ball, 41, kTrackPoints - 1));
  const std::vector<uint8_t> near = InFront(track, JudgeBalls(track, ball, 221, 249));
  Indexed out{kPatchW, kPatchH, std::vector<uint8_t>(size_t(kPatchW) * kPatchH, kPureBlue)};
  for (int y = 0; y < kPatchH; ++y) {
    for (int x = 0; x < kPatchW; ++x) {
      const size_t at = size_t(y + kPatchY) * kScreenW + size_t(x + kPatchX);
      if (near[at] && !all[at]) out.px[size_t(y) * kPatchW + size_t(x)] = back.px[at];
    }
  }
  out.px[0] = kPureBlue;
  return out;
}

}  // namespace qd::art
