// ProjectPoint: perspective to the sprite, rounding halves to even.
#include <gtest/gtest.h>

#include <string>

#include "track/track.h"

namespace qd {
namespace {

struct ProjectionCase {
  const char* name;
  float d, u, v;
  Sprite expected;
};

// Test output names a case by its name.
void PrintTo(const ProjectionCase& c, std::ostream* os) {
  *os << c.name;
}

// Depth 800 gives one pixel per unit and depth 640 gives 1.25, both exact, so the results
// marked below fall exactly on halves.
const ProjectionCase kProjections[] = {
    {"straightAhead", 8, 0, 0, {300, 200, 200}},
    {"centreIsScreenCentre", 100, 0, 0, {392, 292, 16}},
    {"rightAndDown", 40, 5, 2, {480, 320, 40}},
    {"xHalfUpToEven", 800, 0.5f, 0, {400, 299, 2}},    // 399.5 -> 400
    {"xHalfDownToEven", 800, 1.5f, 0, {400, 299, 2}},  // 400.5 -> 400
    {"xNegativeHalf", 800, -0.5f, 0, {398, 299, 2}},   // 398.5 -> 398
    {"yHalfUpToEven", 800, 0, 0.5f, {399, 300, 2}},    // 299.5 -> 300
    {"yHalfDownToEven", 800, 0, 2.5f, {399, 302, 2}},  // 301.5 -> 302
    {"sizeHalfDownToEven", 640, 0, 0, {399, 299, 2}},  // 2.5 -> 2, 398.75, 298.75
    // 800 / (800 / 1.75) gives back exactly 1.75 pixels per unit.
    {"sizeHalfUpToEven", static_cast<float>(800.0 / 1.75), 0, 0, {398, 298, 4}},  // 3.5 -> 4
};

class ProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectionTest, Projects) {
  const ProjectionCase& c = GetParam();
  const Sprite s = ProjectPoint(c.d, c.u, c.v);
  EXPECT_EQ(s.X, c.expected.X);
  EXPECT_EQ(s.Y, c.expected.Y);
  EXPECT_EQ(s.Size, c.expected.Size);
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectionTest, ::testing::ValuesIn(kProjections),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd
