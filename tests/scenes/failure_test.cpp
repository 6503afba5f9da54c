// Tests of the failure scene: the frozen frame, the headline, the zoom and the restore.
#include <gtest/gtest.h>

#include "ride/frame.h"
#include "scenes/scenes.h"
#include "tests/scenes/scene_world.h"

namespace qd::testing {
namespace {

// The ranking panel's place on the title background.
bool InPanel(int x, int y) {
  // Both ranges leave out the upper bound: the panel is 290 by 210 pixels, so its last pixel is
  // (543, 444) and x = 544 is already outside.
  return x >= 254 && x < 254 + 290 && y >= 235 && y < 235 + 210;
}

// Starts each test from a ride in flight (scene 2, ball of size 60 at (320, 300), speed level 4)
// and keeps the first frame pumped for FrozenPixels. A test that sets its own onPump replaces this
// capture and leaves frozen empty.
class Failure : public ::testing::Test {
 protected:
  SceneWorld w;
  // A reference into w, so w has to stay declared above it: members are initialised in the order
  // of their declaration.
  GameState& s = w.s();
  std::vector<uint8_t> frozen;  // the frame on view during the first pump

  void SetUp() override {
    s.Scene = 2;
    s.TrackPos = 150;
    s.BallX = 320;
    s.BallY = 300;
    s.BallSize = 60;
    s.SpeedLevel = 4;
    // Later pumps find frozen filled and leave it alone, so it holds the frame from before the
    // zoom. A test that pumps earlier has to clear it first.
    w.fake.onPump = [this] {
      if (frozen.empty()) frozen = w.fake.LastFrame();
    };
  }
  // Copies a rectangle row by row from a frame 800 pixels wide. Nothing is clipped, so a pump must
  // have filled frozen and the rectangle must lie inside the frame.
  std::vector<uint8_t> FrozenPixels(int32_t x, int32_t y, int32_t wd, int32_t h) const {
    std::vector<uint8_t> out;
    for (int32_t row = y; row < y + h; ++row)
      for (int32_t col = x; col < x + wd; ++col) out.push_back(frozen[row * 800 + col]);
    return out;
  }
};

TEST_F(Failure, ZoomsTheTitleOutOfTheMiddleInEightSteps) {
  RunFailure(w.c);
  struct Rect {
    int x, y, w, h;
  };
  // Step n from 1 to 8 is 100n by 75n at (50(8 - n), 37(8 - n)). Step 1 is thus 100 by 75 at (350,
  // 259), and step 8 fills the screen. The top moves by 37 and not 37.5, so the early steps sit
  // slightly above the exact middle.
  constexpr Rect kZoom[] = {{350, 259, 100, 75},  {300, 222, 200, 150}, {250, 185, 300, 225},
                            {200, 148, 400, 300}, {150, 111, 500, 375}, {100, 74, 600, 450},
                            {50, 37, 700, 525},   {0, 0, 800, 600}};
  std::vector<std::string> expected;
  for (const Rect& r : kZoom) {
    expected.push_back(
        CallText("ddStretchBlt", {0, r.x, r.y, r.w, r.h, s.SurfSETT, 0, 0, 800, 600, 0}));
  }
  // Eight stretches of the title and nine of the flying ball, which is in the frozen frame and in
  // the eight zoom frames.
  EXPECT_EQ(w.fake.CallsStartingWith(CallText("ddStretchBlt", {0})).size(), 8u + 9u);
  std::vector<std::string> zoom;
  for (const auto& call : w.fake.CallsStartingWith("ddStretchBlt")) {
    // Picks the title stretches by their source, since the ball's stretches go to the screen too
    // but read 200 by 200 pixels. The leading space keeps the surface number from matching the end
    // of a longer one.
    if (call.find(" " + std::to_string(s.SurfSETT) + " 0 0 800 600 0") != std::string::npos)
      zoom.push_back(call);
  }
  EXPECT_EQ(zoom, expected);
  // The 100 ms period is set once and paces eight zoom frames, so the clock must read 999 + 800 =
  // 1799 ms at the end.
  EXPECT_EQ(w.fake.CallsStartingWith("SetTimeKeeper"),
            (std::vector<std::string>{"SetTimeKeeper 999", "SetTimeKeeper 100"}));
  EXPECT_DOUBLE_EQ(w.fake.NowMs(), 999 + 8 * 100.0);
  // One flip for the frozen frame, eight for the zoom and one for the final title.
  EXPECT_EQ(w.fake.flips, 1 + 8 + 1);
  // The last frame is the whole composed title, copied unscaled after the zoom.
  const int lastZoom = w.IndexOf(expected.back());
  // The search starts at the last zoom, so an equal copy made earlier cannot be taken for the
  // final one.
  const int finalCopy =
      w.IndexOf(CallText("ddBltFast", {0, 0, 0, 800, 600, s.SurfSETT, 0, 0, 0}), lastZoom);
  ASSERT_GT(finalCopy, lastZoom);
  // Starting two calls on passes over the flip of the last zoom frame itself. The next flip must
  // come straight after the final copy, with nothing drawn in between.
  EXPECT_EQ(w.IndexOf("ddFlip", lastZoom + 2), finalCopy + 1);
}

// The outcome also picks the picture row: headlines are 110 pixels high in SurfCOM_L, so outcome 2
// is read from y = 220.
struct HeadlineCase {
  const char* name;
  int16_t outcome;
};

// Test output names a case by its name.
void PrintTo(const HeadlineCase& c, std::ostream* os) {
  *os << c.name;
}

class FailureHeadline : public Failure, public ::testing::WithParamInterface<HeadlineCase> {};

TEST_P(FailureHeadline, GameOverOverTheOutcomesFrame) {
  s.Outcome = GetParam().outcome;
  RunFailure(w.c);
  const int32_t srcY = 110 * GetParam().outcome;
  // WorkHeadline is composed first and then placed at (120, 40). "GAME OVER" at (140, 0) in it
  // therefore lands at (260, 40), and the headline at (0, 75) lands at (120, 115).
  EXPECT_TRUE(
      w.Called(CallText("ddBltFast", {s.WorkHeadline, 140, 0, 300, 60, s.SurfCOM_S, 0, 60, 0})));
  EXPECT_TRUE(
      w.Called(CallText("ddBltFast", {s.WorkHeadline, 0, 75, 580, 110, s.SurfCOM_L, 0, srcY, 0})));
  // The final screen shows "GAME OVER" at (260, 40) and the outcome's headline at (120, 115).
  EXPECT_EQ(w.FramePixels(260, 40, 300, 60), w.Pixels(s.SurfCOM_S, 0, 60, 300, 60));
  EXPECT_EQ(w.FramePixels(120, 115, 580, 110), w.Pixels(s.SurfCOM_L, 0, srcY, 580, 110));
  EXPECT_EQ(w.FramePixels(254, 235, 290, 210), w.Pixels(s.SurfT_RNK, 0, 0, 290, 210));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, FailureHeadline,
                         ::testing::Values(HeadlineCase{"overheat", OutcomeOverheat},
                                           HeadlineCase{"out", OutcomeOut},
                                           HeadlineCase{"stop", OutcomeStop},
                                           HeadlineCase{"demo_next_you", OutcomeDemoEnd}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Failure, OutwardFailureShowsABlackSplitBox) {
  ShowTitle(w.c);  // the split line of the last ride was wiped
  // The capture hook is already active during ShowTitle. Without this reset a title frame could
  // stay in frozen and be checked in place of the failure's first frame.
  w.fake.calls.clear();
  frozen.clear();
  s.Scene = 2;
  RunFailure(w.c);
  const auto box = FrozenPixels(470, 25, 165, 25);
  EXPECT_EQ(box, std::vector<uint8_t>(box.size(), static_cast<uint8_t>(s.ColorBlack)));
}

TEST_F(Failure, ReturnFailureShowsTheSplitLineInTheFrozenFrameOnly) {
  s.BestTimes[0] = TimeRecord{4523, 0, 4, 5, 2, 3};
  ComposeSplitTime(w.c);
  // Read before RunFailure, which blackens the work surface. Starting at x = 60 leaves out the
  // rank cell, which the screen copy leaves out as well.
  const auto line = w.Pixels(s.WorkSplitTime, 60, 0, 165, 25);
  RunFailure(w.c);
  EXPECT_EQ(FrozenPixels(470, 25, 165, 25), line);
  // The prefix stops after the destination, so a second copy to this place from any source would
  // count too. One match means the zoom frames do not draw the line.
  EXPECT_EQ(w.fake.CallsStartingWith(CallText("ddBitBlt", {0, 470, 25})).size(), 1u);
  const auto after = w.Pixels(s.WorkSplitTime, 0, 0, 225, 25);
  EXPECT_EQ(after, std::vector<uint8_t>(after.size(), static_cast<uint8_t>(s.ColorBlack)));
}

TEST_F(Failure, FrozenFrameShowsTheFlyingBallAndCapsTheGauge) {
  s.SpeedLevel = 9;
  s.OverheatCount = 3;
  RunFailure(w.c);
  // Level 9 is shown as 7, at 7 * 80 = 560 in the picture. A count of 3 shows the two-mark row at
  // y = 45, and the ball is drawn at 300 - 60 = 240, one ball size above its last place.
  const std::string gauge = CallText("ddBltFast", {0, 140, 20, 80, 80, s.SurfSPEED, 560, 0, 1});
  const std::string marks = CallText("ddBltFast", {0, 220, 20, 110, 45, s.SurfOVERH, 0, 45, 1});
  const std::string ball =
      CallText("ddStretchBlt", {0, 320, 240, 60, 60, s.SurfREVRS, 0, 0, 200, 200, 1});
  EXPECT_EQ(w.fake.CallsStartingWith(gauge).size(), 9u);  // frozen frame and eight zoom frames
  EXPECT_EQ(w.fake.CallsStartingWith(marks).size(), 9u);
  EXPECT_EQ(w.fake.CallsStartingWith(ball).size(), 9u);
  // The first ball must come before the first flip, which puts it in the frozen frame and not just
  // in the zoom.
  EXPECT_LT(w.IndexOf(ball), w.IndexOf("ddFlip"));
}

TEST_F(Failure, GaugeFollowsSpeedKeysPressedDuringTheZoom) {
  int pumps = 0;
  w.fake.onPump = [&] {
    // The first pump leaves the level at 4, source x 320. Ending at 560 proves that the gauge is
    // read again for later frames.
    if (++pumps >= 2) s.SpeedLevel += 1;  // a speed-up in every later pump
  };
  RunFailure(w.c);
  const auto gauges = w.fake.CallsStartingWith(CallText("ddBltFast", {0, 140, 20, 80, 80}));
  ASSERT_EQ(gauges.size(), 9u);
  EXPECT_EQ(gauges.back(), CallText("ddBltFast", {0, 140, 20, 80, 80, s.SurfSPEED, 560, 0, 1}));
  EXPECT_GT(s.SpeedLevel, 8);  // the level went on rising; the gauge stays at 7
  for (const auto& call : gauges) {
    // The text ends in "srcX 0 1", so size - 5 is the last digit of srcX. Searching back from
    // there finds the space before the number, and stol skips it. This relies on the last two
    // arguments having one digit each.
    const long srcX = std::stol(call.substr(call.rfind(' ', call.size() - 5)));
    EXPECT_LE(srcX, 560) << call;  // never the ready screen's frame 8, never beyond
  }
}

TEST_F(Failure, GaugeShowsZeroForSlowDownsPressedDuringTheZoom) {
  int pumps = 0;
  w.fake.onPump = [&] {
    if (++pumps >= 2) s.SpeedLevel -= 1;  // a slow-down in every later pump
  };
  RunFailure(w.c);
  const auto gauges = w.fake.CallsStartingWith(CallText("ddBltFast", {0, 140, 20, 80, 80}));
  ASSERT_EQ(gauges.size(), 9u);
  // The level itself does go below zero; the gauge alone stops at frame 0.
  EXPECT_LT(s.SpeedLevel, 0);
  EXPECT_EQ(gauges.back(), CallText("ddBltFast", {0, 140, 20, 80, 80, s.SurfSPEED, 0, 0, 1}));
}

TEST_F(Failure, KeyboardHintsZoomWithTheTitleAndLeaveTheBackgroundAfterwards) {
  s.KeyboardMode = kTrue;
  const auto before = w.Pixels(s.SurfSETT, 0, 0, 800, 600);
  RunFailure(w.c);
  // The hints are drawn into SurfSETT itself, so the title stretches carry them along. That is why
  // the strips must be overwritten afterwards.
  EXPECT_TRUE(
      w.Called(CallText("ddBitBlt", {s.SurfSETT, 100, 452, 598, 20, s.SurfKEYBOARD, 0, 0, 0})));
  EXPECT_EQ(w.FramePixels(100, 452, 598, 20), w.Pixels(s.SurfKEYBOARD, 0, 0, 598, 20));
  // Afterwards: strip A holds row 20 (black), strip B the "Mouse" label, the rest as before.
  EXPECT_EQ(w.Pixels(s.SurfSETT, 100, 452, 598, 20), w.Pixels(s.SurfKEYBOARD, 0, 20, 598, 20));
  EXPECT_EQ(w.Pixels(s.SurfSETT, 248, 550, 122, 20), w.Pixels(s.SurfKEYBOARD, 598, 20, 122, 20));
  const auto after = w.Pixels(s.SurfSETT, 0, 0, 800, 600);
  int differing = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      // Strip A is 598 by 20 at (100, 452), strip B 122 by 20 at (248, 550). These and the panel
      // may change; the other pixels must match the earlier snapshot.
      const bool inStrips = (y >= 452 && y < 472 && x >= 100 && x < 698) ||
                            (y >= 550 && y < 570 && x >= 248 && x < 370);
      if (!inStrips && !InPanel(x, y) && before[y * 800 + x] != after[y * 800 + x]) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(Failure, MouseModeTakesTheHeadlineOutOfTheTitleBackground) {
  const auto before = w.Pixels(s.SurfSETT, 0, 0, 800, 600);
  s.Outcome = OutcomeOut;
  RunFailure(w.c);
  const auto after = w.Pixels(s.SurfSETT, 0, 0, 800, 600);
  int differing = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (!InPanel(x, y) && before[y * 800 + x] != after[y * 800 + x]) ++differing;
    }
  }
  // A headline left in the background would show up on later screens that start from SurfSETT.
  EXPECT_EQ(differing, 0);
  // The panel stays composed in; every later screen draws the current panel over it.
  EXPECT_EQ(w.Pixels(s.SurfSETT, 254, 235, 290, 210), w.Pixels(s.SurfT_RNK, 0, 0, 290, 210));
  // 580 by 185 covers the whole composed headline, whose lower part starts at 75 and is 110 high.
  const auto headline = w.Pixels(s.WorkHeadline, 0, 0, 580, 185);
  EXPECT_EQ(headline, std::vector<uint8_t>(headline.size(), static_cast<uint8_t>(s.ColorBlack)));
}

TEST_F(Failure, EndsInTheTitleStateAndIgnoresAbortRequests) {
  std::vector<int16_t> busy;
  w.fake.onPump = [&] {
    busy.push_back(s.Busy);
    // Raised again in each pump, so the request must be ignored throughout the scene and still be
    // cleared at the end.
    s.AbortRequest = kTrue;
  };
  s.DemoMode = 1;
  s.OverheatCount = 2;
  s.Outcome = OutcomeStop;
  RunFailure(w.c);
  EXPECT_EQ(busy, std::vector<int16_t>(busy.size(), kTrue));
  EXPECT_EQ(w.fake.flips, 10);  // the request shortened nothing
  EXPECT_EQ(s.Busy, kFalse);
  EXPECT_EQ(s.Scene, 0);
  EXPECT_EQ(s.DemoMode, 0);
  EXPECT_EQ(s.OverheatCount, 0);
  EXPECT_EQ(s.Outcome, 0);
  EXPECT_EQ(s.AbortRequest, kFalse);
  EXPECT_EQ(s.TrackPos, -1);
  // Comparing whole lists also rules out a second stop or any other sound played.
  EXPECT_EQ(w.fake.CallsStartingWith("dsStop"),
            std::vector<std::string>{CallText("dsStop", {s.SndRideLoop})});
  EXPECT_EQ(w.fake.CallsStartingWith("dsPlay"),
            std::vector<std::string>{CallText("dsPlay", {s.SndFailure})});
}

}  // namespace
}  // namespace qd::testing
