// Tests of the title screen: its sound rule, headlines, key hints and the flags it resets.
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "tests/scenes/scene_world.h"

namespace qd::testing {
namespace {

// Runs ShowTitle on a fresh SceneWorld and judges it by the calls the fake logged, the pixels of
// the flipped frame and the state left behind. The sound and headline rules are tables of cases,
// while the key hints, mouse mode and resets have tests of their own. Time passes in the fake just
// when a test advances it, so the cue delay can be probed to the millisecond. Expected calls are
// built with CallText from the handles in the state, because handles are given out at set-up.
enum class Sound { None, Cue, Bravo };

// The first three values after the name are set before ShowTitle runs; played and pendingAfter are
// what must be seen afterwards.
struct CueCase {
  const char* name;
  int16_t demoMode;
  int16_t pending;
  double sinceOpeningMs;
  Sound played;
  int16_t pendingAfter;
};

// Test output names a case by its name.
void PrintTo(const CueCase& c, std::ostream* os) {
  *os << c.name;
}

class TitleSound : public ::testing::TestWithParam<CueCase> {};

TEST_P(TitleSound, FollowsTheDemoAndTheCueDelay) {
  SceneWorld w;
  GameState& s = w.s();
  // Moving the clock first keeps the opening's start apart from the clock's own starting value, so
  // the rule has to work from the time elapsed between the two.
  w.fake.Advance(1000);
  s.OpeningStartTime = w.fake.Clock();
  w.fake.Advance(GetParam().sinceOpeningMs);
  s.DemoMode = GetParam().demoMode;
  s.TitleCuePending = GetParam().pending;
  ShowTitle(w.c);
  // The list stays empty for Sound::None. Comparing the whole list then demands silence, and in
  // the other cases it also rules out a second sound.
  std::vector<std::string> plays;
  if (GetParam().played == Sound::Cue) plays = {CallText("dsPlay", {s.SndCue})};
  if (GetParam().played == Sound::Bravo) plays = {CallText("dsPlay", {s.SndBravo})};
  EXPECT_EQ(w.fake.CallsStartingWith("dsPlay"), plays);
  EXPECT_EQ(s.TitleCuePending, GetParam().pendingAfter);
  // Only the ride sound is stopped; whatever else plays goes on under the title.
  EXPECT_EQ(w.fake.CallsStartingWith("dsStop"),
            std::vector<std::string>{CallText("dsStop", {s.SndRideLoop})});
}

// The delay is bracketed from both sides: 6900 ms is still silent and 6920 ms plays the cue and
// clears the pending flag. With nothing pending the cue plays at 0 ms without waiting. The end of
// a demo plays the bravo at once and leaves the pending flag set for a later title.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleSound,
    ::testing::Values(CueCase{"demo_end_bravo", 1, kTrue, 0, Sound::Bravo, kTrue},
                      CueCase{"early_silent", 0, kTrue, 3000, Sound::None, kTrue},
                      CueCase{"at_delay_silent", 0, kTrue, 6900, Sound::None, kTrue},
                      CueCase{"after_delay_cue", 0, kTrue, 6920, Sound::Cue, kFalse},
                      CueCase{"not_pending_cue", 0, kFalse, 0, Sound::Cue, kFalse}),
    [](const auto& info) { return std::string(info.param.name); });

// The outcome is the input and demoEnd the expected headline. DemoMode is not set in these cases,
// so the choice has to follow from the outcome.
struct HeadlineCase {
  const char* name;
  int16_t outcome;
  bool demoEnd;
};

// Test output names a case by its name.
void PrintTo(const HeadlineCase& c, std::ostream* os) {
  *os << c.name;
}

class TitleHeadline : public ::testing::TestWithParam<HeadlineCase> {};

TEST_P(TitleHeadline, DemoEndShowsDemoAndNextYouOtherwiseTheLogo) {
  SceneWorld w;
  GameState& s = w.s();
  s.Outcome = GetParam().outcome;
  ShowTitle(w.c);
  const std::string demo = CallText("ddBltFast", {0, 260, 40, 300, 60, s.SurfCOM_S, 0, 120, 0});
  const std::string nextYou =
      CallText("ddBltFast", {0, 120, 115, 580, 110, s.SurfCOM_L, 0, 330, 0});
  const std::string logo = CallText("ddBltFast", {0, 120, 50, 600, 180, s.SurfSHEIS, 0, 0, 0});
  EXPECT_EQ(w.Called(demo), GetParam().demoEnd);
  EXPECT_EQ(w.Called(nextYou), GetParam().demoEnd);
  // The logo is expected exactly when the demo pair is not, so drawing both headlines, or neither,
  // fails.
  EXPECT_EQ(w.Called(logo), !GetParam().demoEnd);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, TitleHeadline,
                         ::testing::Values(HeadlineCase{"demo_end", OutcomeDemoEnd, true},
                                           HeadlineCase{"aborted", OutcomeAborted, false},
                                           HeadlineCase{"overheat", OutcomeOverheat, false},
                                           HeadlineCase{"running", OutcomeRunning, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Title, KeyboardModeCarriesBothHintStripsOverTheTitle) {
  SceneWorld w;
  GameState& s = w.s();
  s.KeyboardMode = kTrue;
  ShowTitle(w.c);
  const int logo = w.IndexOf(CallText("ddBltFast", {0, 120, 50, 600, 180, s.SurfSHEIS, 0, 0, 0}));
  // The numbers are the target surface, x, y, width and height, then the source surface with its x
  // and y. The two strips lie side by side in SurfKEYBOARD: this one takes columns 0 to 597, and
  // the next starts at 598.
  const int stripA =
      w.IndexOf(CallText("ddBitBlt", {0, 100, 452, 598, 20, s.SurfKEYBOARD, 0, 0, 0}));
  const int stripB =
      w.IndexOf(CallText("ddBitBlt", {0, 248, 550, 122, 20, s.SurfKEYBOARD, 598, 0, 0}));
  const int flip = w.IndexOf("ddFlip");
  // IndexOf gives -1 for a call that was not logged. Once the logo is known to be present, each
  // later index being greater proves both the order and that the call was made.
  ASSERT_GE(logo, 0);
  EXPECT_GT(stripA, logo);
  EXPECT_GT(stripB, stripA);
  EXPECT_GT(flip, stripB);
  // The log shows that the strips were drawn; the pixels show that nothing covered them before the
  // flip.
  EXPECT_EQ(w.FramePixels(248, 550, 122, 20), w.Pixels(s.SurfKEYBOARD, 598, 0, 122, 20));
  EXPECT_EQ(w.FramePixels(100, 452, 598, 20), w.Pixels(s.SurfKEYBOARD, 0, 0, 598, 20));
}

TEST(Title, MouseModeShowsTheBackgroundsModeBar) {
  SceneWorld w;
  GameState& s = w.s();
  ShowTitle(w.c);
  // The hint strips are copied with ddBitBlt, so an empty list means that neither was drawn. The
  // mode bar then has to come from the same place in the background picture.
  EXPECT_TRUE(w.fake.CallsStartingWith("ddBitBlt").empty());
  EXPECT_EQ(w.FramePixels(225, 543, 350, 30), w.Pixels(s.SurfSETT, 225, 543, 350, 30));
  EXPECT_EQ(w.FramePixels(254, 235, 290, 210), w.Pixels(s.SurfT_RNK, 0, 0, 290, 210));
}

TEST(Title, FlagsAreResetOnlyAfterTheFlipAndThePump) {
  SceneWorld w;
  GameState& s = w.s();
  // These fields start away from their reset values, so a reset that ShowTitle leaves out shows up
  // below.
  s.Scene = 2;
  s.DemoMode = 1;
  s.Outcome = OutcomeDemoEnd;
  s.OverheatCount = 2;
  s.AbortRequest = kTrue;
  s.TrackPos = 120;
  s.Busy = kTrue;
  s.NewRank = 3;
  s.SpeedLevel = 4;
  // The surface is filled with 7 because SceneWorld leaves its work surfaces black; the later
  // check for black then depends on ShowTitle clearing it.
  w.fake.ddClear(s.WorkSplitTime, 7);
  int16_t sceneAtPump = 0;
  // The hook reads the scene from inside ShowTitle. Starting from 0 means that a pump that never
  // comes fails the check for 2.
  w.fake.onPump = [&] { sceneAtPump = s.Scene; };
  ShowTitle(w.c);
  EXPECT_EQ(sceneAtPump, 2);
  EXPECT_EQ(s.Scene, 0);
  EXPECT_EQ(s.DemoMode, 0);
  EXPECT_EQ(s.Outcome, 0);
  EXPECT_EQ(s.OverheatCount, 0);
  EXPECT_EQ(s.AbortRequest, kFalse);
  EXPECT_EQ(s.TrackPos, -1);
  // Not the title's business:
  EXPECT_EQ(s.Busy, kTrue);
  EXPECT_EQ(s.NewRank, 3);
  EXPECT_EQ(s.SpeedLevel, 4);
  const auto split = w.Pixels(s.WorkSplitTime, 0, 0, 225, 25);
  EXPECT_EQ(split, std::vector<uint8_t>(split.size(), static_cast<uint8_t>(s.ColorBlack)));
  EXPECT_EQ(w.fake.flips, 1);
}

}  // namespace
}  // namespace qd::testing
