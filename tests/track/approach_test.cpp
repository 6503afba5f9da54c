// The approach path: the whole sprite table and its untouched fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "track/track.h"

namespace qd {
namespace {

// Checks what BuildApproach writes into ApproachPath: position and size against a full table,
// where the path meets the track, and which event and volume fields it touches. Selected points of
// ApproachCentre are checked separately, as depth and height before projection. The table cases
// share one built state, while the other tests that need a state make their own.
struct ApproachCase {
  int point;
  int32_t x, y, size;
};

// Test output names a case by its track point.
void PrintTo(const ApproachCase& c, std::ostream* os) {
  *os << "point" << c.point;
}

// With u at 0 and s = 800 / depth, a sprite has X = 400 - s, Y = 300 + v * s - s and Size = 2 * s,
// each rounded. Point 19 at depth 8 gives s = 100, so 300, 200, 200.
const ApproachCase kApproach[] = {
    {0, 388, 140, 25},   {1, 387, 123, 27},   {2, 385, 104, 29},   {3, 384, 80, 32},
    {4, 382, 51, 36},    {5, 381, 36, 38},    {6, 379, 25, 41},    {7, 378, 19, 45},
    {8, 376, 22, 49},    {9, 373, 34, 53},    {10, 371, 58, 58},   {11, 368, 98, 64},
    {12, 365, 156, 70},  {13, 360, 260, 80},  {14, 353, 253, 94},  {15, 343, 243, 114},
    {16, 333, 233, 133}, {17, 320, 220, 160}, {18, 311, 211, 178}, {19, 300, 200, 200},
};

std::unique_ptr<GameState> BuiltBoth() {
  auto s = std::make_unique<GameState>();
  BuildTrack(*s);
  BuildApproach(*s);
  return s;
}

class ApproachTest : public ::testing::TestWithParam<ApproachCase> {};

TEST_P(ApproachTest, SpriteMatches) {
  const ApproachCase& c = GetParam();
  // Built when the first case runs and kept for the rest, which only read it.
  static const std::unique_ptr<GameState> s = BuiltBoth();
  const TrackPoint& p = s->ApproachPath[c.point];
  EXPECT_EQ(p.X, c.x);
  EXPECT_EQ(p.Y, c.y);
  EXPECT_EQ(p.Size, c.size);
}

// GoogleTest needs unique names of letters and digits, so a point may appear only once in the
// table.
INSTANTIATE_TEST_SUITE_P(Table, ApproachTest, ::testing::ValuesIn(kApproach), [](const auto& info) {
  return "point" + std::to_string(info.param.point);
});

TEST(ApproachPathTest, EndsOnTrackPoint2AndStartsAtLiftSize) {
  const auto s = BuiltBoth();
  EXPECT_EQ(s->ApproachPath[19].X, s->Track[2].X);
  EXPECT_EQ(s->ApproachPath[19].Y, s->Track[2].Y);
  EXPECT_EQ(s->ApproachPath[19].Size, s->Track[2].Size);
  // Both points lie at depth 65, where 2 * 800 / 65 = 24.6 rounds to 25.
  EXPECT_EQ(s->ApproachPath[0].Size, s->Track[260].Size);
}

TEST(ApproachPathTest, HighestSpriteIsPoint7) {
  const auto s = BuiltBoth();
  int highest = 0;
  for (int i = 1; i < kApproachPoints; ++i) {
    // Y grows downwards, so the highest sprite has the smallest Y: 19 at point 7, against 25
    // before it and 22 after.
    if (s->ApproachPath[i].Y < s->ApproachPath[highest].Y) highest = i;
  }
  EXPECT_EQ(highest, 7);
}

TEST(ApproachPathTest, EventsAreZeroAndVolumesUntouched) {
  auto s = std::make_unique<GameState>();
  for (TrackPoint& p : s->ApproachPath) {
    // The fields start with values that give a wrong builder away: a 3 left over means an event
    // was not cleared, and a volume other than 0 means it was written.
    p.DownEvent = p.UpEvent = 3;
    p.DownVolume = p.UpVolume = 0;
  }
  BuildApproach(*s);
  for (int i = 0; i < kApproachPoints; ++i) {
    EXPECT_EQ(s->ApproachPath[i].DownEvent, 0) << i;
    EXPECT_EQ(s->ApproachPath[i].UpEvent, 0) << i;
    EXPECT_EQ(s->ApproachPath[i].DownVolume, 0) << i;
    EXPECT_EQ(s->ApproachPath[i].UpVolume, 0) << i;
  }
}

// The arc of points 4..12 and the straight run after it, from the centre line.
struct ApproachCentreCase {
  int point;
  double d, v;
};

const ApproachCentreCase kApproachCentres[] = {
    {0, 65, -12}, {3, 50, -12.75}, {4, 45, -13}, {12, 22.71, -3.07}, {13, 20, 0}, {14, 17, 0},
    {15, 14, 0},  {16, 12, 0},     {17, 10, 0},  {18, 9, 0},         {19, 8, 0},
};

TEST(ApproachPathTest, CentreLineFollowsTheArcAndTheStraight) {
  for (const ApproachCentreCase& c : kApproachCentres) {
    const CentrePoint f = ApproachCentre(c.point);
    // The table keeps two decimals, which can be off by 0.005; the tolerance adds a little for
    // float error.
    EXPECT_NEAR(f.d, c.d, 0.006) << c.point;
    EXPECT_NEAR(f.v, c.v, 0.006) << c.point;
    EXPECT_EQ(f.u, 0.0f) << c.point;
  }
}

}  // namespace
}  // namespace qd
