// The ride track's sprites: first and last point of every segment, the values nearest a half,
// and the shape of the centre line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "track/track.h"

namespace qd {
namespace {

struct SpriteCase {
  int point;
  int32_t x, y, size;
};

// Test output names a case by its track point.
void PrintTo(const SpriteCase& c, std::ostream* os) {
  *os << "point" << c.point;
}

std::string CaseName(const ::testing::TestParamInfo<SpriteCase>& info) {
  return "point" + std::to_string(info.param.point);
}

class TrackFixture {
 protected:
  static const GameState& Built() {
    static const std::unique_ptr<GameState> s = [] {
      auto state = std::make_unique<GameState>();
      BuildTrack(*state);
      return state;
    }();
    return *s;
  }
};

// First and last point of each of the 19 segments.
const SpriteCase kSegmentEnds[] = {
    {0, 133, 33, 533},
    {1, 267, 167, 267},
    {2, 300, 200, 200},
    {3, 311, 211, 178},
    {4, 320, 220, 160},
    {33, 379, 279, 41},
    {34, 380, 280, 40},
    {57, 184, 224, 39},
    {58, 180, 220, 40},
    {69, 248, 188, 46},
    {70, 263, 186, 46},
    {81, 373, 146, 52},
    {82, 373, 140, 53},
    {105, 644, 136, 55},
    {106, 640, 140, 53},
    {117, 506, 184, 46},
    {118, 491, 186, 46},
    {129, 381, 217, 41},
    {130, 380, 220, 40},
    {141, 460, 261, 36},
    {142, 471, 264, 36},
    {153, 576, 297, 39},
    {154, 580, 300, 40},
    {165, 506, 331, 46},
    {166, 491, 334, 46},
    {175, 286, 347, 46},
    {176, 263, 346, 46},
    {187, 114, 364, 52},
    {188, 107, 367, 53},
    {199, 187, 409, 64},
    {200, 208, 412, 64},
    {211, 372, 408, 55},
    {212, 373, 407, 53},
    {241, 386, 354, 27},
    {242, 387, 353, 27},
    {253, 388, 296, 25},
    {254, 388, 288, 25},
    {276, 388, 17, 25},
    // The top of the lift is filled like the other lift points.
    {275, 388, 29, 25},
};

class SegmentEndsTest : public TrackFixture, public ::testing::TestWithParam<SpriteCase> {};

TEST_P(SegmentEndsTest, SpriteMatches) {
  const SpriteCase& c = GetParam();
  const TrackPoint& p = Built().Track[c.point];
  EXPECT_EQ(p.X, c.x);
  EXPECT_EQ(p.Y, c.y);
  EXPECT_EQ(p.Size, c.size);
}

INSTANTIATE_TEST_SUITE_P(Table, SegmentEndsTest, ::testing::ValuesIn(kSegmentEnds), CaseName);

// The values closest to a half: a working value kept in the wrong precision or rounded the
// wrong way moves them to the other integer.
enum class Field { X, Y, Size };

struct NearHalfCase {
  const char* name;
  int point;
  Field field;
  int32_t value;
  double exact;  // the value before rounding
};

// Test output names a case by its name.
void PrintTo(const NearHalfCase& c, std::ostream* os) {
  *os << c.name;
}

const NearHalfCase kNearHalves[] = {
    {"x206", 206, Field::X, 326, 325.501},     {"x156", 156, Field::X, 582, 582.497},
    {"x249", 249, Field::X, 387, 387.494},     {"size68", 68, Field::Size, 45, 45.493},
    {"size120", 120, Field::Size, 45, 45.493}, {"size164", 164, Field::Size, 45, 45.493},
    {"x103", 103, Field::X, 646, 645.509},     {"y180", 180, Field::Y, 350, 350.490},
    {"y149", 149, Field::Y, 285, 284.512},
};

class NearHalfTest : public TrackFixture, public ::testing::TestWithParam<NearHalfCase> {};

TEST_P(NearHalfTest, RoundsToTheNearest) {
  const NearHalfCase& c = GetParam();
  const TrackPoint& p = Built().Track[c.point];
  const int32_t got = c.field == Field::X ? p.X : c.field == Field::Y ? p.Y : p.Size;
  EXPECT_EQ(got, c.value);
  // The unrounded value from the centre line lies where the table says.
  const CentrePoint f = TrackCentre(c.point);
  const double s = static_cast<float>(800.0 / f.d);
  const double exact = c.field == Field::X   ? f.u * s + 400 - s
                       : c.field == Field::Y ? f.v * s + 300 - s
                                             : s * 2;
  EXPECT_NEAR(exact, c.exact, 0.0006);
}

INSTANTIATE_TEST_SUITE_P(Table, NearHalfTest, ::testing::ValuesIn(kNearHalves),
                         [](const auto& info) { return std::string(info.param.name); });

// Waypoints of the centre line named where the track is described section by section:
// side offset u, depth d and height v, to two decimals.
struct WaypointCase {
  const char* name;
  int point;
  double u, d, v;
};

// Test output names a case by its name.
void PrintTo(const WaypointCase& c, std::ostream* os) {
  *os << c.name;
}

const WaypointCase kWaypoints[] = {
    {"startStraightFirst", 0, 0, 3, 0},
    {"startStraightLast", 33, 0, 39, 0},
    {"helixStart", 34, 0, 40, 0},
    {"helixFarSide", 46, -5, 45, -1.5},
    {"helixLeftmost", 58, -10, 40, -3},
    {"helixEnd", 69, -5.65, 35.04, -3.92},
    {"reverseBendStart", 70, -5, 35, -4},
    {"reverseBendEnd", 81, -0.04, 30.65, -4.92},
    {"spiralStart", 82, 0, 30, -5},
    {"spiralNearest", 94, 5, 25, -5},
    {"spiralRightmost", 106, 10, 30, -5},
    {"spiralEnd", 117, 5.65, 34.96, -4.08},
    {"circleStart", 118, 5, 35, -4},
    {"circleCentreLine", 130, 0, 40, -3},
    {"circleFar", 142, 5, 45, -1},
    {"circleLevelWithStart", 148, 8.5355, 43.5355, 0},
    {"circleRightmost", 154, 10, 40, 1},
    {"circleEnd", 165, 5.65, 35.04, 2.375},
    {"crossingStart", 166, 5, 35, 2.5},
    {"crossingCentre", 171, 0, 35, 2.8125},
    {"crossingEnd", 175, -4, 35, 3.0625},
    {"lowSpiralStart", 176, -5, 35, 3},
    {"lowSpiralLeftmost", 188, -10, 30, 3.5},
    {"lowSpiralNearest", 200, -5, 25, 4.5},
    {"lowSpiralEnd", 211, -0.04, 29.35, 4.9583},
    {"lowStraightFirst", 212, 0, 30, 5},
    {"lowStraightLast", 241, 0, 59, 5},
    {"upwardBendStart", 242, 0, 60, 5},
    {"upwardBendEnd", 253, 0, 64.96, 0.65},
    {"liftBottom", 254, 0, 65, 0},
    {"stopZoneLow", 264, 0, 65, -10},
    {"stopZoneHigh", 274, 0, 65, -20},
    {"liftTop", 276, 0, 65, -22},
};

class WaypointTest : public ::testing::TestWithParam<WaypointCase> {};

TEST_P(WaypointTest, CentreLinePassesThrough) {
  const WaypointCase& c = GetParam();
  const CentrePoint f = TrackCentre(c.point);
  EXPECT_NEAR(f.u, c.u, 0.006);
  EXPECT_NEAR(f.d, c.d, 0.006);
  EXPECT_NEAR(f.v, c.v, 0.006);
}

INSTANTIATE_TEST_SUITE_P(Table, WaypointTest, ::testing::ValuesIn(kWaypoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrackShapeTest, DepthsStayBetween3And65AndOnlyFourBendsReachTen) {
  for (int i = 0; i < kTrackPoints; ++i) {
    const CentrePoint f = TrackCentre(i);
    EXPECT_GE(f.d, 3.0f) << i;
    EXPECT_LE(f.d, 65.0f) << i;
    const bool bend = i == 58 || i == 106 || i == 154 || i == 188;
    EXPECT_EQ(std::fabs(f.u) > 9.999f, bend) << i;
  }
}

TEST(TrackShapeTest, NeighbouringPointsAreLessThanOneAndAHalfUnitsApart) {
  // A wrong angle step, rate or offset in one segment makes the ball jump.
  for (int i = 1; i < kTrackPoints; ++i) {
    const CentrePoint a = TrackCentre(i - 1);
    const CentrePoint b = TrackCentre(i);
    if (i <= 4) continue;  // the first points recede 3, 2, 1 units at once
    const double gap = std::hypot(b.u - a.u, b.d - a.d, b.v - a.v);
    EXPECT_LT(gap, 1.5) << i;
  }
}

TEST(TrackShapeTest, AnglesTakePiAs3141592) {
  // sin(3.141592) is 6.3e-7, so the spiral's first depth lies one Single step above 30;
  // with the true pi it would be 30 exactly.
  EXPECT_EQ(TrackCentre(82).d, 30.000004f);
}

TEST(TrackShapeTest, StartPointFitsTheScreen) {
  auto s = std::make_unique<GameState>();
  BuildTrack(*s);
  int largest = 0;
  for (const TrackPoint& p : s->Track) largest = std::max(largest, static_cast<int>(p.Size));
  EXPECT_EQ(largest, 533);
  EXPECT_EQ(s->Track[0].Size, 533);
  EXPECT_EQ(s->Track[0].X + s->Track[0].Size, 666);
  EXPECT_EQ(s->Track[0].Y + s->Track[0].Size, 566);
  EXPECT_GE(s->Track[0].X, 0);
  EXPECT_GE(s->Track[0].Y, 0);
}

}  // namespace
}  // namespace qd
