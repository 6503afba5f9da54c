// Tests of the goal scene and the ranking board it redraws.
#include <gtest/gtest.h>

#include <array>

#include "besttimes/best_times.h"
#include "scenes/scenes.h"
#include "tests/scenes/scene_world.h"

namespace qd::testing {
namespace {

using Rows = std::array<int16_t, 5>;

// Fills slots 1 to 5 and leaves slot 0, the split time, alone. A total such as 8765 splits into 1
// minute, then 2, 7, 6 and 5, shown as 1'27"65.
void SetRows(GameState& s, const Rows& totals) {
  int slot = 1;
  for (int16_t t : totals) {
    // The divisions yield int, and braces refuse to narrow a value that is not constant, hence the
    // casts.
    s.BestTimes[slot] = TimeRecord{t,
                                   static_cast<int16_t>(t / 6000),
                                   static_cast<int16_t>(t % 6000 / 1000),
                                   static_cast<int16_t>(t % 1000 / 100),
                                   static_cast<int16_t>(t % 100 / 10),
                                   static_cast<int16_t>(t % 10)};
    ++slot;
  }
}

// rows are the five ranked totals before the ride, in rising order. A newRank of 0 means the time
// was not ranked.
struct GoalCase {
  const char* name;
  float rideSeconds;
  Rows rows;
  int32_t finalHundredths;
  int16_t newRank;
  TimeRecord shown;  // the record the large time is drawn from
};

// Test output names a case by its name.
void PrintTo(const GoalCase& c, std::ostream* os) {
  *os << c.name;
}

class Goal : public ::testing::TestWithParam<GoalCase> {};

TEST_P(Goal, RanksShowsAndSavesOnlyWhenRanked) {
  const GoalCase& k = GetParam();
  SceneWorld w;
  GameState& s = w.s();
  SetRows(s, k.rows);
  // Copied before the scene runs, since a ranked time may change slot 5.
  const TimeRecord oldFifth = s.BestTimes[5];
  s.Scene = 2;
  s.RideSeconds = k.rideSeconds;
  s.BestTimes[0] = TimeRecord{2100, 0, 2, 1, 0, 0};  // the split time of the ride
  bool fileAtPump = false;
  int flipsAtPump = 0;
  // Runs at each pump, so the values checked below are those of the last one.
  w.fake.onPump = [&] {
    fileAtPump = w.ScoreFileExists();
    flipsAtPump = w.fake.flips;
  };
  ShowGoal(w.c);

  EXPECT_EQ(s.FinalHundredths, k.finalHundredths);
  EXPECT_EQ(s.NewRank, k.newRank);
  // The large time, digit by digit, from the record that holds this ride's time.
  const int16_t digits[5] = {k.shown.Minutes, k.shown.TenSeconds, k.shown.Seconds, k.shown.Tenths,
                             k.shown.Hundredths};
  // Digit cells are 72 wide but only 58 apart within a pair, 113 to 171 and 304 to 362. They
  // overlap by 14 pixels, so they need the transparent copy.
  const int32_t cellX[5] = {0, 113, 171, 304, 362};
  std::vector<std::string> big;
  for (int i = 0; i < 5; ++i) {
    big.push_back(CallText(
        "ddBltFast", {s.WorkBigTime, cellX[i], 0, 72, 76, s.SurfL_TIME, 72 * digits[i], 0, 1}));
  }
  EXPECT_EQ(w.fake.CallsStartingWith(CallText("ddBltFast", {s.WorkBigTime})), big);
  EXPECT_EQ(w.FramePixels(190, 125, 435, 76), w.Pixels(s.WorkBigTime, 0, 0, 435, 76));
  EXPECT_EQ(w.FramePixels(260, 40, 300, 60), w.Pixels(s.SurfCOM_S, 0, 0, 300, 60));

  // Selected by the destination x of 289 on the screen, which is the panel's left edge 254 plus
  // the row's offset 35.
  const auto highlight = w.fake.CallsStartingWith(CallText("ddBltFast", {0, 289}));
  if (k.newRank > 0) {
    // Rank 1 gives y = 34 + 244 = 278, the same as the panel's top 235 plus the first row's offset
    // 43. Both formulas must move together if the panel moves.
    EXPECT_EQ(highlight,
              std::vector<std::string>{CallText(
                  "ddBltFast", {0, 289, 34 * k.newRank + 244, 225, 25, s.WorkRankRow, 0, 0, 0})});
    // The yellow row covers row NewRank of the panel on screen.
    EXPECT_EQ(w.FramePixels(289, 34 * k.newRank + 244, 225, 25),
              w.Pixels(s.WorkRankRow, 0, 0, 225, 25));
    // SurfT_RNK keeps the row in its ordinary colour; the highlight is on the screen alone.
    EXPECT_NE(w.FramePixels(289, 34 * k.newRank + 244, 225, 25),
              w.Pixels(s.SurfT_RNK, 35, 34 * (k.newRank - 1) + 43, 225, 25));
    // Saved after the goal screen is on view and before the pump that may end the program.
    EXPECT_TRUE(fileAtPump);
    EXPECT_EQ(flipsAtPump, 1);
    ASSERT_TRUE(w.ScoreFileExists());
    const std::string text = w.ReadScoreFile();
    // The carriage return is part of the comparison, so the file has to be read without
    // translating line ends.
    EXPECT_EQ(text.substr(0, 3), "3\r\n");
    EXPECT_EQ(s.BestTimes[k.newRank].Total, k.finalHundredths);
    EXPECT_EQ(s.BestTimes[0].Total, 2100);  // slot 0 keeps the split time
  } else {
    EXPECT_TRUE(highlight.empty());
    EXPECT_FALSE(w.ScoreFileExists());
    EXPECT_EQ(s.BestTimes[5].Total, oldFifth.Total);
    // An unranked time leaves the board as it was, so its rows are not copied into the panel
    // again.
    EXPECT_TRUE(w.fake.CallsStartingWith(CallText("ddBltFast", {s.SurfT_RNK})).empty());
  }
  // The split line must be black again, or the next ride would show the old one on its way out.
  const auto split = w.Pixels(s.WorkSplitTime, 0, 0, 225, 25);
  EXPECT_EQ(split, std::vector<uint8_t>(split.size(), static_cast<uint8_t>(s.ColorBlack)));
  EXPECT_EQ(s.Scene, 0);
  EXPECT_EQ(s.TrackPos, -1);
  EXPECT_EQ(s.Outcome, 0);
  // The short prefix catches every sound call, so this fixes the order too: the ride loop stops
  // before the goal sound starts.
  EXPECT_EQ(w.fake.CallsStartingWith("ds"),
            (std::vector<std::string>{CallText("dsStop", {s.SndRideLoop}),
                                      CallText("dsPlay", {s.SndBravo})}));
}

// An equal time ranks behind the older one: 6000 ties with slot 3 and takes 4. 400 s would be
// 40000 hundredths and is held at 32767, which reads 5'27"67. A negative time becomes 0 and ranks
// first.
INSTANTIATE_TEST_SUITE_P(
    Times, Goal,
    ::testing::Values(
        GoalCase{"first_over_defaults",
                 45.23f,
                 {18000, 18000, 18000, 18000, 18000},
                 4523,
                 1,
                 {4523, 0, 4, 5, 2, 3}},
        GoalCase{"fifth", 75.0f, {4000, 5000, 6000, 7000, 8000}, 7500, 5, {7500, 1, 1, 5, 0, 0}},
        GoalCase{"equal_to_third_ranks_fourth",
                 60.0f,
                 {4000, 5000, 6000, 7000, 8000},
                 6000,
                 4,
                 {6000, 1, 0, 0, 0, 0}},
        GoalCase{"unranked", 90.0f, {4000, 5000, 6000, 7000, 8000}, 9000, 0, {9000, 1, 3, 0, 0, 0}},
        GoalCase{"too_long_clamped",
                 400.0f,
                 {4000, 5000, 6000, 7000, 8000},
                 32767,
                 0,
                 {32767, 5, 2, 7, 6, 7}},
        GoalCase{
            "negative_clamped", -5.0f, {4000, 5000, 6000, 7000, 8000}, 0, 1, {0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GoalTime, RoundsHalvesToEvenAndClampsInto16Bits) {
  struct Case {
    float seconds;
    int32_t hundredths;
  };
  // 12.345f is 12.34500027 s and 2.675f is 2.67499995 s: a product rounded to a float first
  // would land on the half and give 1234 and 268; 0.125 and 0.375 are true halves.
  constexpr Case kCases[] = {{0.125f, 12},  {0.375f, 38},     {45.23f, 4523},  {12.345f, 1235},
                             {2.675f, 267}, {327.67f, 32767}, {327.7f, 32767}, {1e9f, 32767},
                             {-0.001f, 0},  {-30000.0f, 0}};
  for (const Case& k : kCases) {
    EXPECT_EQ(HundredthsFromSeconds(k.seconds), k.hundredths) << k.seconds;
  }
}

TEST(Goal, KeyboardModeCarriesTheKeyHintsLast) {
  SceneWorld w;
  GameState& s = w.s();
  s.KeyboardMode = kTrue;
  s.RideSeconds = 50.0f;
  ShowGoal(w.c);
  const int stripA =
      w.IndexOf(CallText("ddBitBlt", {0, 100, 452, 598, 20, s.SurfKEYBOARD, 0, 0, 0}));
  // Must come first: an index of -1 for a missing strip would pass the check against the flip
  // below.
  ASSERT_GE(stripA, 0);
  EXPECT_GT(stripA,
            w.IndexOf(CallText("ddBltFast", {0, 190, 125, 435, 76, s.WorkBigTime, 0, 0, 0})));
  // The hints have to be drawn before the flip, or they would miss the frame on view.
  EXPECT_LT(stripA, w.IndexOf("ddFlip"));
  EXPECT_EQ(w.FramePixels(248, 550, 122, 20), w.Pixels(s.SurfKEYBOARD, 598, 0, 122, 20));
}

TEST(RankBoard, RendersFiveCyanRowsAndLeavesRowFiveInTheWorkRow) {
  SceneWorld w;
  GameState& s = w.s();
  SetRows(s, Rows{4523, 5000, 6000, 7000, 8765});
  s.NewRank = 0;
  DrawRankBoard(w.c);
  std::vector<std::string> panel;
  for (int r = 1; r <= 5; ++r) {
    // Row r goes to y = 34 * (r - 1) + 43, from 43 for the first to 179 for the fifth. Each row is
    // composed in WorkRankRow and then copied.
    panel.push_back(CallText(
        "ddBltFast", {s.SurfT_RNK, 35, 34 * (r - 1) + 43, 225, 25, s.WorkRankRow, 0, 0, 0}));
  }
  EXPECT_EQ(w.fake.CallsStartingWith(CallText("ddBltFast", {s.SurfT_RNK})), panel);
  // The first row: rank 1, then 0'45"23, separators in cyan.
  const std::vector<std::string> firstLine = {
      CallText("ddClear", {s.WorkRankRow, s.ColorBlack}),
      CallText("ddBltFast", {s.WorkRankRow, 0, 0, 24, 25, s.SurfS_TIME, 24, 0, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 60, 0, 24, 25, s.SurfS_TIME, 0, 0, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 107, 0, 24, 25, s.SurfS_TIME, 96, 0, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 127, 0, 24, 25, s.SurfS_TIME, 120, 0, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 181, 0, 24, 25, s.SurfS_TIME, 48, 0, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 201, 0, 24, 25, s.SurfS_TIME, 72, 0, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 0, 0, 225, 25, s.SurfS_TIME, 0, 50, 1}),
      panel[0]};
  // Nine calls make one row: clear, rank digit, five time digits, separators and the copy to the
  // panel. The clear is needed because the same work row is used again for the next rank.
  EXPECT_EQ(std::vector<std::string>(w.fake.calls.begin(), w.fake.calls.begin() + 9), firstLine);
  EXPECT_EQ(w.Pixels(s.WorkRankRow, 0, 0, 225, 25), w.Pixels(s.SurfT_RNK, 35, 179, 225, 25));
  // Source y = 25 is the yellow digit row. Rank 5 must not be drawn from it while NewRank is 0.
  EXPECT_TRUE(w.fake
                  .CallsStartingWith(CallText(
                      "ddBltFast", {s.WorkRankRow, 0, 0, 24, 25, s.SurfS_TIME, 24 * 5, 25}))
                  .empty());
}

TEST(RankBoard, ComposesTheNewRankInYellowWithoutCopyingIt) {
  SceneWorld w;
  GameState& s = w.s();
  SetRows(s, Rows{4000, 4523, 6000, 7000, 8000});
  s.NewRank = 2;
  DrawRankBoard(w.c);
  // Still five copies: the yellow row is left in WorkRankRow, from where ShowGoal puts it on the
  // screen.
  EXPECT_EQ(w.fake.CallsStartingWith(CallText("ddBltFast", {s.SurfT_RNK})).size(), 5u);
  // The yellow pass is the last thing drawn and has eight calls, one fewer than a panel row, as
  // the copy is missing. Its digits come from y = 25 and its separators from y = 75, against 0 and
  // 50 for cyan.
  const std::vector<std::string> tail(w.fake.calls.end() - 8, w.fake.calls.end());
  const std::vector<std::string> yellow = {
      CallText("ddClear", {s.WorkRankRow, s.ColorBlack}),
      CallText("ddBltFast", {s.WorkRankRow, 0, 0, 24, 25, s.SurfS_TIME, 48, 25, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 60, 0, 24, 25, s.SurfS_TIME, 0, 25, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 107, 0, 24, 25, s.SurfS_TIME, 96, 25, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 127, 0, 24, 25, s.SurfS_TIME, 120, 25, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 181, 0, 24, 25, s.SurfS_TIME, 48, 25, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 201, 0, 24, 25, s.SurfS_TIME, 72, 25, 1}),
      CallText("ddBltFast", {s.WorkRankRow, 0, 0, 225, 25, s.SurfS_TIME, 0, 75, 1})};
  EXPECT_EQ(tail, yellow);
  // Row 2 of the panel lies at 43 + 34 = 77 and stays cyan, so it differs from the work row
  // although both show the same time.
  EXPECT_NE(w.Pixels(s.WorkRankRow, 0, 0, 225, 25), w.Pixels(s.SurfT_RNK, 35, 77, 225, 25));
}

}  // namespace
}  // namespace qd::testing
