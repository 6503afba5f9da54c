// The track pictures against the ride geometry: the ball sits on the rails, and the overlays
// hold only track pixels of the background where a ball passes behind them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pixels.h"
#include "tests/assets/asset_test_support.h"
#include "track/track.h"

namespace qd {
namespace {

using testing::At;
using testing::IsTrackColour;
using testing::LoadPicture;

Sprite SpriteAt(int pos) {
  const CentrePoint c = TrackCentre(pos);
  return ProjectPoint(c.d, c.u, c.v);
}

class TrackPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    back_ = new Bitmap(LoadPicture("ImgBACK.gif"));
    derv_ = new Bitmap(LoadPicture("ImgDERV.gif"));
    sub_ = new Bitmap(LoadPicture("ImgSUB.gif"));
    ball_ = new Bitmap(LoadPicture("ImgQUIL.gif"));
  }
  static void TearDownTestSuite() {
    delete back_;
    delete derv_;
    delete sub_;
    delete ball_;
  }
  // The ball at a track point drawn as the game draws it, then the overlay layers on top;
  // counts the ball's pixels in the upper and lower half of the sprite, before and after.
  struct Seen {
    int upper, lower, upperWhole, lowerWhole;
  };
  static Seen SeeBall(int pos) {
    std::vector<uint8_t> screen(800 * 600, 0);
    const PixelView view{screen.data(), 800, 800, 600};
    const Sprite s = SpriteAt(pos);
    Bitmap ball = *ball_, derv = *derv_, sub = *sub_;
    StretchPixels(view, s.X, s.Y, s.Size, s.Size, PixelView{ball.pixels.data(), 200, 200, 200}, 0,
                  0, 200, 200, art::kWhite);
    Seen seen{0, 0, 0, 0};
    Count(screen, s, seen.upperWhole, seen.lowerWhole);
    if (pos > 40) {
      CopyPixels(view, 0, 0, 800, 600, PixelView{derv.pixels.data(), 800, 800, 600}, 0, 0,
                 art::kPureBlue);
    }
    if (pos > 220 && pos < 250) {
      CopyPixels(view, 355, 370, 90, 20, PixelView{sub.pixels.data(), 90, 90, 20}, 0, 0,
                 art::kPureBlue);
    }
    Count(screen, s, seen.upper, seen.lower);
    return seen;
  }
  static void Count(const std::vector<uint8_t>& screen, Sprite s, int& upper, int& lower) {
    for (int y = std::max(0, s.Y); y < std::min(600, s.Y + s.Size); ++y) {
      for (int x = std::max(0, s.X); x < std::min(800, s.X + s.Size); ++x) {
        if (!art::kBallBlue.Holds(screen[size_t(y) * 800 + size_t(x)])) continue;
        (y < s.Y + s.Size / 2 ? upper : lower) += 1;
      }
    }
  }
  static Bitmap* back_;
  static Bitmap* derv_;
  static Bitmap* sub_;
  static Bitmap* ball_;
};

Bitmap* TrackPictures::back_ = nullptr;
Bitmap* TrackPictures::derv_ = nullptr;
Bitmap* TrackPictures::sub_ = nullptr;
Bitmap* TrackPictures::ball_ = nullptr;

TEST_F(TrackPictures, BallSitsOnRailsAtEveryTrackPoint) {
  for (int pos = 0; pos < kTrackPoints; ++pos) {
    const Sprite s = SpriteAt(pos);
    int rail = 0;
    for (int y = std::max(0, s.Y + s.Size / 2); y < std::min(600, s.Y + s.Size); ++y) {
      for (int x = std::max(0, s.X); x < std::min(800, s.X + s.Size); ++x) {
        rail += IsTrackColour(At(*back_, x, y));
      }
    }
    EXPECT_GE(rail, std::max(6, s.Size)) << "too little rail under the ball at point " << pos;
  }
}

TEST_F(TrackPictures, RailColoursAreKeptForTheTrack) {
  // Lettering and backdrop never borrow the rail ramps, so the ball test above means rails.
  const Bitmap sett = LoadPicture("ImgSETT.gif");
  for (uint8_t p : sett.pixels) ASSERT_FALSE(IsTrackColour(p)) << int(p);
  int outsideTrackRows = 0;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 300; ++x) outsideTrackRows += IsTrackColour(At(*back_, x, y));
  }
  EXPECT_EQ(outsideTrackRows, 0);
}

TEST_F(TrackPictures, OverlayHoldsOnlyTrackPixelsOfTheBackground) {
  int shown = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const uint8_t p = At(*derv_, x, y);
      if (p == art::kPureBlue) continue;
      ++shown;
      ASSERT_EQ(p, At(*back_, x, y)) << x << "," << y;
      ASSERT_TRUE(IsTrackColour(p)) << x << "," << y;
    }
  }
  EXPECT_GT(shown, 500);
}

TEST_F(TrackPictures, OverlayPixelsLieOnSomeBallOfTheRide) {
  std::vector<uint8_t> covered(800 * 600, 0);
  for (int pos = 41; pos < kTrackPoints; ++pos) {
    const Sprite s = SpriteAt(pos);
    for (int y = std::max(0, s.Y); y < std::min(600, s.Y + s.Size); ++y) {
      for (int x = std::max(0, s.X); x < std::min(800, s.X + s.Size); ++x) covered[y * 800 + x] = 1;
    }
  }
  for (int i = 0; i < 800 * 600; ++i) {
    if (derv_->pixels[size_t(i)] != art::kPureBlue) {
      ASSERT_TRUE(covered[size_t(i)])
          << "overlay pixel no ball reaches: " << i % 800 << "," << i / 800;
    }
  }
}

TEST_F(TrackPictures, RailPatchHoldsTrackPixelsTheOverlayLacks) {
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 90; ++x) {
      const uint8_t p = At(*sub_, x, y);
      if (p == art::kPureBlue) continue;
      EXPECT_EQ(p, At(*back_, 355 + x, 370 + y)) << x << "," << y;
      EXPECT_EQ(At(*derv_, 355 + x, 370 + y), art::kPureBlue) << x << "," << y;
    }
  }
}

// Where the track crosses in front of the ball (the back of the climbing helix, the lift) the
// overlay shows the rails, sleepers and poles whole, as the background has them: through every
// overlay pixel on the upper three quarters of the ball (below that lie the ball's own rails),
// the background's run of pixels of the same rail colours, up-down or left-right, is in the
// overlay from end to end. A fragment of a rail, such as its dark lower edge without the lit
// tube above it, fails both ways.
TEST_F(TrackPictures, RailsCrossingInFrontOfTheBallAreWhole) {
  const int positions[] = {52, 53, 54, 55, 56, 57, 256, 257, 258, 259, 261, 262, 263};
  for (int pos : positions) {
    const Sprite s = SpriteAt(pos);
    std::vector<uint8_t> screen(800 * 600, art::kWhite);
    Bitmap ball = *ball_;
    StretchPixels(PixelView{screen.data(), 800, 800, 600}, s.X, s.Y, s.Size, s.Size,
                  PixelView{ball.pixels.data(), 200, 200, 200}, 0, 0, 200, 200, art::kWhite);
    const int bottom = s.Y + s.Size * 3 / 4;
    auto onBall = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < 800 && y < std::min(600, bottom) &&
             screen[size_t(y) * 800 + size_t(x)] != art::kWhite;
    };
    auto shown = [&](int x, int y) { return At(*derv_, x, y) != art::kPureBlue; };
    // True when the run of background pixels of the ramp through (x, y) along (dx, dy), as
    // far as the ball reaches, is shown whole by the overlay.
    auto runWhole = [&](int x, int y, int dx, int dy) {
      const art::Ramp& ramp = art::kRail.Holds(At(*back_, x, y)) ? art::kRail : art::kLift;
      for (int dir : {-1, 1}) {
        for (int i = x, j = y; onBall(i, j) && ramp.Holds(At(*back_, i, j));
             i += dir * dx, j += dir * dy) {
          if (!shown(i, j)) return false;
        }
      }
      return true;
    };
    int inFront = 0, broken = 0;
    for (int y = std::max(0, s.Y); y < std::min(600, bottom); ++y) {
      for (int x = std::max(0, s.X); x < std::min(800, s.X + s.Size); ++x) {
        if (!onBall(x, y) || !shown(x, y)) continue;
        ++inFront;
        if (!runWhole(x, y, 0, 1) && !runWhole(x, y, 1, 0)) ++broken;
      }
    }
    EXPECT_GT(inFront, 0) << "nothing crosses in front of the ball at point " << pos;
    EXPECT_EQ(broken, 0) << "point " << pos << ": " << broken << " of " << inFront
                         << " overlay pixels on the ball belong to fragments of a rail";
  }
}

// Where nothing passes in front only the ball's own near rail may hide the bottom of it; where
// the crossing runs over the low straight the top of the ball is partly hidden, yet the ball
// never vanishes.
TEST_F(TrackPictures, BallPassesBehindNearerRailsOnly) {
  struct Case {
    int pos;
    bool topHidden;
  };
  const Case cases[] = {{20, false},  {46, false},  {94, false}, {105, false},
                        {200, false}, {215, false}, {225, true}, {230, true}};
  for (const Case& c : cases) {
    const Seen seen = SeeBall(c.pos);
    EXPECT_EQ(seen.upper < seen.upperWhole, c.topHidden)
        << "point " << c.pos << ": " << seen.upper << " of " << seen.upperWhole;
    EXPECT_GT(seen.upper + seen.lower, (seen.upperWhole + seen.lowerWhole) / 3)
        << "point " << c.pos << " nearly vanishes";
    EXPECT_GT(seen.lower, seen.lowerWhole / 3) << "point " << c.pos;
  }
}

}  // namespace
}  // namespace qd
