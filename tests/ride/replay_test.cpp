// Watching the best ride again on the recording fake: the same frames and sounds at the same
// moments as the ride itself, its pace, its end, Esc, saving nothing, and no replay of a ride
// that did not keep its gauge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "besttimes/best_times.h"
#include "besttimes/ghost_file.h"
#include "ride/replay.h"
#include "tests/ride/ghost_fixture.h"

namespace qd::testing {
namespace {

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// What a player saw and heard from the ride's first cue on: each drawn step's picture as it was
// flipped with its moment, and each sound call with its moment and the ball's place.
struct Seen {
  struct Frame {
    double ms;
    uint64_t picture;
    bool operator==(const Frame& o) const { return ms == o.ms && picture == o.picture; }
  };
  std::vector<Frame> frames;
  std::vector<std::string> sounds;  // "ms pos call", up to the goal's (or replay end's) fanfare
  double startMs = -1;
  double endMs = -1;  // the fanfare
  bool ended = false;

  void Sound(const FakePlatform& fake, int16_t pos, const std::string& call) {
    if (ended) return;
    if (startMs < 0 && call != "dsPlay SndCue") return;
    if (startMs < 0) startMs = fake.NowMs();
    // Before the first step the ball's place is whatever the previous screen left.
    const std::string place = frames.empty() ? "start" : std::to_string(pos);
    sounds.push_back(std::to_string(fake.NowMs() - startMs) + " " + place + " " + call);
    if (call == "dsPlay SndBravo") {
      ended = true;
      endMs = fake.NowMs();
    }
  }
  void Frame(const FakePlatform& fake) {
    frames.push_back({fake.NowMs() - startMs, Fnv1a(fake.LastFrame())});
  }
};

class ReplayTest : public GhostRideTest {
 protected:
  // Rides the course from the title, recording what it showed and played.
  Seen RideSeen(GhostGame& g, const std::vector<Change>& course) {
    Seen seen;
    Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);  // PLAY
    g.fake.onSoundCall = [&](const std::string& call) { seen.Sound(g.fake, g.s.TrackPos, call); };
    RideRecorder rec(g, SpeedScript(course));
    rec.onStep = [&](const StepFrame&) { seen.Frame(g.fake); };
    Form_MouseDown(g.c, kButtonLeft, 0, 400, 300);
    g.fake.onSoundCall = nullptr;
    EXPECT_EQ(rec.closingOutcome, OutcomeRunning);
    return seen;
  }
  // R on the title, recording what the replay showed and played. onStep runs at each replayed
  // step's wait with its index.
  Seen ReplaySeen(GhostGame& g, int16_t key = kKeyR,
                  const std::function<void(int)>& onStep = nullptr) {
    Seen seen;
    g.fake.onSoundCall = [&](const std::string& call) { seen.Sound(g.fake, g.s.TrackPos, call); };
    g.fake.onWait = [&] {
      if (g.s.Scene != kReplayScene || g.s.TrackPos < 0) return;  // the end screen's moment
      seen.Frame(g.fake);
      if (onStep) onStep(static_cast<int>(seen.frames.size()) - 1);
    };
    Form_KeyDown(g.c, key, 0);
    g.fake.onSoundCall = nullptr;
    g.fake.onWait = nullptr;
    return seen;
  }
  std::string ReplayHeadline(const GhostGame& g) const {
    return Call("ddBltFast", {0, kReplayHeadX, kReplayHeadTitleY, kReplayHeadW, kReplayHeadH,
                              g.ghost->SurfGHOST, 0, kReplayHeadY, 1});
  }
  std::string ReplayMark(const GhostGame& g) const {
    return Call("ddBltFast", {0, kGhostMarkX, kReplayMarkTitleY, kGhostMarkW, kGhostMarkH,
                              g.ghost->SurfGHOST, 0, kReplayMarkY, 1});
  }
};

TEST_F(ReplayTest, TheReplayShowsAndSoundsEveryStepAsTheRideDidAtItsPace) {
  GhostGame g;
  const Seen ride = RideSeen(g, kOverheatingRoundTrip);
  ASSERT_EQ(g.s.NewRank, 1);
  ASSERT_TRUE(g.ghost->best.replayable);
  ASSERT_EQ(g.ghost->best.steps.back().overheats, 2);  // the marks and the cues are replayed
  const std::string score = ReadWhole(g.ScorePath());
  const std::string ghostFile = ReadWhole(g.Dir() / kGhostFile);
  const GhostRide recording = g.ghost->recording;

  g.fake.calls.clear();
  const Seen replay = ReplaySeen(g);
  ASSERT_EQ(replay.frames.size(), ride.frames.size());
  for (size_t i = 0; i < ride.frames.size(); ++i) {
    ASSERT_EQ(replay.frames[i].ms, ride.frames[i].ms) << "step " << i;
    ASSERT_EQ(replay.frames[i].picture, ride.frames[i].picture) << "step " << i;
  }
  EXPECT_EQ(replay.sounds, ride.sounds);
  EXPECT_GE(std::count_if(ride.sounds.begin(), ride.sounds.end(),
                          [](const std::string& l) { return l.find("dsPlay SndCue") != l.npos; }),
            3);  // the start's cue and one per overheat
  // The pace: the replay reaches the place where the round trip was timed at the ride's time.
  const GhostRide& best = g.ghost->best;
  size_t timed = 0;
  while (!(best.steps[timed].run == kGhostBack && best.steps[timed].pos == 2)) ++timed;
  const double timedMs = replay.frames[timed].ms;
  EXPECT_LE(std::abs(timedMs - best.total * 10.0), best.total * 10.0 / 100) << timedMs;
  EXPECT_EQ(replay.endMs - replay.startMs, ride.endMs - ride.startMs);

  // Its last screen: "REPLAY" and the ride's time, then the title; nothing saved.
  EXPECT_EQ(g.Count(ReplayHeadline(g)), 1);
  TimeRecord t;
  SplitDigits(t, static_cast<int16_t>(best.total));
  EXPECT_EQ(g.Count(Call("ddBltFast",
                         {g.s.WorkBigTime, 0, 0, 72, 76, g.s.SurfL_TIME, 72 * t.Minutes, 0, 1})),
            1);
  EXPECT_EQ(g.Count(TitleLogo(g.s)), 1);
  EXPECT_EQ(g.s.Scene, 0);
  EXPECT_EQ(g.s.Busy, kFalse);
  EXPECT_TRUE(ReadWhole(g.ScorePath()) == score);
  EXPECT_TRUE(ReadWhole(g.Dir() / kGhostFile) == ghostFile);
  EXPECT_TRUE(g.ghost->recording == recording);
}

// A machine that draws some steps late: the replay makes the time up in the next steps instead
// of adding it to the ride's length.
TEST_F(ReplayTest, AReplayThatFallsBehindMakesUpTheTime) {
  GhostGame g;
  const Seen ride = RideSeen(g, kRoundTrip);
  constexpr double kLateMs = 15;
  int late = 0;
  const Seen replay = ReplaySeen(g, kKeyR, [&](int step) {
    if (step % 10 != 0) return;
    g.fake.Advance(g.s.StepInterval + kLateMs);  // this step's drawing overran its period
    ++late;
  });
  ASSERT_GT(late * kLateMs, (ride.endMs - ride.startMs) / 100);  // more than 1 % in all
  const double rideMs = ride.endMs - ride.startMs, replayMs = replay.endMs - replay.startMs;
  EXPECT_GE(replayMs, rideMs);
  EXPECT_LE(replayMs, rideMs + kLateMs);
  // Every step began no earlier than it did in the ride.
  ASSERT_EQ(replay.frames.size(), ride.frames.size());
  for (size_t i = 0; i < ride.frames.size(); ++i) {
    ASSERT_GE(replay.frames[i].ms, ride.frames[i].ms) << "step " << i;
  }
}

// What ends a replay early and what does not, in each mode.
TEST_F(ReplayTest, EscOrTheEscBoxEndsItOtherInputDoesNot) {
  struct Case {
    const char* name;
    bool keyboardMode;
    std::function<void(FakePlatform&)> input;
    bool ends;
  };
  const Case cases[] = {
      {"EscInMouseMode", false, [](FakePlatform& f) { f.PushKey(kKeyEsc); }, true},
      {"EscBoxClick", false, [](FakePlatform& f) { f.PushMouse(kButtonLeft, 730, 33); }, true},
      {"EscHeld", false, [](FakePlatform& f) { f.escHeld = true; }, true},
      {"EscInKeyboardMode", true, [](FakePlatform& f) { f.PushKey(kKeyEsc); }, true},
      {"ClickElsewhere", false, [](FakePlatform& f) { f.PushMouse(kButtonLeft, 400, 300); }, false},
      {"RightClick", false, [](FakePlatform& f) { f.PushMouse(kButtonRight, 400, 300); }, false},
      {"SpeedKeys", true,
       [](FakePlatform& f) {
         f.PushKey(kKeyLeft);
         f.PushKey(kKeyRight);
         f.PushKey(kKeySpace);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GhostGame g;
    RideSeen(g, kRoundTrip);
    const size_t steps = g.ghost->best.steps.size();
    if (c.keyboardMode) Form_KeyDown(g.c, kKeyK, kAltMask);
    g.fake.calls.clear();
    const Seen replay = ReplaySeen(g, kKeyR, [&](int step) {
      if (step == 100) c.input(g.fake);
      if (step == 101) g.fake.escHeld = false;
    });
    // Esc held is seen after the step's wait; a key or click in the next step's pump.
    if (c.ends) {
      EXPECT_GE(replay.frames.size(), 101u);
      EXPECT_LE(replay.frames.size(), 102u);
    } else {
      EXPECT_EQ(replay.frames.size(), steps);
    }
    EXPECT_EQ(g.Count(ReplayHeadline(g)), c.ends ? 0 : 1);
    EXPECT_EQ(g.Count(TitleLogo(g.s)), 1);
    EXPECT_EQ(g.s.Scene, 0);
    EXPECT_EQ(g.s.Busy, kFalse);
  }
}

TEST_F(ReplayTest, RIsOfferedInBothModesOnlyForARideThatKeptItsGauge) {
  GhostGame fresh;
  Form_KeyDown(fresh.c, kKeyK, kAltMask);
  EXPECT_EQ(fresh.Count(ReplayMark(fresh)), 0);
  const int flips = fresh.fake.flips;
  Form_KeyDown(fresh.c, kKeyR, 0);  // no best ride: R does nothing
  EXPECT_EQ(fresh.fake.flips, flips);

  GhostGame g;
  RideSeen(g, kRoundTrip);
  for (const int16_t mode : {kTrue, kFalse}) {
    g.fake.calls.clear();
    Form_KeyDown(g.c, mode ? kKeyK : kKeyM, kAltMask);  // the title drawn in that mode
    EXPECT_EQ(g.Count(ReplayMark(g)), 1) << (mode ? "keyboard" : "mouse");
  }
}

// A best ride from a version-1 file is raced but cannot be replayed.
TEST_F(ReplayTest, AFirstVersionBestIsRacedButNotReplayed) {
  GhostGame first;
  RideSeen(first, kRoundTrip);
  GhostRide old = first.ghost->best;
  old.replayable = false;
  const std::string text = FormatGhostText(old);
  ASSERT_EQ(text.rfind("QDGHOST version 1 ", 0), 0u);

  GhostGame g(Files{{kGhostFile, text}});
  ASSERT_TRUE(g.ghost->haveBest);
  EXPECT_FALSE(g.ghost->best.replayable);
  Form_KeyDown(g.c, kKeyK, kAltMask);
  EXPECT_EQ(g.Count(ReplayMark(g)), 0);
  const int flips = g.fake.flips;
  Form_KeyDown(g.c, kKeyR, 0);
  EXPECT_EQ(g.fake.flips, flips);
  EXPECT_EQ(g.s.Scene, 0);
  Form_KeyDown(g.c, kKeyM, kAltMask);
  Ride(g, 3);
  EXPECT_TRUE(std::all_of(frames.begin(), frames.end(),
                          [](const GhostFrame& f) { return f.ghostAt >= 0 && f.ghostDrawn; }));
}

}  // namespace
}  // namespace qd::testing
