// Tests of the approach scene: twenty paced steps, the abort test and the four ready screens.
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "tests/scenes/scene_world.h"

namespace qd::testing {
namespace {

// The log text of one ball draw at a path point: p.Size serves as both width and height, so the
// 200 by 200 source picture is scaled to a square. The tests compare it as exact text, so a change
// to any argument of the draw fails them.
std::string BallCall(const GameState& s, const TrackPoint& p) {
  return CallText("ddStretchBlt", {0, p.X, p.Y, p.Size, p.Size, s.SurfQUIL, 0, 0, 200, 200, 1});
}

TEST(Approach, RollsTheBallAlongTwentyPointsAt160MsAStep) {
  SceneWorld w;
  GameState& s = w.s();
  s.Scene = 1;
  // Deliberately not 160, so the check for 160 after the run proves that the scene sets the
  // interval itself.
  s.StepInterval = 220;
  RunApproach(w.c);
  EXPECT_EQ(w.fake.CallsStartingWith("SetTimeKeeper"),
            std::vector<std::string>{"SetTimeKeeper 160"});
  EXPECT_EQ(w.fake.CallsStartingWith("WaitTimeElapsed").size(), 20u);
  // The waits alone move the fake clock: 20 steps of 160 ms end at exactly 3200 ms, with no
  // further wait for the ready screen.
  EXPECT_DOUBLE_EQ(w.fake.NowMs(), 20 * 160.0);
  EXPECT_EQ(w.fake.flips, 21);  // twenty steps and the ready screen
  // Comparing whole lists checks order and count together: one draw for each path point, then the
  // last point once more.
  std::vector<std::string> balls;
  for (const TrackPoint& p : s.ApproachPath) balls.push_back(BallCall(s, p));
  balls.push_back(BallCall(s, s.ApproachPath[19]));  // the ready screen's ball
  EXPECT_EQ(w.fake.CallsStartingWith("ddStretchBlt"), balls);
  EXPECT_EQ(s.Outcome, OutcomeRunning);
  EXPECT_EQ(s.Busy, kFalse);
  // One past the last path index, 19.
  EXPECT_EQ(s.TrackPos, 20);
  EXPECT_EQ(s.StepInterval, 160);
  EXPECT_EQ(s.Scene, 1);
  EXPECT_EQ(s.BallSize, s.ApproachPath[19].Size);
  EXPECT_EQ(w.fake.CallsStartingWith("dsPlay"),
            std::vector<std::string>{CallText("dsPlay", {s.SndApproach})});
  EXPECT_TRUE(w.fake.CallsStartingWith("dsStop").empty());  // the sound plays on
  // The steps draw neither the gauge nor the rail overlay.
  EXPECT_TRUE(
      w.fake.CallsStartingWith(CallText("ddBltFast", {0, 0, 0, 800, 600, s.SurfDERV})).empty());
}

// Busy is already cleared when RunApproach returns, so it is sampled from inside each event pump.
TEST(Approach, IsBusyWhileTheStepsRun) {
  SceneWorld w;
  GameState& s = w.s();
  std::vector<int16_t> busy;
  w.fake.onPump = [&] { busy.push_back(s.Busy); };
  RunApproach(w.c);
  // Must stop the test on a mismatch, since end() - 1 and back() below need a non-empty list.
  ASSERT_EQ(busy.size(), 21u);
  EXPECT_EQ(std::vector<int16_t>(busy.begin(), busy.end() - 1), std::vector<int16_t>(20, kTrue));
  EXPECT_EQ(busy.back(), kTrue);  // the ready screen's pump; Busy is cleared after it
}

struct ReadyCase {
  const char* name;
  int16_t demo;
  int16_t keyboard;
  int32_t promptY;
  int32_t bannerY;  // -1: no banner
};

// Test output names a case by its name.
void PrintTo(const ReadyCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadyScreen : public ::testing::TestWithParam<ReadyCase> {};

// Cuts the ready screen out of the call log and compares it whole, so an extra, missing or
// reordered call fails.
TEST_P(ReadyScreen, ShowsTheCyanZeroTheBallThePromptAndTheBanner) {
  SceneWorld w;
  GameState& s = w.s();
  s.DemoMode = GetParam().demo;
  s.KeyboardMode = GetParam().keyboard;
  s.Scene = 1;
  // A level other than zero going in, so the zero expected below cannot simply be the level the
  // scene was given.
  s.SpeedLevel = 5;
  RunApproach(w.c);
  // The scan runs forward and keeps the last match. The ready screen has no wait of its own, so
  // all calls after this index belong to it.
  const int lastWait = [&] {
    int at = -1;
    for (int i = 0; i < static_cast<int>(w.fake.calls.size()); ++i)
      if (w.fake.calls[i] == "WaitTimeElapsed") at = i;
    return at;
  }();
  std::vector<std::string> ready(w.fake.calls.begin() + lastWait + 1, w.fake.calls.end());
  // Listed in drawing order, where later pictures cover earlier ones: background, digit, ball,
  // prompt, then the banner on top.
  std::vector<std::string> expected = {
      CallText("ddBltFast", {0, 0, 0, 800, 600, s.SurfBACK, 0, 0, 0}),
      CallText("ddBltFast", {0, 140, 20, 80, 80, s.SurfSPEED, 640, 0, 1}),
      BallCall(s, s.ApproachPath[19]),
      CallText("ddBltFast", {0, 328, 246, 150, 85, s.SurfCOMENT, 0, GetParam().promptY, 1})};
  if (GetParam().bannerY >= 0) {
    expected.push_back(
        CallText("ddBltFast", {0, 340, 550, 430, 32, s.SurfDemoPlay, 0, GetParam().bannerY, 0}));
  }
  expected.push_back("ddFlip");
  expected.push_back("PumpEvents");
  EXPECT_EQ(ready, expected);
  // In the steps the banner lies under the ball.
  const std::string banner =
      CallText("ddBltFast", {0, 340, 550, 430, 32, s.SurfDemoPlay, 0, GetParam().bannerY, 0});
  if (GetParam().bannerY >= 0) {
    const int first = w.IndexOf(banner);
    EXPECT_LT(first, w.IndexOf(BallCall(s, s.ApproachPath[0])));
    // Twenty steps and the ready screen each draw it once.
    EXPECT_EQ(w.fake.CallsStartingWith(banner).size(), 21u);
  } else {
    // Only the target position is given, so this prefix catches a banner with either source row; a
    // full text built from -1 would match nothing and prove nothing.
    EXPECT_TRUE(w.fake.CallsStartingWith(CallText("ddBltFast", {0, 340, 550})).empty());
  }
}

// In a demo the prompt row is 85 for both input modes, while the banner row still follows the
// mode: 32 for mouse, 0 for keyboard. Without a demo the prompt row follows the mode instead.
INSTANTIATE_TEST_SUITE_P(Modes, ReadyScreen,
                         ::testing::Values(ReadyCase{"player_mouse_click", 0, kFalse, 0, -1},
                                           ReadyCase{"player_keyboard_push", 0, kTrue, 170, -1},
                                           ReadyCase{"demo_mouse_auto", 1, kFalse, 85, 32},
                                           ReadyCase{"demo_keyboard_auto", 1, kTrue, 85, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AbortCase {
  const char* name;
  int16_t demo;
  bool escHeld;       // Esc held from the start
  int requestAtPump;  // 0: no request, n: AbortRequest set in the n-th pump
  int frames;         // step frames shown before the scene ends
};

// Test output names a case by its name.
void PrintTo(const AbortCase& c, std::ostream* os) {
  *os << c.name;
}

class ApproachAbort : public ::testing::TestWithParam<AbortCase> {};

// An abort does not cut a step short: a request made in the third pump still gives three waits and
// three step frames.
TEST_P(ApproachAbort, EndsAfterTheWaitOfTheStepThatSawIt) {
  SceneWorld w;
  GameState& s = w.s();
  s.DemoMode = GetParam().demo;
  s.Scene = 1;
  w.fake.escHeld = GetParam().escHeld;
  int pumps = 0;
  w.fake.onPump = [&] {
    // The count is raised before the comparison, so the first pump is 1 and a requestAtPump of 0
    // never matches.
    if (++pumps == GetParam().requestAtPump) s.AbortRequest = kTrue;
  };
  RunApproach(w.c);
  EXPECT_EQ(w.fake.CallsStartingWith("WaitTimeElapsed").size(),
            static_cast<size_t>(GetParam().frames));
  EXPECT_EQ(s.Busy, kFalse);
  const auto stops = w.fake.CallsStartingWith("dsStop");
  // Guards front() below, which is undefined on an empty list. Only the first stop is pinned to
  // the approach sound; later ones may follow.
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.front(), CallText("dsStop", {s.SndApproach}));
  const std::string titleBackground =
      CallText("ddBltFast", {0, 0, 0, 800, 600, s.SurfSETT, 0, 0, 0});
  if (GetParam().demo == 1) {
    // The demo handles the rest itself: nothing more is drawn.
    EXPECT_EQ(w.fake.flips, GetParam().frames);
    EXPECT_EQ(s.Outcome, OutcomeAborted);
    EXPECT_EQ(s.Scene, 1);
    EXPECT_FALSE(w.Called(titleBackground));
  } else {
    // A player abort goes on to draw the title within the same call, hence one more flip: a
    // request in the third pump gives 4.
    EXPECT_EQ(w.fake.flips, GetParam().frames + 1);  // the title screen
    EXPECT_TRUE(w.Called(titleBackground));
    EXPECT_EQ(s.Scene, 0);
    EXPECT_EQ(s.TrackPos, -1);
  }
}

// Both ways to abort, the held key and the request, run for player and demo, because the two modes
// end differently.
INSTANTIATE_TEST_SUITE_P(Cases, ApproachAbort,
                         ::testing::Values(AbortCase{"player_esc_held", 0, true, 0, 1},
                                           AbortCase{"demo_esc_held", 1, true, 0, 1},
                                           AbortCase{"player_request_third", 0, false, 3, 3},
                                           AbortCase{"demo_request_first", 1, false, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd::testing
