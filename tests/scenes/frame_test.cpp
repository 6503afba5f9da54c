// Tests of the ride frame: its layers, their conditions, and the pacing of a step.
#include <gtest/gtest.h>

#include "ride/frame.h"
#include "tests/scenes/scene_world.h"

namespace qd::testing {
namespace {

// Tests here compare the fake's call log as text, so the order and the arguments of drawing calls
// are part of what is fixed.
class RideFrame : public ::testing::Test {
 protected:
  SceneWorld w;
  GameState& s = w.s();

  // The position must be set before the step begins. BeginRideStep sets the period, then
  // DrawRideFrame draws, flips, pumps and waits, so one call is one complete step.
  void DrawStep(int16_t pos) {
    s.TrackPos = pos;
    BeginRideStep(w.c);
    DrawRideFrame(w.c);
  }
  // The last argument, 1, makes the copy skip transparent pixels; with 0 the overlay would cover
  // the ball and the background.
  std::string Overlay() const {
    return CallText("ddBltFast", {0, 0, 0, 800, 600, s.SurfDERV, 0, 0, 1});
  }
  std::string Patch() const {
    return CallText("ddBltFast", {0, 355, 370, 90, 20, s.SurfSUB, 0, 0, 1});
  }
};

TEST_F(RideFrame, OneStepDrawsItsLayersBackToFrontThenFlipsPumpsAndWaits) {
  s.StepInterval = 120;
  s.SpeedLevel = 3;
  s.OverheatCount = 1;
  // 230 lies above 40 and within 221 to 249, so the overlay and the patch both appear in one
  // frame.
  DrawStep(230);
  const TrackPoint& p = s.Track[230];
  // The full log is compared, so an additional call fails as well as a missing one. The gauge at
  // level 3 reads from x = 3 * 80 = 240.
  const std::vector<std::string> expected = {
      "SetTimeKeeper 120",
      CallText("ddBltFast", {0, 0, 0, 800, 600, s.SurfBACK, 0, 0, 0}),
      CallText("ddBltFast", {0, 140, 20, 80, 80, s.SurfSPEED, 240, 0, 1}),
      CallText("ddBltFast", {0, 220, 20, 110, 45, s.SurfOVERH, 0, 0, 1}),
      CallText("ddStretchBlt", {0, p.X, p.Y, p.Size, p.Size, s.SurfQUIL, 0, 0, 200, 200, 1}),
      Overlay(),
      Patch(),
      "ddFlip",
      "PumpEvents",
      "WaitTimeElapsed"};
  EXPECT_EQ(w.fake.calls, expected);
  // The step leaves the ball's place and size in the state, where DrawFlyOffFrame finds them after
  // the ride has failed.
  EXPECT_EQ(s.BallX, p.X);
  EXPECT_EQ(s.BallY, p.Y);
  EXPECT_EQ(s.BallSize, p.Size);
}

// Tells for one track position whether the overlay and the patch are expected.
struct RailCase {
  const char* name;
  int16_t pos;
  bool overlay;
  bool patch;
};

// Test output names a case by its name.
void PrintTo(const RailCase& c, std::ostream* os) {
  *os << c.name;
}

class RailLayers : public RideFrame, public ::testing::WithParamInterface<RailCase> {};

TEST_P(RailLayers, OverlayFrom41AndPatchAt221To249) {
  DrawStep(GetParam().pos);
  EXPECT_EQ(w.Called(Overlay()), GetParam().overlay);
  EXPECT_EQ(w.Called(Patch()), GetParam().patch);
}

// The positions stand on both sides of each limit: 40 and 41 for the overlay, 220 and 221, then
// 249 and 250 for the patch. Past 249 the patch goes but the overlay stays.
INSTANTIATE_TEST_SUITE_P(Positions, RailLayers,
                         ::testing::Values(RailCase{"start", 0, false, false},
                                           RailCase{"last_open", 40, false, false},
                                           RailCase{"first_hidden", 41, true, false},
                                           RailCase{"before_patch", 220, true, false},
                                           RailCase{"first_patch", 221, true, true},
                                           RailCase{"last_patch", 249, true, true},
                                           RailCase{"after_patch", 250, true, false},
                                           RailCase{"top", 276, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// srcY is the picture row, 0 for one mark and 45 for two, and is not looked at when marks is
// false. countAfter is the count left in the state.
struct OverheatCase {
  const char* name;
  int16_t count;
  bool marks;
  int32_t srcY;
  int16_t countAfter;
};

// Test output names a case by its name.
void PrintTo(const OverheatCase& c, std::ostream* os) {
  *os << c.name;
}

class OverheatMarks : public RideFrame, public ::testing::WithParamInterface<OverheatCase> {};

TEST_P(OverheatMarks, ShowOneOrTwoMarksAndCapTheCountAtTwo) {
  s.OverheatCount = GetParam().count;
  DrawSpeedPanel(w.c);
  // The prefix leaves out the source, so a mark drawn from a wrong row is still found and then
  // reported by the exact comparison.
  const auto marks = w.fake.CallsStartingWith(CallText("ddBltFast", {0, 220, 20, 110, 45}));
  // An assertion that ends the test here, because marks[0] below needs an element.
  ASSERT_EQ(marks.size(), GetParam().marks ? 1u : 0u);
  if (GetParam().marks) {
    EXPECT_EQ(marks[0],
              CallText("ddBltFast", {0, 220, 20, 110, 45, s.SurfOVERH, 0, GetParam().srcY, 1}));
  }
  // A third overheat is lowered to 2 in the state itself, unlike the speed level, which is limited
  // for display only.
  EXPECT_EQ(s.OverheatCount, GetParam().countAfter);
}

INSTANTIATE_TEST_SUITE_P(Counts, OverheatMarks,
                         ::testing::Values(OverheatCase{"none", 0, false, 0, 0},
                                           OverheatCase{"one", 1, true, 0, 1},
                                           OverheatCase{"two", 2, true, 45, 2},
                                           OverheatCase{"third_lowered", 3, true, 45, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// srcX is the level limited to 0 to 7, times the frame width of 80.
struct GaugeCase {
  const char* name;
  int32_t level;
  int32_t srcX;
};

// Test output names a case by its name.
void PrintTo(const GaugeCase& c, std::ostream* os) {
  *os << c.name;
}

class GaugeFrames : public RideFrame, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeFrames, ShowTheLevelsFrameAndTheNearestLevelOutside0To7) {
  s.SpeedLevel = GetParam().level;
  DrawSpeedPanel(w.c);
  // The gauge has to be the first call of the panel. With an empty log, at() throws instead of
  // reading past the end.
  EXPECT_EQ(w.fake.calls.at(0),
            CallText("ddBltFast", {0, 140, 20, 80, 80, s.SurfSPEED, GetParam().srcX, 0, 1}));
  EXPECT_EQ(s.SpeedLevel, GetParam().level);  // the level itself is not changed
}

INSTANTIATE_TEST_SUITE_P(Levels, GaugeFrames,
                         ::testing::Values(GaugeCase{"zero", 0, 0}, GaugeCase{"three", 3, 240},
                                           GaugeCase{"seven", 7, 560},
                                           // frame 8 is the ready screen's cyan "0" alone
                                           GaugeCase{"eight_shows_seven", 8, 560},
                                           GaugeCase{"above_picture", 11, 560},
                                           GaugeCase{"minus_one", -1, 0},
                                           GaugeCase{"below_picture", -2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RideFrame, BannerFramePicksTheControlModeAndIsOpaque) {
  struct Case {
    int16_t keyboard;
    int32_t srcY;
  };
  for (const Case& k : {Case{kTrue, 0}, Case{kFalse, 32}}) {
    // The log must be emptied between the two modes, as the comparison expects exactly one call.
    w.fake.calls.clear();
    s.KeyboardMode = k.keyboard;
    DrawDemoBanner(w.c);
    // The rows are 32 pixels high, keyboard at 0 and mouse at 32. The final 0 makes the copy
    // opaque.
    EXPECT_EQ(w.fake.calls, std::vector<std::string>{CallText(
                                "ddBltFast", {0, 340, 550, 430, 32, s.SurfDemoPlay, 0, k.srcY, 0})})
        << "keyboard mode " << k.keyboard;
  }
}

TEST_F(RideFrame, ThePeriodIsFixedWhenTheStepBegins) {
  s.StepInterval = 100;
  w.fake.onPump = [&] { s.StepInterval = 400; };  // a slow-down arrives after the flip
  const double before = w.fake.NowMs();
  DrawStep(10);
  // The wait still uses the 100 ms set at the start of the step. The new 400 is in the state for
  // the next BeginRideStep to pick up.
  EXPECT_DOUBLE_EQ(w.fake.NowMs() - before, 100.0);
  EXPECT_EQ(s.StepInterval, 400);
}

TEST_F(RideFrame, ALateStepIsNotMadeUpLater) {
  s.StepInterval = 100;
  w.fake.onWait = [&] { w.fake.Advance(250); };  // the drawing took longer than the period
  const double before = w.fake.NowMs();
  DrawStep(10);
  // 250 ms is already past the 100 ms period, so the wait adds nothing; a full wait on top would
  // give 350.
  EXPECT_DOUBLE_EQ(w.fake.NowMs() - before, 250.0);
}

TEST_F(RideFrame, SplitLineHoldsTheDigitsOfSlotZeroAndKeepsItsRankCellBlack) {
  // 8345 hundredths are 1'23"45. Digit d is read from x = 24 * d, so the digits 1 to 5 come from
  // 24, 48, 72, 96 and 120.
  s.BestTimes[0] = TimeRecord{8345, 1, 2, 3, 4, 5};
  ComposeSplitTime(w.c);
  const std::vector<std::string> expected = {
      CallText("ddClear", {s.WorkSplitTime, s.ColorBlack}),
      CallText("ddBltFast", {s.WorkSplitTime, 60, 0, 24, 25, s.SurfS_TIME, 24, 0, 1}),
      CallText("ddBltFast", {s.WorkSplitTime, 107, 0, 24, 25, s.SurfS_TIME, 48, 0, 1}),
      CallText("ddBltFast", {s.WorkSplitTime, 127, 0, 24, 25, s.SurfS_TIME, 72, 0, 1}),
      CallText("ddBltFast", {s.WorkSplitTime, 181, 0, 24, 25, s.SurfS_TIME, 96, 0, 1}),
      CallText("ddBltFast", {s.WorkSplitTime, 201, 0, 24, 25, s.SurfS_TIME, 120, 0, 1}),
      CallText("ddBitBlt", {s.WorkSplitTime, 60, 0, 165, 25, s.SurfS_TIME, 60, 50, 1})};
  EXPECT_EQ(w.fake.calls, expected);
  const auto rankCell = w.Pixels(s.WorkSplitTime, 0, 0, 60, 25);
  EXPECT_EQ(rankCell, std::vector<uint8_t>(rankCell.size(), static_cast<uint8_t>(s.ColorBlack)));
  const auto line = w.Pixels(s.WorkSplitTime, 60, 0, 165, 25);
  // Guards the check above: a surface that was never drawn on would pass the black rank cell too.
  EXPECT_NE(line, std::vector<uint8_t>(line.size(), static_cast<uint8_t>(s.ColorBlack)));
}

TEST_F(RideFrame, SplitLineIsCopiedOpaqueBesideReturn) {
  w.fake.ddClear(s.WorkSplitTime, s.ColorBlack);
  // The screen is filled with another colour first, so a black box proves that the copy overwrote
  // it. A transparent copy could leave the fill showing.
  w.fake.ddClear(0, 1);
  DrawSplitTime(w.c);
  EXPECT_EQ(w.fake.calls.back(),
            CallText("ddBitBlt", {0, 470, 25, 165, 25, s.WorkSplitTime, 60, 0, 0}));
  const auto box = w.Pixels(0, 470, 25, 165, 25);
  EXPECT_EQ(box, std::vector<uint8_t>(box.size(), static_cast<uint8_t>(s.ColorBlack)));
}

TEST_F(RideFrame, FlyingBallIsDrawnOneBallSizeAboveTheLastBall) {
  s.BallX = 300;
  s.BallY = 20;
  s.BallSize = 90;
  s.SpeedLevel = 5;
  DrawFlyOffFrame(w.c);
  // 20 - 90 = -70, so the top edge is handed on above the screen and not limited to 0. The list
  // holds no flip or pump: these are left to the caller.
  const std::vector<std::string> expected = {
      CallText("ddBltFast", {0, 140, 20, 80, 80, s.SurfSPEED, 400, 0, 1}),
      CallText("ddStretchBlt", {0, 300, -70, 90, 90, s.SurfREVRS, 0, 0, 200, 200, 1})};
  EXPECT_EQ(w.fake.calls, expected);
}

}  // namespace
}  // namespace qd::testing
