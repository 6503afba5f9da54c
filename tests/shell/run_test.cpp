// Tests of a whole run: start-up checks, set-up to the title screen, and shutdown.
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "scenes/scenes.h"
#include "shell/program_end.h"
#include "shell/warnings.h"
#include "tests/shell/shell_world.h"

namespace qd::testing {
namespace {

std::vector<uint8_t> Region(const std::vector<uint8_t>& frame, int x, int y, int w, int h) {
  std::vector<uint8_t> out;
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) out.push_back(frame[row * 800 + col]);
  return out;
}

struct RunCase {
  const char* name;
  bool keyboardMode;  // the mode the game is in when it quits
  bool soundDevice;
};

// Test output names a case by its name.
void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

class WholeRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(WholeRun, StartsToTheTitleAndShutsDownInOrder) {
  const RunCase& k = GetParam();
  ShellWorld w;
  GameState& s = w.s();
  w.fake.soundDeviceAvailable = k.soundDevice;
  bool titleOnView = false;
  w.fake.onIdle = [&] {
    const PixelView logo = w.fake.View(s.SurfSHEIS);
    const std::vector<uint8_t> logoPixels(logo.pixels, logo.pixels + 600 * 180);
    titleOnView = s.Scene == 0 && s.Busy == kFalse && s.TrackPos == -1 &&
                  Region(w.fake.LastFrame(), 120, 50, 600, 180) == logoPixels;
    if (k.keyboardMode) s.KeyboardMode = kTrue;
    w.fake.PushClose();
  };
  ASSERT_EQ(w.Run(), 0);
  EXPECT_TRUE(titleOnView);

  // The six sounds, in resource order, with ids 1..6.
  std::vector<std::string> sounds;
  for (int i = 0; i < 6; ++i) {
    sounds.push_back(CallText(
        "dsCreateResDSB",
        {k.soundDevice ? 1 : 0, static_cast<long long>(WaveResource(101 + i).size), i + 1}));
  }
  EXPECT_EQ(w.fake.CallsStartingWith("dsCreateResDSB"), sounds);

  // The opening picture, then the seventeen pictures of the picture form in list order.
  struct Picture {
    int32_t GameState::*surface;
    int width, height;
  };
  const Picture pictures[] = {
      {&GameState::SurfOPENING, 590, 390}, {&GameState::SurfQUIL, 200, 200},
      {&GameState::SurfBACK, 800, 600},    {&GameState::SurfDERV, 800, 600},
      {&GameState::SurfSUB, 90, 20},       {&GameState::SurfSETT, 800, 600},
      {&GameState::SurfSPEED, 720, 80},    {&GameState::SurfCOMENT, 150, 255},
      {&GameState::SurfSHEIS, 600, 180},   {&GameState::SurfOVERH, 110, 90},
      {&GameState::SurfCOM_S, 300, 180},   {&GameState::SurfCOM_L, 580, 440},
      {&GameState::SurfREVRS, 200, 200},   {&GameState::SurfS_TIME, 240, 100},
      {&GameState::SurfL_TIME, 720, 152},  {&GameState::SurfKEYBOARD, 720, 40},
      {&GameState::SurfT_RNK, 290, 210},   {&GameState::SurfDemoPlay, 430, 64}};
  std::vector<std::string> made;
  for (const Picture& p : pictures) {
    made.push_back(CallText("ddCreateSurfaceFromBitmap", {s.*p.surface, p.width, p.height}));
  }
  EXPECT_EQ(w.fake.CallsStartingWith("ddCreateSurfaceFromBitmap"), made);
  const std::vector<std::string> work = {CallText("ddCreateSurface", {s.WorkHeadline, 580, 185}),
                                         CallText("ddCreateSurface", {s.WorkSplitTime, 225, 25}),
                                         CallText("ddCreateSurface", {s.WorkBigTime, 435, 76}),
                                         CallText("ddCreateSurface", {s.WorkRankRow, 225, 25})};
  EXPECT_EQ(w.fake.CallsStartingWith("ddCreateSurface "), work);

  // Shutdown: the six frees in order, the device once, a black frame, the display.
  const std::vector<std::string> frees = {
      CallText("dsFree", {s.SndRideLoop}), CallText("dsFree", {s.SndApproach}),
      CallText("dsFree", {s.SndFailure}),  CallText("dsFree", {s.SndBravo}),
      CallText("dsFree", {s.SndCue}),      CallText("dsFree", {s.SndOpening})};
  EXPECT_EQ(w.fake.CallsStartingWith("dsFree"), frees);
  const int lastFree = w.IndexOf(frees.back());
  const auto terminates = w.fake.CallsStartingWith("dsTerminate");
  if (k.soundDevice) {
    EXPECT_EQ(terminates, std::vector<std::string>{"dsTerminate 1"});
    EXPECT_GT(w.IndexOf("dsTerminate 1"), lastFree);
  } else {
    EXPECT_TRUE(terminates.empty());
  }
  const int black = w.IndexOf(CallText("ddClear", {0, s.ColorBlack}), lastFree);
  ASSERT_GT(black, lastFree);
  EXPECT_EQ(w.fake.calls[black + 1], "ddFlip");
  EXPECT_GT(w.IndexOf("ddQuit"), black);
  EXPECT_EQ(w.fake.LastFrame(),
            std::vector<uint8_t>(800 * 600, static_cast<uint8_t>(s.ColorBlack)));

  // The cursor: raised once at set-up, lowered once at the end in mouse mode only.
  const std::vector<std::string> cursor =
      k.keyboardMode ? std::vector<std::string>{"ShowCursor 1"}
                     : std::vector<std::string>{"ShowCursor 1", "ShowCursor 0"};
  EXPECT_EQ(w.fake.CallsStartingWith("ShowCursor"), cursor);
  EXPECT_EQ(w.fake.calls.back(), "PumpEvents");
  EXPECT_EQ(w.fake.CallsStartingWith("SetCursorPos"),
            std::vector<std::string>{"SetCursorPos 960 540"});
  EXPECT_EQ(s.Track[100].Size, 0);  // the tables are released

  const std::vector<std::string> warnings =
      k.soundDevice
          ? std::vector<std::string>{}
          : std::vector<std::string>{std::string(kSoundCaption) + "|" + kWarnNoSoundDevice};
  EXPECT_EQ(w.fake.warnings, warnings);
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeRun,
                         ::testing::Values(RunCase{"mouse", false, true},
                                           RunCase{"keyboard", true, true},
                                           RunCase{"mouse_no_sound_device", false, false},
                                           RunCase{"keyboard_no_sound_device", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
  const char* name;
  ScreenSize desktop;
  bool anotherInstance;
  bool displayStarts;
  int missingWave;  // 0: every resource is there
  int code;
  const char* warning;  // nullptr: none
  bool display;         // ddInit was called
  bool shutdown;        // the shutdown of the main form ran
};

// Test output names a case by its name.
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class StartUpEnd : public ::testing::TestWithParam<EndCase> {};

int MissingWave = 0;
WaveBytes WaveWithOneMissing(int id) {
  return id == MissingWave ? WaveBytes{} : WaveResource(id);
}

TEST_P(StartUpEnd, EndsWithItsWarningAndExitCode) {
  const EndCase& k = GetParam();
  ShellWorld w;
  w.fake.desktop = k.desktop;
  w.fake.anotherInstance = k.anotherInstance;
  w.fake.initSucceeds = k.displayStarts;
  MissingWave = k.missingWave;
  if (k.missingWave) w.form.waveResource = WaveWithOneMissing;
  w.CloseWhenIdle();
  EXPECT_EQ(w.Run(), k.code);
  const std::vector<std::string> warnings =
      k.warning ? std::vector<std::string>{std::string(kGameCaption) + "|" + k.warning}
                : std::vector<std::string>{};
  EXPECT_EQ(w.fake.warnings, warnings);
  EXPECT_EQ(w.fake.CallsStartingWith("ddInit").size(), k.display ? 1u : 0u);
  EXPECT_EQ(w.fake.CallsStartingWith("dsFree").size(), k.shutdown ? 6u : 0u);
  EXPECT_EQ(w.fake.CallsStartingWith("ddQuit").size(), k.shutdown ? 1u : 0u);
  if (k.anotherInstance) {
    EXPECT_TRUE(w.fake.calls.empty());  // not even a window
  }
  if (k.missingWave) {
    // No picture of the picture form was made, no title drawn.
    EXPECT_EQ(w.fake.CallsStartingWith("ddCreateSurfaceFromBitmap").size(), 1u);
    EXPECT_EQ(w.fake.CallsStartingWith("dsCreateResDSB").size(),
              static_cast<size_t>(k.missingWave - 101));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpEnd,
    ::testing::Values(
        EndCase{"second_instance", {1920, 1080}, true, true, 0, 0, nullptr, false, false},
        EndCase{"narrow_desktop", {799, 600}, false, true, 0, 1, kWarnSmallScreen, false, false},
        EndCase{"short_desktop", {800, 599}, false, true, 0, 1, kWarnSmallScreen, false, false},
        EndCase{"smallest_desktop_runs", {800, 600}, false, true, 0, 0, nullptr, true, true},
        EndCase{"display_fails", {1024, 768}, false, false, 0, 1, kWarnDisplayInit, true, false},
        EndCase{
            "first_sound_missing", {1024, 768}, false, true, 101, 0, kWarnSoundTrouble, true, true},
        EndCase{"bravo_missing", {1024, 768}, false, true, 104, 0, kWarnSoundTrouble, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Start, OddDesktopPutsTheCursorAtTheLowerCentre) {
  ShellWorld w;
  w.fake.desktop = {1025, 769};
  w.CloseWhenIdle();
  ASSERT_EQ(w.Run(), 0);
  EXPECT_EQ(w.s().ScreenW, 1025);
  EXPECT_EQ(w.s().ScreenH, 769);
  EXPECT_EQ(w.s().ScreenCX, 512);
  EXPECT_EQ(w.s().ScreenCY, 384);
  EXPECT_EQ(w.fake.cursorX, 512);
  EXPECT_EQ(w.fake.cursorY, 384);
}

TEST(Shutdown, InputQueuedBehindTheCloseIsNotDelivered) {
  ShellWorld w;
  w.fake.onIdle = [&] {
    w.fake.PushKey(kKeySpace);  // delivered: the game is still running
    w.fake.PushClose();
    w.fake.PushKey(kKeyEsc);
    w.fake.PushMouse(kButtonLeft, 200, 500);
  };
  ASSERT_EQ(w.Run(), 0);
  EXPECT_EQ(w.sink.received, std::vector<int>{kKeySpace});
}

// The window closed (or SIGTERM) while the goal screen comes up: the program ends in the
// goal scene's pump, and the ranked time is in the file all the same.
TEST(Shutdown, ACloseAtTheGoalScreenKeepsTheRankedTime) {
  ShellWorld w;
  ASSERT_EQ(w.Run(), ShellWorld::kIdle);  // set up, waiting on the title screen
  GameState& s = w.s();
  const std::string before = w.ReadFile(s.ScorePath);
  ASSERT_EQ(before.substr(before.find('\n') + 1, 17), "18000,0,0,0,0,0\r\n");
  s.Scene = 2;
  s.RideSeconds = 45.23f;
  w.fake.PushClose();  // handled in the first pump of the goal scene
  int exitCode = -1;
  try {
    ShowGoal(w.c);
  } catch (const ProgramEnd& end) {
    exitCode = end.code;
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_GE(w.IndexOf("ddQuit"), 0);  // the shutdown ran
  const std::string after = w.ReadFile(s.ScorePath);
  EXPECT_EQ(after.substr(0, before.find('\n') + 1), before.substr(0, before.find('\n') + 1));
  EXPECT_EQ(after.substr(before.find('\n') + 1, 16), "4523,0,4,5,2,3\r\n");
}

// A ranked time that could not be saved is tried again when the game ends: saved when the
// file has become writable meanwhile, else the game's warning says the times could not be
// saved, the old file stays as it was, and the game ends as a quit does.
TEST(Shutdown, UnsavedTimesAreTriedAgainAndElseReported) {
  struct Case {
    const char* name;
    bool writableAgain;
  };
  for (const Case& k : {Case{"StillReadOnly", false}, Case{"WritableAgain", true}}) {
    SCOPED_TRACE(k.name);
    ShellWorld w;
    ASSERT_EQ(w.Run(), ShellWorld::kIdle);
    GameState& s = w.s();
    const std::string before = w.ReadFile(s.ScorePath);
    SetWriteProtected(s.ScorePath, true);
    s.Scene = 2;
    s.RideSeconds = 45.23f;
    ShowGoal(w.c);
    EXPECT_TRUE(w.c.bestTimesUnsaved);
    if (k.writableAgain) SetWriteProtected(s.ScorePath, false);
    w.fake.PushClose();
    int code = -1;
    try {
      w.fake.PumpEvents();
    } catch (const ProgramEnd& e) {
      code = e.code;
    }
    SetWriteProtected(s.ScorePath, false);  // so the folder can be removed
    EXPECT_EQ(code, 0);
    const std::string after = w.ReadFile(s.ScorePath);
    const bool saved = after.find("\r\n4523,0,4,5,2,3\r\n") != std::string::npos;
    EXPECT_EQ(saved, k.writableAgain);
    if (!saved) {
      EXPECT_EQ(after, before);
    }
    const std::vector<std::string> warned =
        k.writableAgain
            ? std::vector<std::string>{}
            : std::vector<std::string>{std::string(kGameCaption) + "|" + kWarnScoreSave};
    EXPECT_EQ(w.fake.warnings, warned);
    EXPECT_GE(w.IndexOf("ddQuit"), 0);  // the shutdown ran
  }
}

TEST(Start, InputDuringTheSetUpReachesTheHandlers) {
  ShellWorld w;
  std::vector<int16_t> scenes;
  w.fake.onPump = [&, pushed = false]() mutable {
    if (!pushed) w.fake.PushKey(kKeyK, kAltMask);
    pushed = true;
    scenes.push_back(w.s().Scene);
  };
  w.CloseWhenIdle();
  ASSERT_EQ(w.Run(), 0);
  EXPECT_EQ(w.sink.received, std::vector<int>{kKeyK});
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.front(), -1);  // the handlers see the start-up scene
}

}  // namespace
}  // namespace qd::testing
