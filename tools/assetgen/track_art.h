// The rail track drawn from the ride's own geometry, with a depth buffer, and the overlays
// derived from it.
#pragma once

#include <vector>

#include "tools/assetgen/canvas.h"

namespace qd::art {

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr float kNoDepth = 1e9f;

// The track's pixels on the 800x600 screen: palette entry and depth (in ball radii along the
// line of sight) of the nearest piece of track, kNoDepth where there is none, and which piece
// that is. A piece is a short length of one rail, one sleeper or a short length of a pole; its
// track point says where along the ride it lies (kNoPoint for the lift tower).
constexpr int kNoPoint = -1000;
struct TrackLayer {
  std::vector<uint8_t> index;
  std::vector<float> depth;
  std::vector<int32_t> piece;   // per pixel, -1 where there is no track
  std::vector<int> piecePoint;  // per piece
  bool Has(int x, int y) const { return depth[size_t(y) * kScreenW + size_t(x)] < kNoDepth; }
};

TrackLayer RenderTrack();

// Paints the track's pixels into an 800x600 canvas as fixed palette entries.
void PaintTrack(Canvas& c, const TrackLayer& track);

// The overlay pictures: track pixels that hide the ball where it passes behind them.
// ball is the ball picture (200x200, white background); back the finished background.
Indexed DeriveOverlay(const TrackLayer& track, const Indexed& back, const Indexed& ball);
Indexed DeriveRailPatch(const TrackLayer& track, const Indexed& back, const Indexed& ball);

// Where the rail patch goes on screen.
constexpr int kPatchX = 355, kPatchY = 370, kPatchW = 90, kPatchH = 20;

}  // namespace qd::art
