// Golden frames: whole screens rendered with the real pictures into the 8-bit back buffer and
// compared byte for byte, palette included, with committed 8-bit BMP files. Run with
// QD_UPDATE_GOLDEN=1 to rewrite them after an intended change of the art or the layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ride/frame.h"
#include "scenes/scenes.h"
#include "tests/scenes/scene_world.h"
#include "tests/support/world_support.h"

namespace qd::testing {
namespace {

// Renders whole screens through a SceneWorld and holds what was flipped, with the palette in
// force, against a picture on disk. A test sets the state its screen needs, draws, and hands the
// last flipped frame to ExpectGolden. That helper encodes the frame as a BMP first and compares
// encoded bytes, so a changed palette entry fails even when the pixel indexes agree. In update
// mode it writes the file and returns before comparing, so such a run proves nothing about the
// picture.
void ExpectGolden(const std::string& name, const std::vector<uint8_t>& frame,
                  const PaletteEntry* palette) {
  const std::string path = std::string(QD_GOLDEN_DIR) + "/" + name + ".bmp";
  const std::vector<uint8_t> actual = EncodeBmp(frame, palette);
  const char* update = std::getenv("QD_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(actual.data()),
               static_cast<std::streamsize>(actual.size()));
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A fatal failure here returns from this helper but not from the calling test, so a test with
  // two pictures still checks its second one.
  ASSERT_TRUE(in) << path << " is missing; run with QD_UPDATE_GOLDEN=1 to make it";
  const std::vector<uint8_t> expected{std::istreambuf_iterator<char>(in), {}};
  if (expected != actual) {
    const std::string got = ::testing::TempDir() + name + ".actual.bmp";
    std::ofstream(got, std::ios::binary)
        .write(reinterpret_cast<const char*>(actual.data()),
               static_cast<std::streamsize>(actual.size()));
    size_t differing = 0;
    // The count stops at the shorter file's end. If one file is just a cut-off copy of the other,
    // the test fails with a count of 0.
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
      differing += expected[i] != actual[i];
    }
    ADD_FAILURE() << name << ": " << differing << " bytes differ from " << path
                  << "; this run's frame is in " << got;
  }
}

TEST(GoldenFrame, TitleScreen) {
  SceneWorld w;
  GameState& s = w.s();
  // Total is in hundredths of a second and the other fields are its digits: 4523 is 0:45.23, and
  // 6107 below is 1:01.07.
  s.BestTimes[1] = TimeRecord{4523, 0, 4, 5, 2, 3};
  s.BestTimes[2] = TimeRecord{6107, 1, 0, 1, 0, 7};
  DrawRankBoard(w.c);
  ShowTitle(w.c);
  ExpectGolden("title", w.fake.LastFrame(), w.fake.CurrentPalette());
}

TEST(GoldenFrame, RideFrameOnTheReturnRun) {
  SceneWorld w;
  GameState& s = w.s();
  s.BestTimes[0] = TimeRecord{5432, 0, 5, 4, 3, 2};
  ComposeSplitTime(w.c);
  s.TrackPos = 60;
  s.SpeedLevel = 5;
  s.OverheatCount = 1;
  s.StepInterval = 100;
  BeginRideStep(w.c);
  DrawSplitTime(w.c);
  DrawRideFrame(w.c);
  ExpectGolden("ride_frame", w.fake.LastFrame(), w.fake.CurrentPalette());
}

TEST(GoldenFrame, FailureFrozenFrame) {
  SceneWorld w;
  GameState& s = w.s();
  s.TrackPos = 106;
  s.BallX = s.Track[106].X;
  s.BallY = s.Track[106].Y;
  s.BallSize = s.Track[106].Size;
  s.SpeedLevel = 7;
  s.OverheatCount = 2;
  s.Outcome = OutcomeOut;
  s.Scene = 2;
  s.BestTimes[1] = TimeRecord{4523, 0, 4, 5, 2, 3};
  DrawRankBoard(w.c);
  std::vector<uint8_t> frozen;
  // RunFailure goes on to the title screen, so its frozen frame is no longer the last one when it
  // returns. The hook copies the frame at the first pump, and the empty test keeps later pumps
  // from replacing it.
  w.fake.onPump = [&] {
    if (frozen.empty()) frozen = w.fake.LastFrame();
  };
  RunFailure(w.c);
  ExpectGolden("failure_frozen", frozen, w.fake.CurrentPalette());
  ExpectGolden("failure_title", w.fake.LastFrame(), w.fake.CurrentPalette());
}

TEST(GoldenFrame, GoalScreenRankedInKeyboardMode) {
  SceneWorld w;
  GameState& s = w.s();
  s.KeyboardMode = kTrue;
  s.BestTimes[1] = TimeRecord{4000, 0, 4, 0, 0, 0};
  // 47.89 s falls behind the 40.00 s in slot 1 and ahead of the 180.00 s that SceneWorld puts in
  // the other slots, hence rank 2 below.
  s.RideSeconds = 47.89f;
  s.Scene = 2;
  ShowGoal(w.c);
  ASSERT_EQ(s.NewRank, 2);
  ExpectGolden("goal", w.fake.LastFrame(), w.fake.CurrentPalette());
}

}  // namespace
}  // namespace qd::testing
