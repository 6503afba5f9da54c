// Racing someone else's ghost on the recording fake: a rival from the command line and from a
// file dropped on the title, the splits against it, the title's rival line, clearing it, and
// that no rival, good or bad, changes the player's own files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "besttimes/best_times.h"
#include "besttimes/ghost_file.h"
#include "tests/ride/ghost_fixture.h"

namespace qd::testing {
namespace {

// Where the rival's step at each moment puts its ball, as the ride shows it.
int16_t RivalAt(const GhostRide& rival, int32_t ms) {
  size_t i = 0;
  while (i + 1 < rival.steps.size() && rival.steps[i + 1].ms <= ms) ++i;
  const GhostStep& at = rival.steps[i];
  return at.run == kGhostBack ? std::max<int16_t>(at.pos, 2) : at.pos;
}

// The rival's word and each cell of its total, as the title draws them.
std::vector<std::string> RivalLineCalls(const GhostGame& g, int32_t total) {
  TimeRecord t;
  SplitDigits(t, static_cast<int16_t>(total));
  const int32_t src = g.ghost->SurfGHOST;
  std::vector<std::string> calls = {
      Call("ddBltFast",
           {0, kRivalLineX, kRivalLineTitleY, kRivalWordW, kGhostMarkH, src, 0, kRivalWordY, 1})};
  const int32_t cells[7] = {t.Minutes,   kGhostPrimeCell,       t.TenSeconds,
                            t.Seconds,   kGhostDoublePrimeCell, t.Tenths,
                            t.Hundredths};
  for (int i = 0; i < 7; ++i) {
    calls.push_back(
        Call("ddBltFast", {0, kRivalLineX + kRivalTimeCellX[i], kRivalLineTitleY, kGhostGlyphW,
                           kGhostGlyphH, src, cells[i] * kGhostGlyphW, kRivalGlyphY, 1}));
  }
  return calls;
}

// The first sign cell composed into the difference line since the ride began: its row.
int FirstDiffRow(const GhostGame& g, size_t from) {
  for (size_t i = from; i < g.fake.calls.size(); ++i) {
    for (int row : {kGhostAhead, kGhostBehind, kGhostLevel}) {
      const std::string sign =
          Call("ddBltFast",
               {g.ghost->WorkGhostSplit, 0, 0, kGhostGlyphW, kGhostGlyphH, g.ghost->SurfGHOST,
                kGhostSignCell * kGhostGlyphW, kGhostGlyphY + row * kGhostGlyphH, 1});
      if (g.fake.calls[i] == sign) return row;
    }
  }
  return -1;
}

class RivalTest : public GhostRideTest {
 protected:
  // A friend's best ride over the course, lagMs slower a step than the course's own pace.
  std::string FriendsGhost(double lagMs) {
    GhostGame friendGame;
    Ride(friendGame, lagMs);
    return ReadWhole(friendGame.Dir() / kGhostFile);
  }
  // The player's own files as they are now.
  static std::pair<std::string, std::string> OwnFiles(const GhostGame& g) {
    return {ReadWhole(g.ScorePath()), ReadWhole(g.Dir() / kGhostFile)};
  }
  // The speed class and the best time: what a slower ride leaves of SCORE.txt.
  static std::string ClassAndBest(const GhostGame& g) {
    const std::string score = ReadWhole(g.ScorePath());
    return score.substr(0, score.find('\n', score.find('\n') + 1));
  }
  // Every drawn step raced the rival: the rival's ring where the rival was at that moment.
  void ExpectRacedTheRival(const GhostRide& rival) {
    ASSERT_FALSE(frames.empty());
    for (const GhostFrame& f : frames) {
      SCOPED_TRACE(::testing::Message() << "player at " << f.pos << ", " << f.ms << " ms");
      ASSERT_EQ(f.ghostAt, RivalAt(rival, f.ms));
      EXPECT_TRUE(f.ghostDrawn);
    }
  }
};

TEST_F(RivalTest, ARivalFromTheCommandLineIsRacedAndSplitAgainstWhileTheBestStaysOwn) {
  const std::string friendText = FriendsGhost(0);
  std::string error;
  const GhostRide rival = *ParseGhostText(friendText, error);
  GhostGame g(Files{{"friend.txt", friendText}}, "friend.txt");
  ASSERT_TRUE(g.ghost->haveRival);
  EXPECT_TRUE(g.ghost->rival == rival);
  const size_t before = g.fake.calls.size();
  Ride(g, 4);  // slower than the friend
  EXPECT_TRUE(g.ghost->racingRival);
  ExpectRacedTheRival(rival);
  // Behind the rival at the turn and at the goal.
  EXPECT_EQ(FirstDiffRow(g, before), kGhostBehind);
  EXPECT_GT(g.s.BestTimes[0].Total, rival.outward);
  EXPECT_GT(g.s.FinalHundredths, rival.total);
  EXPECT_EQ(CallsSinceRide(g, Call("ddBltFast", {0, kGhostGoalX, kGhostGoalY, kGhostLineW,
                                                 kGhostGlyphH, g.ghost->WorkGhostSplit, 0, 0, 0})),
            1);
  // The player's first ride is the player's own best and own ghost, not the friend's.
  EXPECT_EQ(g.s.NewRank, 1);
  EXPECT_TRUE(ReadWhole(g.Dir() / kGhostFile) == FormatGhostText(g.ghost->recording));
  EXPECT_TRUE(ReadWhole(g.Dir() / kGhostFile) != friendText);
  EXPECT_TRUE(ReadWhole(g.Dir() / "friend.txt") == friendText);
  EXPECT_TRUE(g.ghost->rival == rival);
}

TEST_F(RivalTest, ARivalDroppedOnTheTitleIsShownRacedAndClearedWithoutTouchingOwnFiles) {
  const std::string friendText = FriendsGhost(1);
  std::string error;
  const GhostRide rival = *ParseGhostText(friendText, error);
  GhostGame g(Files{{"friend.txt", friendText}});
  Ride(g, 3);  // the player's own best, slower than the friend
  const GhostRide ownBest = g.ghost->best;
  const auto own = OwnFiles(g);
  ASSERT_FALSE(own.second.empty());

  g.fake.calls.clear();
  int flips = g.fake.flips;
  g.fake.PushDrop((g.Dir() / "friend.txt").string());
  g.fake.PumpEvents();
  ASSERT_TRUE(g.ghost->haveRival);
  for (const std::string& call : RivalLineCalls(g, rival.total))
    EXPECT_EQ(g.Count(call), 1) << call;
  const std::string clearMark =
      Call("ddBltFast", {0, kRivalLineX, kClearMarkTitleY, kGhostMarkW, kGhostMarkH,
                         g.ghost->SurfGHOST, 0, kClearMarkY, 1});
  EXPECT_EQ(g.Count(clearMark), 1);
  EXPECT_EQ(g.fake.flips, flips + 1);

  // The title drawn again (in keyboard mode and back) keeps the rival line.
  Form_KeyDown(g.c, kKeyK, kAltMask);
  Form_KeyDown(g.c, kKeyM, kAltMask);
  EXPECT_EQ(g.Count(RivalLineCalls(g, rival.total)[0]), 3);

  EXPECT_TRUE(OwnFiles(g) == own);  // shown, not stored

  // Slower than both: ranked second, the best time and the player's own ghost stay.
  const std::string classAndBest = ClassAndBest(g);
  Ride(g, 6);
  ExpectRacedTheRival(rival);
  EXPECT_EQ(g.s.NewRank, 2);
  EXPECT_EQ(ClassAndBest(g), classAndBest);
  EXPECT_TRUE(ReadWhole(g.Dir() / kGhostFile) == own.second);
  EXPECT_TRUE(g.ghost->best == ownBest);
  const auto afterRide = OwnFiles(g);

  // X clears the rival: the title loses its line, the next ride races the player's own best.
  g.fake.calls.clear();
  flips = g.fake.flips;
  Form_KeyDown(g.c, kKeyX, 0);
  EXPECT_FALSE(g.ghost->haveRival);
  EXPECT_EQ(g.Count(RivalLineCalls(g, rival.total)[0]), 0);
  EXPECT_EQ(g.fake.flips, flips + 1);
  EXPECT_TRUE(OwnFiles(g) == afterRide);
  Ride(g, 7);
  EXPECT_FALSE(g.ghost->racingRival);
  EXPECT_TRUE(
      std::all_of(frames.begin(), frames.end(), [](const GhostFrame& f) { return f.ghostDrawn; }));
  EXPECT_TRUE(ReadWhole(g.Dir() / kGhostFile) == own.second);

  // A faster ride of the player's own still becomes the player's ghost.
  g.fake.PushDrop((g.Dir() / "friend.txt").string());
  g.fake.PumpEvents();
  Ride(g, 0);
  EXPECT_EQ(g.s.NewRank, 1);
  EXPECT_TRUE(ReadWhole(g.Dir() / kGhostFile) == FormatGhostText(g.ghost->recording));
  EXPECT_TRUE(g.ghost->best == g.ghost->recording);
  EXPECT_TRUE(g.ghost->rival == rival);
}

// Anywhere but on the idle title a dropped file is left alone.
TEST_F(RivalTest, AFileDroppedDuringARideIsIgnored) {
  const std::string friendText = FriendsGhost(0);
  GhostGame g(Files{{"friend.txt", friendText}});
  Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);  // PLAY: the ready screen
  g.fake.PushDrop((g.Dir() / "friend.txt").string());
  g.fake.PumpEvents();
  EXPECT_FALSE(g.ghost->haveRival);
  Form_KeyDown(g.c, kKeyEsc, 0);  // back to the title
  ASSERT_EQ(g.s.Scene, 0);
  // The same during the ride itself, in the pump of one of its steps.
  bool dropped = false;
  Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);
  rec = std::make_unique<RideRecorder>(g, SpeedScript(kRoundTrip));
  rec->onStep = [&](const StepFrame& f) {
    if (!dropped && f.pos == 100) {
      g.fake.PushDrop((g.Dir() / "friend.txt").string());
      dropped = true;
    }
  };
  Form_MouseDown(g.c, kButtonLeft, 0, 400, 300);
  EXPECT_TRUE(dropped);
  EXPECT_TRUE(rec->closed);
  EXPECT_FALSE(g.ghost->haveRival);
  rec.reset();  // it holds on to g's platform, which goes first
}

struct BadRival {
  const char* name;
  std::string text;  // the rival file's text; "-" for no file at all
  const char* reason;
};

std::ostream& operator<<(std::ostream& out, const BadRival& b) {
  return out << b.name;
}

const std::string kRivalHeader = "QDGHOST version 2 total 4523 outward 2100 steps 2\n";

const BadRival kBadRivals[] = {
    {"Missing", "-", "cannot be read"},
    {"Empty", "", "empty"},
    {"NotAGhostFile", "4\r\n4523,0,4,5,2,3\r\n", "not a ghost file"},
    {"FutureVersion", "QDGHOST version 3 total 4523 outward 2100 steps 1\n0 out 2 1 0\n",
     "version 3"},
    {"BadHeader", "QDGHOST version 2 total 100 outward 2100 steps 1\n0 out 2 1 0\n", "header"},
    {"CutShort", kRivalHeader + "0 out 2 1 0\n", "cut short"},
    {"BadStep", kRivalHeader + "0 out 2 1 0\n120 out 277 1 0\n", "bad step"},
    {"LevelAboveTheGauge", kRivalHeader + "0 out 2 1 0\n120 out 3 9 0\n", "bad step"},
    {"TimeGoesBack", kRivalHeader + "120 out 2 1 0\n100 out 3 1 0\n", "out of order"},
    {"OverheatMarksGoDown", kRivalHeader + "0 out 2 4 2\n120 out 3 4 1\n", "go down"},
    {"TextAfterTheLastStep", kRivalHeader + "0 out 2 1 0\n120 out 3 1 0\nmore\n", "after the last"},
    {"LargerThan64KiB", kRivalHeader + std::string(65 * 1024, '\n'), "64 KiB"},
};

class RivalBad : public RivalTest, public ::testing::WithParamInterface<BadRival> {};

// A bad rival, dropped or named on the command line: one line on standard error, no warning,
// no rival, and the player's files and best exactly as they were.
TEST_P(RivalBad, SaysWhyOnceAndChangesNothing) {
  const BadRival& bad = GetParam();
  for (const bool dropped : {true, false}) {
    SCOPED_TRACE(dropped ? "dropped" : "command line");
    Files files;
    if (std::string(bad.text) != "-") files.push_back({"rival.txt", bad.text});
    ::testing::internal::CaptureStderr();
    GhostGame g(files, dropped ? "" : "rival.txt");
    if (dropped) {
      Ride(g, 2);
      ::testing::internal::GetCapturedStderr();
      ::testing::internal::CaptureStderr();
    }
    const auto own = OwnFiles(g);
    const GhostRide best = g.ghost->best;
    const int flips = g.fake.flips;
    if (dropped) {
      g.fake.PushDrop((g.Dir() / "rival.txt").string());
      g.fake.PumpEvents();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("rival ghost " + (g.Dir() / "rival.txt").string()), std::string::npos)
        << said;
    EXPECT_NE(said.find(bad.reason), std::string::npos) << said;
    EXPECT_TRUE(g.fake.warnings.empty());
    EXPECT_FALSE(g.ghost->haveRival);
    EXPECT_EQ(g.fake.flips, flips);  // the title was not drawn again
    EXPECT_TRUE(OwnFiles(g) == own);
    EXPECT_TRUE(g.ghost->best == best);
    if (std::string(bad.text) != "-") {
      EXPECT_TRUE(ReadWhole(g.Dir() / "rival.txt") == bad.text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RivalBad, ::testing::ValuesIn(kBadRivals),
                         [](const auto& info) { return std::string(info.param.name); });

// A good rival stays when a bad one is dropped after it.
TEST_F(RivalTest, ABadFileDroppedOverARivalKeepsTheRival) {
  const std::string friendText = FriendsGhost(0);
  GhostGame g(Files{{"friend.txt", friendText}, {"bad.txt", "QDGHOST version 2 tot"}},
              "friend.txt");
  const GhostRide rival = g.ghost->rival;
  ::testing::internal::CaptureStderr();
  g.fake.PushDrop((g.Dir() / "bad.txt").string());
  g.fake.PumpEvents();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("bad.txt"), std::string::npos) << said;
  ASSERT_TRUE(g.ghost->haveRival);
  EXPECT_TRUE(g.ghost->rival == rival);
}

}  // namespace
}  // namespace qd::testing
