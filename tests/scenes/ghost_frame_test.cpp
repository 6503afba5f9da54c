// The ghost in a ride frame (behind the ball, under the rails in front of it) and the
// difference lines against the ghost's times.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ride/frame.h"
#include "ride/ghost.h"
#include "ride/ghost_art.h"
#include "shell/shell.h"
#include "tests/scenes/scene_world.h"
#include "tools/assetgen/palette_layout.h"

namespace qd::testing {
namespace {

class GhostFrameTest : public ::testing::Test {
 protected:
  GhostFrameTest() {
    w.c.ghost = ghost.get();
    MakeGhostSurfaces(w.c);
    PaintRailPatch();
  }

  // The carried rail patch is wholly transparent, so a ghost drawn over it would go unseen:
  // here it holds rail, in the overlay's own rail colour, wherever the overlay has none in its
  // rectangle, like a piece of track that passes in front of positions 221..249 only.
  void PaintRailPatch() {
    const PixelView patch = w.fake.View(s.SurfSUB);
    const PixelView overlay = w.fake.View(s.SurfDERV);
    const int overlayKey = w.fake.SurfaceKey(s.SurfDERV);
    const uint8_t rail = overlay.pixels[370 * overlay.pitch + 355];
    ASSERT_NE(rail, overlayKey) << "the overlay has no rail at the patch's corner";
    ASSERT_NE(rail, w.fake.SurfaceKey(s.SurfSUB));
    for (int32_t y = 0; y < 20; ++y) {
      for (int32_t x = 0; x < 90; ++x) {
        if (overlay.pixels[(370 + y) * overlay.pitch + 355 + x] == overlayKey) {
          patch.pixels[y * patch.pitch + x] = rail;
        }
      }
    }
  }

  // The frame of the ball at player with the ghost at ghostAt (-1: none).
  std::vector<uint8_t> Frame(int16_t player, int16_t ghostAt) {
    s.TrackPos = player;
    ghost->showAt = ghostAt;
    BeginRideStep(w.c);
    DrawRideFrame(w.c);
    return w.fake.LastFrame();
  }

  // A picture's 200x200 ball stretched to the size of a track point, as the frame draws it;
  // -1 where it is transparent.
  std::vector<int> Stretched(int32_t surface, int16_t pos) {
    const int32_t size = s.Track[pos].Size;
    const int32_t scratch = w.fake.ddCreateSurface(size, size);
    w.fake.ddStretchBlt(scratch, 0, 0, size, size, surface, 0, 0, 200, 200, false);
    const int key = w.fake.SurfaceKey(surface);
    std::vector<int> out;
    for (uint8_t px : w.Pixels(scratch, 0, 0, size, size)) out.push_back(px == key ? -1 : px);
    return out;
  }

  // Calls f(frameIndex, x, y) for each pixel of a track point's ball square on the screen.
  template <typename F>
  void ForBallSquare(int16_t pos, F f) {
    const TrackPoint& p = s.Track[pos];
    for (int32_t y = 0; y < p.Size; ++y) {
      for (int32_t x = 0; x < p.Size; ++x) {
        const int32_t fx = p.X + x, fy = p.Y + y;
        if (fx < 0 || fy < 0 || fx >= 800 || fy >= 600) continue;
        f(static_cast<size_t>(fy * 800 + fx), x, y);
      }
    }
  }

  // Pixel of a full-screen or placed overlay at a screen point, -1 where it is transparent.
  int OverlayAt(int32_t surface, int32_t left, int32_t top, int32_t w_, int32_t h, size_t i) {
    const int32_t x = static_cast<int32_t>(i % 800) - left, y = static_cast<int32_t>(i / 800) - top;
    if (x < 0 || y < 0 || x >= w_ || y >= h) return -1;
    const int px = w.Pixels(surface, x, y, 1, 1)[0];
    return px == w.fake.SurfaceKey(surface) ? -1 : px;
  }

  SceneWorld w;
  GameState& s = w.s();
  std::unique_ptr<Ghost> ghost = std::make_unique<Ghost>();
};

TEST_F(GhostFrameTest, ANullGhostOrNoPlaceLeavesTheFrameAsItWas) {
  for (int16_t pos : {10, 100, 230}) {
    const std::vector<uint8_t> none = Frame(pos, -1);
    w.c.ghost = nullptr;
    EXPECT_EQ(Frame(pos, -1), none) << pos;
    w.c.ghost = ghost.get();
  }
}

// On the same spot the ghost is wholly behind the ball: the frame is the frame without it.
TEST_F(GhostFrameTest, OnTheBallsOwnSpotTheGhostIsHiddenBehindIt) {
  for (int16_t pos : {10, 100, 230}) {
    EXPECT_EQ(Frame(pos, pos), Frame(pos, -1)) << pos;
  }
}

// A step behind on the same piece of track: every pixel of the ball is intact, and the ghost
// shows beside it.
TEST_F(GhostFrameTest, AStepBehindOnTheSamePieceTheGhostIsBehindTheBall) {
  for (int16_t pos : {30, 120, 240}) {
    SCOPED_TRACE(pos);
    const std::vector<uint8_t> with = Frame(pos, pos - 3);
    const std::vector<uint8_t> without = Frame(pos, -1);
    const std::vector<int> ball = Stretched(s.SurfQUIL, pos);
    const int32_t size = s.Track[pos].Size;
    int ballPixels = 0;
    ForBallSquare(pos, [&](size_t i, int32_t x, int32_t y) {
      if (ball[static_cast<size_t>(y * size + x)] < 0) return;
      ++ballPixels;
      ASSERT_EQ(with[i], without[i]);
    });
    EXPECT_GT(ballPixels, 0);
    EXPECT_NE(with, without);
  }
}

struct RailCase {
  const char* name;
  int16_t player;
  int16_t ghost;
};

void PrintTo(const RailCase& c, std::ostream* os) {
  *os << c.name;
}

class GhostRails : public GhostFrameTest, public ::testing::WithParamInterface<RailCase> {};

// Wherever a rail piece in front of the ghost's position covers the ghost's square, the frame
// shows that rail piece, as it would over the ball there. (The patch painted above lies off
// the overlay's rails, so which of the two is drawn on top makes no difference here.)
TEST_P(GhostRails, TheRailsInFrontOfTheGhostStayWhole) {
  const RailCase& rc = GetParam();
  const std::vector<uint8_t> frame = Frame(rc.player, rc.ghost);
  const bool overlay = rc.ghost > 40;
  const bool patch = rc.ghost > 220 && rc.ghost < 250;
  int covered = 0;
  ForBallSquare(rc.ghost, [&](size_t i, int32_t, int32_t) {
    int rail = overlay ? OverlayAt(s.SurfDERV, 0, 0, 800, 600, i) : -1;
    const int piece = patch ? OverlayAt(s.SurfSUB, 355, 370, 90, 20, i) : -1;
    if (piece >= 0) rail = piece;
    if (rail < 0) return;
    ++covered;
    ASSERT_EQ(frame[i], rail);
  });
  EXPECT_GT(covered, 0) << "no rail passes in front of the ghost here";
}

INSTANTIATE_TEST_SUITE_P(Places, GhostRails,
                         ::testing::Values(RailCase{"GhostUnderTheOverlayBallNearBy", 10, 120},
                                           RailCase{"GhostUnderTheOverlayBallFar", 200, 120},
                                           RailCase{"GhostUnderThePatchBallUnderTheOverlay", 120,
                                                    235},
                                           RailCase{"GhostUnderThePatchBallNearBy", 10, 235},
                                           RailCase{"BothUnderThePatch", 225, 235}),
                         [](const auto& info) { return std::string(info.param.name); });

// Near the start the ghost rides over every rail, as the ball does there, even when the ball
// is far out under the overlay.
TEST_F(GhostFrameTest, NearTheStartTheGhostIsInFrontOfTheOverlay) {
  const int16_t ghostAt = 20, player = 150;
  const std::vector<uint8_t> frame = Frame(player, ghostAt);
  const std::vector<int> ghostBall = Stretched(ghost->SurfGHOST, ghostAt);
  const int32_t size = s.Track[ghostAt].Size;
  int overRails = 0;
  ForBallSquare(ghostAt, [&](size_t i, int32_t x, int32_t y) {
    const int g = ghostBall[static_cast<size_t>(y * size + x)];
    if (g < 0 || OverlayAt(s.SurfDERV, 0, 0, 800, 600, i) < 0) return;
    ++overRails;
    ASSERT_EQ(frame[i], g);
  });
  EXPECT_GT(overRails, 0);
}

struct DiffCase {
  const char* name;
  int32_t mine, ghosts;
  int row;
  TimeRecord size;  // Total and the digits of the difference
};

void PrintTo(const DiffCase& c, std::ostream* os) {
  *os << c.name;
}

const DiffCase kDiffCases[] = {
    {"Faster", 4500, 4623, kGhostAhead, {123, 0, 0, 1, 2, 3}},
    {"Slower", 4623, 4500, kGhostBehind, {123, 0, 0, 1, 2, 3}},
    {"Equal", 4500, 4500, kGhostLevel, {0, 0, 0, 0, 0, 0}},
    {"SlowerByOverAMinute", 12345, 4000, kGhostBehind, {8345, 1, 2, 3, 4, 5}},
    {"FasterByOverAMinute", 4000, 12345, kGhostAhead, {8345, 1, 2, 3, 4, 5}},
    {"AHundredthBehind", 1001, 1000, kGhostBehind, {1, 0, 0, 0, 0, 1}},
};

class GhostDiffs : public GhostFrameTest, public ::testing::WithParamInterface<DiffCase> {};

TEST_P(GhostDiffs, GiveTheDigitsSignAndColourOfTheDifference) {
  const DiffCase& dc = GetParam();
  const GhostDiff d = DiffToGhost(dc.mine, dc.ghosts);
  EXPECT_EQ(d.row, dc.row);
  EXPECT_EQ(d.size.Total, dc.size.Total);
  const int16_t got[5] = {d.size.Minutes, d.size.TenSeconds, d.size.Seconds, d.size.Tenths,
                          d.size.Hundredths};
  const int16_t want[5] = {dc.size.Minutes, dc.size.TenSeconds, dc.size.Seconds, dc.size.Tenths,
                           dc.size.Hundredths};
  EXPECT_TRUE(std::equal(got, got + 5, want));

  w.fake.calls.clear();
  ComposeGhostDiff(w.c, d);
  // Sign, minutes, prime, tens, seconds, double prime, tenths, hundredths from the row.
  const int cells[8] = {kGhostSignCell,        want[0], kGhostPrimeCell, want[1], want[2],
                        kGhostDoublePrimeCell, want[3], want[4]};
  const int32_t rowY = kGhostGlyphY + dc.row * kGhostGlyphH;
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(w.Called(
        CallText("ddBltFast", {ghost->WorkGhostSplit, kGhostLineCellX[i], 0, kGhostGlyphW,
                               kGhostGlyphH, ghost->SurfGHOST, cells[i] * kGhostGlyphW, rowY, 1})))
        << "cell " << i;
  }
  // Every lit pixel of the line has the row's colour.
  const art::Ramp ramp = dc.row == kGhostAhead    ? art::kGreen
                         : dc.row == kGhostBehind ? art::kRed
                                                  : art::kGrey;
  int lit = 0;
  for (uint8_t px : w.Pixels(ghost->WorkGhostSplit, 0, 0, kGhostLineW, kGhostGlyphH)) {
    if (px == art::kBlack) continue;
    ++lit;
    ASSERT_TRUE(ramp.Holds(px)) << int(px);
  }
  EXPECT_GT(lit, 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, GhostDiffs, ::testing::ValuesIn(kDiffCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd::testing
