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

namespace qd::testing {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// An 800x600 8-bit BMP of the frame under the palette (rows bottom-up, as BMP keeps them).
std::vector<uint8_t> EncodeBmp(const std::vector<uint8_t>& frame, const PaletteEntry* palette) {
  constexpr uint32_t kW = 800, kH = 600, kHeader = 14 + 40 + 256 * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, kHeader + kW * kH);
  Put32(out, 0);
  Put32(out, kHeader);
  Put32(out, 40);
  Put32(out, kW);
  Put32(out, kH);
  Put16(out, 1);
  Put16(out, 8);
  for (uint32_t v : {0u, kW * kH, 2835u, 2835u, 256u, 0u}) Put32(out, v);
  for (int i = 0; i < 256; ++i) {
    out.insert(out.end(), {palette[i].blue, palette[i].green, palette[i].red, 0});
  }
  for (int row = kH - 1; row >= 0; --row) {
    out.insert(out.end(), frame.begin() + row * kW, frame.begin() + (row + 1) * kW);
  }
  return out;
}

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
  ASSERT_TRUE(in) << path << " is missing; run with QD_UPDATE_GOLDEN=1 to make it";
  const std::vector<uint8_t> expected{std::istreambuf_iterator<char>(in), {}};
  if (expected != actual) {
    const std::string got = ::testing::TempDir() + name + ".actual.bmp";
    std::ofstream(got, std::ios::binary)
        .write(reinterpret_cast<const char*>(actual.data()),
               static_cast<std::streamsize>(actual.size()));
    size_t differing = 0;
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
  s.RideSeconds = 47.89f;
  s.Scene = 2;
  ShowGoal(w.c);
  ASSERT_EQ(s.NewRank, 2);
  ExpectGolden("goal", w.fake.LastFrame(), w.fake.CurrentPalette());
}

}  // namespace
}  // namespace qd::testing
