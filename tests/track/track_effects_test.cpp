// The track's speed events and ride-sound volumes, checked at every point.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "track/track.h"

namespace qd {
namespace {

// Checks the events and volumes that BuildTrack gives the track points, both where a table lists a
// value and where none belongs. Built makes the state once, on first use, and the tests read that
// same const object. The tables list only the points with an effect; the loops over the whole
// track use Contains to find them and expect a default everywhere else. TrackCentre then ties the
// volume points to their depths.
const GameState& Built() {
  static const std::unique_ptr<GameState> s = [] {
    auto state = std::make_unique<GameState>();
    BuildTrack(*state);
    return state;
  }();
  return *s;
}

bool Contains(const std::vector<int>& points, int i) {
  for (int p : points)
    if (p == i) return true;
  return false;
}

// ---- events ----

struct EventTable {
  const char* name;
  // A pointer to member lets one test body check either field.
  int16_t TrackPoint::*field;
  std::vector<int> slow;  // -1
  std::vector<int> fast;  // +1
};

// Test output names a case by its name.
void PrintTo(const EventTable& c, std::ostream* os) {
  *os << c.name;
}

const EventTable kEvents[] = {
    {"DownEvent",
     &TrackPoint::DownEvent,
     {46, 58, 70, 248, 254, 257, 260, 264, 268, 272},
     {118, 130, 142, 154, 166, 176, 188, 200, 212}},
    {"UpEvent",
     &TrackPoint::UpEvent,
     {106, 118, 130, 142, 154, 166, 176, 188, 200},
     {34, 46, 58, 242, 254, 257, 260, 264, 268, 272}},
};

class EventTest : public ::testing::TestWithParam<EventTable> {};

TEST_P(EventTest, EveryPointHasItsEvent) {
  const EventTable& t = GetParam();
  for (int i = 0; i < kTrackPoints; ++i) {
    // For DownEvent, point 46 expects -1, point 118 expects 1 and point 47 expects 0. The slow
    // list is searched first, so a point entered in both lists would expect -1.
    const int expected = Contains(t.slow, i) ? -1 : Contains(t.fast, i) ? 1 : 0;
    EXPECT_EQ(Built().Track[i].*t.field, expected) << "point " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EventTest, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventTest, PointsWithBothEventsHaveOppositeSigns) {
  // These three lists repeat the points of kEvents grouped by which fields are set, so a change to
  // one table needs the same change in the other.
  const std::vector<int> both = {46,  58,  118, 130, 142, 154, 166, 176,
                                 188, 200, 254, 257, 260, 264, 268, 272};
  const std::vector<int> upOnly = {34, 106, 242};
  const std::vector<int> downOnly = {70, 212, 248};
  for (int i = 0; i < kTrackPoints; ++i) {
    const TrackPoint& p = Built().Track[i];
    if (Contains(both, i)) {
      EXPECT_NE(p.DownEvent, 0) << i;
      // Where both fields are set, one slows and the other speeds up: point 46 has -1 down and 1
      // up, point 118 the reverse.
      EXPECT_EQ(p.DownEvent, -p.UpEvent) << i;
    } else if (Contains(upOnly, i)) {
      EXPECT_EQ(p.DownEvent, 0) << i;
      EXPECT_NE(p.UpEvent, 0) << i;
    } else if (Contains(downOnly, i)) {
      EXPECT_NE(p.DownEvent, 0) << i;
      EXPECT_EQ(p.UpEvent, 0) << i;
    } else {
      EXPECT_EQ(p.DownEvent, 0) << i;
      EXPECT_EQ(p.UpEvent, 0) << i;
    }
  }
}

TEST(EventTest, FirstTwoPointsHaveNoEvents) {
  for (int i : {0, 1}) {
    EXPECT_EQ(Built().Track[i].DownEvent, 0) << i;
    EXPECT_EQ(Built().Track[i].UpEvent, 0) << i;
  }
}

// ---- volumes ----

struct VolumeRow {
  std::vector<int> points;
  int32_t down;
  int32_t up;
};

// Where a row sets both volumes, up is 200 above down. The 1 at point 9 means that its up volume
// is not set.
const VolumeRow kVolumes[] = {
    {{9}, -100, 1},
    {{14}, -200, 0},
    {{22, 88, 100, 194, 206}, -400, -200},
    {{27, 76, 112, 182, 217}, -600, -400},
    {{32, 64, 124, 160, 227}, -800, -600},
    {{40, 52, 136, 148, 237}, -1000, -800},
    {{248}, -1200, -1000},
};

TEST(VolumeTest, EveryPointHasItsVolumes) {
  for (int i = 0; i < kTrackPoints; ++i) {
    // Real volumes are 0 or below, so 1 can mark a point without one. Point 22 expects -400 and
    // -200, while point 23 matches no row and keeps 1 and 1.
    int32_t down = 1, up = 1;
    for (const VolumeRow& row : kVolumes) {
      if (Contains(row.points, i)) {
        down = row.down;
        up = row.up;
      }
    }
    EXPECT_EQ(Built().Track[i].DownVolume, down) << "point " << i;
    EXPECT_EQ(Built().Track[i].UpVolume, up) << "point " << i;
  }
}

// Depths at the volume points, as listed beside the volumes: the farther, the quieter.
struct VolumeDepthCase {
  int point;
  float depth;
};

// Points with equal volumes need not share a depth: 22 lies at 28 and 88 at 26.5, yet both have
// -400 down.
const VolumeDepthCase kVolumeDepths[] = {
    {9, 15},      {14, 20},     {22, 28},     {88, 26.5f},  {100, 26.5f}, {194, 26.5f},
    {206, 26.5f}, {27, 33},     {76, 33.5f},  {112, 33.5f}, {182, 33.5f}, {217, 35},
    {32, 38},     {64, 36.5f},  {124, 36.5f}, {160, 36.5f}, {227, 45},    {40, 43.5f},
    {52, 43.5f},  {136, 43.5f}, {148, 43.5f}, {237, 55},    {248, 63.5f},
};

TEST(VolumeTest, VolumePointsLieAtTheirDepths) {
  for (const VolumeDepthCase& c : kVolumeDepths) {
    // The listed depths are rounded, so the tolerance must cover that: point 148 lies at 43.5355
    // and is listed as 43.5, a difference of 0.0355.
    EXPECT_NEAR(TrackCentre(c.point).d, c.depth, 0.04) << "point " << c.point;
  }
}

TEST(VolumeTest, ReturnRunIsFullAtPoint14AndKeepsItAtPoint9) {
  const TrackPoint& p14 = Built().Track[14];
  const TrackPoint& p9 = Built().Track[9];
  EXPECT_EQ(p14.UpVolume, 0);  // a real volume, below 1
  EXPECT_EQ(p9.UpVolume, 1);   // left unchanged
  EXPECT_EQ(p9.DownVolume, -100);
}

}  // namespace
}  // namespace qd
