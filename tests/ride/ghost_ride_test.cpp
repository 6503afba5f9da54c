// Rides with a ghost record on the recording fake: the recording, the ghost of the best ride
// on the next ride, the splits against it, keeping the best, the G choice and the demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "besttimes/ghost_file.h"
#include "besttimes/ghost_store.h"
#include "ride/ghost_art.h"
#include "tests/ride/ghost_fixture.h"

namespace qd::testing {
namespace {

// The tests play whole rides through the fixture's Ride, on the fake's clock, and then compare the
// drawn frames and recorded calls with the ghost's recording, its best ride and the saved file. A
// ride without lag usually sets the best, and a second one with a few milliseconds added to each
// step covers the same course later, which puts the ghost ahead. Ride clears the frames of the
// ride before, and a new best replaces the old, so whatever a later comparison needs is copied
// first.
TEST_F(GhostRideTest, ARideRecordsExactlyTheStepsItTookAndSavesThemAsTheGhost) {
  GhostGame g;
  Ride(g, 0, kOverheatingRoundTrip);
  // Makes sure the course really overheated, otherwise the overheat counts compared below could
  // all be zero and prove nothing.
  ASSERT_EQ(frames.back().overheats, 2);
  const GhostRide& recorded = g.ghost->recording;
  // The loop indexes both lists with one counter, so a difference in length has to stop the test
  // here.
  ASSERT_EQ(recorded.steps.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "step " << i);
    EXPECT_EQ(recorded.steps[i].ms, frames[i].ms);
    EXPECT_EQ(recorded.steps[i].run, frames[i].run == Leg::Out ? kGhostOut : kGhostBack);
    EXPECT_EQ(recorded.steps[i].pos, frames[i].pos);
    EXPECT_EQ(recorded.steps[i].level, frames[i].level);
    EXPECT_EQ(recorded.steps[i].overheats, frames[i].overheats);
  }
  EXPECT_TRUE(recorded.replayable);
  EXPECT_EQ(recorded.total, g.s.FinalHundredths);
  EXPECT_EQ(recorded.outward, g.s.BestTimes[0].Total);  // the split time of the ride
  EXPECT_EQ(g.s.NewRank, 1);
  // Saved, and loaded back exactly.
  const std::string text = GhostFileText(g);
  EXPECT_EQ(text, FormatGhostText(recorded));
  std::string error;
  const std::optional<GhostRide> loaded = ParseGhostText(text, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(*loaded, recorded);
  EXPECT_EQ(g.ghost->best, recorded);
  // No ghost to race on the first ride: none drawn, no split lines.
  EXPECT_TRUE(std::none_of(frames.begin(), frames.end(),
                           [](const GhostFrame& f) { return f.ghostAt >= 0; }));
  EXPECT_EQ(CallsSinceRide(g, Call("ddBitBlt", {0, kGhostSplitX, kGhostSplitY, kGhostLineW,
                                                kGhostGlyphH, g.ghost->WorkGhostSplit, 0, 0, 0})),
            0);
}

TEST_F(GhostRideTest, ASlowerRideKeepsTheGhostAFasterOneReplacesIt) {
  GhostGame g;
  // The argument is the delay added to each step in milliseconds, so 3, then 6, then 0 gives a
  // first best, a slower ride and a faster one.
  Ride(g, 3);
  const std::string first = GhostFileText(g);
  // A copy, because the third ride replaces the best that this is compared with.
  const GhostRide firstRide = g.ghost->best;
  ASSERT_FALSE(first.empty());
  Ride(g, 6);
  EXPECT_EQ(g.s.NewRank, 2);
  EXPECT_EQ(GhostFileText(g), first);
  EXPECT_EQ(g.ghost->best, firstRide);
  Ride(g, 0);
  EXPECT_EQ(g.s.NewRank, 1);
  EXPECT_LT(g.ghost->best.total, firstRide.total);
  EXPECT_EQ(GhostFileText(g), FormatGhostText(g.ghost->recording));
}

// The ghost of the best ride on the next, slower ride, frame by frame.
TEST_F(GhostRideTest, TheGhostRidesWhereTheBestRideWasAtTheSameTime) {
  GhostGame g;
  Ride(g);
  // Copied before the second ride, so the expected positions come from the first ride whatever the
  // second one does to the store.
  const GhostRide best = g.ghost->best;
  Ride(g, 4);
  ASSERT_FALSE(frames.empty());
  // Finds the last step that had begun by the given time. With steps at 0, 40 and 80 ms, 79 gives
  // index 1, and 80 or anything later gives index 2, the last. The list must not be empty.
  const auto bestAt = [&](int32_t ms) {
    size_t i = 0;
    while (i + 1 < best.steps.size() && best.steps[i + 1].ms <= ms) ++i;
    return i;
  };
  for (const GhostFrame& f : frames) {
    SCOPED_TRACE(::testing::Message() << "player at " << f.pos << ", " << f.ms << " ms");
    const GhostStep& expected = best.steps[bestAt(f.ms)];
    // Home, the ghost waits at the finish line, return position 2, where times are taken.
    const int16_t shown =
        expected.run == kGhostBack ? std::max<int16_t>(expected.pos, 2) : expected.pos;
    // A return position of 1 or 0 in the record is expected as 2, while outward positions are
    // compared unchanged. The first mismatch ends the test, as the frames after it would tend to
    // repeat it.
    ASSERT_EQ(f.ghostAt, shown);
    EXPECT_TRUE(f.ghostDrawn);
  }
  // The moments that matter were all passed through.
  struct Moment {
    const char* name;
    std::function<bool(const GhostFrame&)> seen;
  };
  // The index of the first return step, which is the moment the best ride turned.
  const size_t firstBack =
      static_cast<size_t>(std::find_if(best.steps.begin(), best.steps.end(),
                                       [](const GhostStep& s) { return s.run == kGhostBack; }) -
                          best.steps.begin());
  const Moment moments[] = {
      {"beside the ball at the start", [](const GhostFrame& f) { return f.ghostAt == f.pos; }},
      {"ahead of the ball",
       [](const GhostFrame& f) { return f.run == Leg::Out && f.ghostAt > f.pos; }},
      {"at its turn", [&](const GhostFrame& f) { return bestAt(f.ms) == firstBack; }},
      {"home while the ball still rides",
       [&](const GhostFrame& f) {
         // The best ride is on its last step and its ghost at the finish line, while the player is
         // still beyond position 10.
         return bestAt(f.ms) == best.steps.size() - 1 && f.ghostAt == 2 && f.pos > 10;
       }},
  };
  // The frame loop would also pass if the two balls never separated; this shows that the ride went
  // through each situation.
  for (const Moment& m : moments) {
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), m.seen)) << m.name;
  }
  // The ghost stays at the finish line once home.
  EXPECT_EQ(frames.back().ghostAt, 2);
}

// Behind the ghost at the turn and at the goal: the red lines, under the split and the time.
TEST_F(GhostRideTest, SplitsAgainstTheGhostAtTheTurnAndAtTheGoal) {
  GhostGame g;
  Ride(g);
  const GhostRide best = g.ghost->best;
  Ride(g, 4);
  // The split line is copied to the screen again on each return frame, so its count must equal the
  // number of those frames.
  const int returnFrames = static_cast<int>(std::count_if(
      frames.begin(), frames.end(), [](const GhostFrame& f) { return f.run == Leg::Return; }));
  // One work surface holds the line at the turn and later the line at the goal, which is why both
  // copies name it as their source.
  const int32_t work = g.ghost->WorkGhostSplit;
  EXPECT_EQ(CallsSinceRide(g, Call("ddBitBlt", {0, kGhostSplitX, kGhostSplitY, kGhostLineW,
                                                kGhostGlyphH, work, 0, 0, 0})),
            returnFrames);
  EXPECT_EQ(CallsSinceRide(g, Call("ddBltFast", {0, kGhostGoalX, kGhostGoalY, kGhostLineW,
                                                 kGhostGlyphH, work, 0, 0, 0})),
            1);
  // Both lines were composed from the "behind" row: its sign and no other.
  const int32_t behindY = kGhostGlyphY + kGhostBehind * kGhostGlyphH;
  // The sign is the first glyph put on the work surface, at 0, 0, taken from the row that lies
  // kGhostBehind glyph heights below the first.
  const std::string behindSign =
      Call("ddBltFast", {work, 0, 0, kGhostGlyphW, kGhostGlyphH, g.ghost->SurfGHOST,
                         kGhostSignCell * kGhostGlyphW, behindY, 1});
  // Two, one for each line: the text is composed once at the turn and once at the goal, not again
  // for each frame that shows it.
  EXPECT_EQ(CallsSinceRide(g, behindSign), 2);
  // Confirms that the ride was behind at both points, so the "behind" row was the right one to
  // expect.
  EXPECT_GT(g.s.BestTimes[0].Total, best.outward);
  EXPECT_GT(g.s.FinalHundredths, best.total);
}

TEST_F(GhostRideTest, GOnTheTitleTurnsTheGhostOffAndOnInEitherMode) {
  GhostGame g;
  const std::string choicePath = (g.Dir() / kGhostChoiceFile).string();
  // The marks lie one below the other in the art: frame 0 is the ghost on, frame 1 the ghost off.
  const auto mark = [&](int frame) {
    return Call("ddBltFast", {0, kGhostMarkX, kGhostMarkTitleY, kGhostMarkW, kGhostMarkH,
                              g.ghost->SurfGHOST, 0, kGhostMarkY + frame * kGhostMarkH, 1});
  };
  const int flips = g.fake.flips;
  Form_KeyDown(g.c, kKeyG, 0);
  EXPECT_FALSE(g.ghost->shown);
  EXPECT_EQ(ReadWhole(choicePath), "ghost off\n");
  EXPECT_EQ(g.Count(mark(1)), 1);
  // The key press shows its new mark with a single flip.
  EXPECT_EQ(g.fake.flips, flips + 1);
  Form_KeyDown(g.c, kKeyK, kAltMask);  // keyboard mode: its title shows the mark as it is
  // Counts add up over the test: one off mark from the G key and one from the keyboard title make
  // 2.
  EXPECT_EQ(g.Count(mark(1)), 2);
  Form_KeyDown(g.c, kKeyG, 0);
  EXPECT_TRUE(g.ghost->shown);
  EXPECT_EQ(ReadWhole(choicePath), "ghost on\n");
  EXPECT_EQ(g.Count(mark(0)), 1);
}

TEST_F(GhostRideTest, WithTheGhostOffTheBestIsStillKeptButNotShown) {
  // The choice file is handed to the game's constructor, so the setting is read at the start and
  // not made by a key.
  GhostGame g(Files{{kGhostChoiceFile, "ghost off\n"}});
  EXPECT_FALSE(g.ghost->shown);  // the choice survived the restart
  Ride(g);
  Ride(g, 4);
  // A negative ghostAt means that no ghost was placed in that frame.
  EXPECT_TRUE(std::none_of(frames.begin(), frames.end(),
                           [](const GhostFrame& f) { return f.ghostAt >= 0; }));
  EXPECT_EQ(CallsSinceRide(g, Call("ddBltFast", {0, kGhostGoalX, kGhostGoalY, kGhostLineW,
                                                 kGhostGlyphH, g.ghost->WorkGhostSplit, 0, 0, 0})),
            0);
  EXPECT_FALSE(GhostFileText(g).empty());
}

TEST_F(GhostRideTest, ABrokenGhostFileStopsNothingAndANewBestReplacesIt) {
  const std::string broken = "QDGHOST version 7 total 1 outward 1 steps 1\n0 out 2\n";
  ::testing::internal::CaptureStderr();
  // The capture has to surround the construction, since the ghost file is read there. The
  // complaint goes to stderr and names the version, and no warning box appears.
  GhostGame g(Files{{kGhostFile, broken}});
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("version 7"), std::string::npos) << said;
  EXPECT_TRUE(g.fake.warnings.empty());
  // The unreadable file stays untouched until a ride has something to put in its place.
  EXPECT_EQ(GhostFileText(g), broken);
  Ride(g);
  EXPECT_EQ(g.s.NewRank, 1);
  EXPECT_EQ(GhostFileText(g), FormatGhostText(g.ghost->recording));
}

TEST_F(GhostRideTest, TheDemoNeitherRecordsNorShowsTheGhost) {
  GhostGame g;
  Ride(g);
  // A copy, as a reference would follow any change the demo made and always compare equal.
  const GhostRide recorded = g.ghost->recording;
  // The ride before the demo may leave calls of its own, so the search begins after them.
  const size_t before = g.fake.calls.size();
  Form_MouseDown(g.c, kButtonLeft, 0, 400, 500);  // DEMO
  EXPECT_EQ(g.s.Outcome, 0);
  EXPECT_EQ(g.ghost->recording, recorded);
  const auto ghostCopies =
      std::count_if(g.fake.calls.begin() + static_cast<long>(before), g.fake.calls.end(),
                    [&](const std::string& call) {
                      // Matched by source surface and source rectangle, since the screen position
                      // and size change with the ball's place on the track.
                      return call.rfind("ddStretchBlt", 0) == 0 &&
                             call.find(" " + std::to_string(g.ghost->SurfGHOST) + " 0 0 200 200") !=
                                 std::string::npos;
                    });
  EXPECT_EQ(ghostCopies, 0);
  // The banner proves that the demo ran, so the absence of ghost copies means something.
  EXPECT_GT(g.Count(DemoBanner(g.s)), 0);
}

}  // namespace
}  // namespace qd::testing
