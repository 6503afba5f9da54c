// Player rides replayed from scripted inputs on the fake: every exit of the ride, its closing
// scene, the split time and the ranked time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "besttimes/best_times.h"
#include "ride/ride.h"
#include "tests/ride/ride_recorder.h"
#include "tests/ride/ride_scripts.h"

namespace qd::testing {
namespace {

struct RideCase {
  const char* name;
  std::vector<Change> changes;
  std::vector<ScriptLine> extra;  // aborts and other inputs besides the speed changes
  int16_t outcome;                // what the closing scene finds
  int16_t endPos;                 // where the ride left its loops
  Leg lastRun;                    // the last frame drawn
  int16_t lastPos;
  int cues;  // cue plays during the ride: the start and each outward overheat
};

std::ostream& operator<<(std::ostream& out, const RideCase& c) {
  return out << c.name;
}

const RideCase kRideCases[] = {
    {"StopOnTheClimbWithoutInput", {}, {}, OutcomeStop, 46, Leg::Out, 45, 1},
    {"TwoSlowDownsInOnePumpStop",
     {{Leg::Out, 10, -1}, {Leg::Out, 10, -1}},
     {},
     OutcomeStop,
     10,
     Leg::Out,
     9,
     1},
    {"OutAtBend106AtLevel7",
     RoundTripWith({{Leg::Out, 102, 1}}),
     {},
     OutcomeOut,
     106,
     Leg::Out,
     105,
     1},
    {"OutAtBend154ArrivingAtLevel6",
     RoundTripWith({{Leg::Out, 150, 1}}),
     {},
     OutcomeOut,
     154,
     Leg::Out,
     153,
     1},
    {"OutAtBend188ArrivingAtLevel6",
     RoundTripWith({{Leg::Out, 184, 1}}),
     {},
     OutcomeOut,
     188,
     Leg::Out,
     187,
     1},
    {"OutAtReturnBend58ArrivingAtLevel6",
     RoundTripWith({{Leg::Return, 60, 1}}),
     {},
     OutcomeOut,
     58,
     Leg::Return,
     59,
     1},
    {"OutPastTheTopOfTheLift",
     RoundTripWith({{Leg::Out, 258, 1}, {Leg::Out, 266, 1}, {Leg::Out, 270, 1}},
                   {{Leg::Out, 262, 0}}),
     {},
     OutcomeOut,
     275,
     Leg::Out,
     274,
     1},
    {"ThirdOverheatOutward",
     {{Leg::Out, 3, 6}, {Leg::Out, 4, 1}, {Leg::Out, 5, 4}, {Leg::Out, 6, 4}},
     {},
     OutcomeOverheat,
     6,
     Leg::Out,
     5,
     4},
    {"ThirdOverheatOnTheReturnCountsTheOutwardOnes",
     RoundTripWith({{Leg::Out, 3, 7}, {Leg::Out, 4, 4}, {Leg::Return, 30, 1}},
                   {{Leg::Out, 5, 0}, {Leg::Out, 8, 0}, {Leg::Out, 11, 0}}),
     {},
     OutcomeOverheat,
     30,
     Leg::Return,
     31,
     3},
    {"RestAt264StopsOnTheFirstReturnStep",
     RoundTripWith({{Leg::Out, 263, -1}}),
     {},
     OutcomeStop,
     263,
     Leg::Out,
     263,
     1},
    {"RestAt264AndASpeedUpAtOnceGoesOn",
     RoundTripWith({{Leg::Out, 263, -1}, {Leg::Return, 263, 1}}, {{Leg::Return, 266, 0}}),
     {},
     OutcomeRunning,
     -1,
     Leg::Return,
     0,
     1},
    // Resting with the level below 0 loosens the speed model: level 8 then comes without an
    // overheat, and the gauge is held at 7.
    {"CapHoldsTheGaugeAt7AfterRestingBelowZero",
     RoundTripWith({{Leg::Out, 264, -3}, {Leg::Return, 263, 1}, {Leg::Return, 262, 6}},
                   {{Leg::Return, 266, 0}}),
     {},
     OutcomeRunning,
     -1,
     Leg::Return,
     0,
     1},
    {"Goal", kRoundTrip, {}, OutcomeRunning, -1, Leg::Return, 0, 1},
    {"AbortByEscHeld",
     kRoundTrip,
     {{Leg::Out, 100, When::AfterFrame, HoldEsc()}},
     OutcomeAborted,
     100,
     Leg::Out,
     100,
     1},
    {"AbortByTheEscBox",
     kRoundTrip,
     {{Leg::Return, 150, When::BeforeStep, EscBoxClick()}},
     OutcomeAborted,
     150,
     Leg::Return,
     150,
     1},
    {"AbortByEscDuringTheLastOutwardFrame",
     kRoundTrip,
     {{Leg::Out, 267, When::AfterFrame, KeyPress(kKeyEsc)}},
     OutcomeAborted,
     267,
     Leg::Out,
     267,
     1},
};

const RideCase& Named(const std::string& name) {
  for (const RideCase& rc : kRideCases) {
    if (name == rc.name) return rc;
  }
  throw std::invalid_argument(name);
}

class RideReplay : public ::testing::TestWithParam<std::tuple<RideCase, bool>> {
 protected:
  // Plays the case with the mouse, or with the keyboard after Alt+K.
  void Play(const RideCase& rc, bool keys) {
    if (keys) {
      Form_KeyDown(g.c, kKeyK, kAltMask);
      Form_KeyDown(g.c, kKeySpace, 0);
    } else {
      Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);  // PLAY
    }
    ASSERT_EQ(g.s.Scene, 1);
    ASSERT_EQ(g.s.Busy, kFalse);
    g.s.BestTimes[0] = TimeRecord{4321, 0, 4, 3, 2, 1};  // a split time left from before
    std::vector<ScriptLine> script = rc.extra;
    for (ScriptLine& line : script) {
      // Clicks do nothing in keyboard mode: the ESC box becomes the Esc key.
      if (keys && line.input.kind == PlayerInput::Click) line.input = KeyPress(kKeyEsc);
    }
    const std::vector<ScriptLine> speeds = SpeedScript(rc.changes, keys);
    script.insert(script.end(), speeds.begin(), speeds.end());
    rec = std::make_unique<RideRecorder>(g, script);
    startCalls = g.fake.calls.size();
    rideStartClock = g.fake.Clock();  // the clock moves only in waits: the ride starts now
    if (keys) {
      Form_KeyDown(g.c, kKeySpace, 0);
    } else {
      Form_MouseDown(g.c, kButtonLeft, 0, 400, 300);
    }
  }

  // Where the closing scene begins: each one stops the loop sound first.
  size_t ClosingIndex() const {
    const auto& calls = g.fake.calls;
    return std::find(calls.begin() + static_cast<long>(startCalls), calls.end(),
                     Call("dsStop", {g.s.SndRideLoop})) -
           calls.begin();
  }

  int CallsBetween(const std::string& call, size_t from, size_t to) const {
    return static_cast<int>(std::count(g.fake.calls.begin() + static_cast<long>(from),
                                       g.fake.calls.begin() + static_cast<long>(to), call));
  }

  TitleGame g{1};
  std::unique_ptr<RideRecorder> rec;
  size_t startCalls = 0;
  double rideStartClock = 0;
};

TEST_P(RideReplay, EndsAtItsExitWithItsClosingScene) {
  const RideCase& rc = std::get<0>(GetParam());
  Play(rc, std::get<1>(GetParam()));
  if (rc.outcome == OutcomeRunning) {
    ASSERT_EQ(rec->Unused(), 0u) << "a scripted input never found its step";
  }
  ASSERT_TRUE(rec->closed);
  EXPECT_EQ(rec->closingOutcome, rc.outcome);
  EXPECT_EQ(rec->closingPos, rc.endPos);
  ASSERT_FALSE(rec->frames.empty());
  EXPECT_EQ(rec->frames.back().run, rc.lastRun);
  EXPECT_EQ(rec->frames.back().pos, rc.lastPos);

  const GameState& s = g.s;
  const std::string cue = Call("dsPlay", {s.SndCue});
  const size_t closing = ClosingIndex();
  EXPECT_EQ(CallsBetween(cue, startCalls, closing), rc.cues);
  const size_t end = g.fake.calls.size();
  EXPECT_EQ(CallsBetween(Call("dsPlayLooping", {s.SndRideLoop}), startCalls, end), 1);
  if (rc.outcome == OutcomeRunning) {
    EXPECT_EQ(CallsBetween(GoalHeadline(s), startCalls, end), 1);
  } else if (rc.outcome == OutcomeAborted) {
    EXPECT_EQ(CallsBetween(TitleLogo(s), startCalls, end), 1);
  } else {
    EXPECT_EQ(CallsBetween(FailureHeadline(s, rc.outcome), startCalls, end), 1);
  }
  EXPECT_EQ(s.Scene, 0);
  EXPECT_EQ(s.Busy, kFalse);
  EXPECT_EQ(s.TrackPos, -1);
}

TEST_P(RideReplay, DrawsOneFramePerStepFromPosition2) {
  const RideCase& rc = std::get<0>(GetParam());
  Play(rc, std::get<1>(GetParam()));
  const auto& frames = rec->frames;
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front().run, Leg::Out);
  EXPECT_EQ(frames.front().pos, 2);
  for (size_t i = 1; i < frames.size(); ++i) {
    const StepFrame& a = frames[i - 1];
    const StepFrame& b = frames[i];
    SCOPED_TRACE(::testing::Message() << "frame " << i << " at " << b.pos);
    if (a.run == b.run) {
      EXPECT_EQ(b.pos, a.pos + (b.run == Leg::Out ? 1 : -1));
    } else {
      EXPECT_EQ(b.pos, a.pos);  // the ball rests one step at the turn: no frame there
    }
    EXPECT_LE(b.level, 7);  // the gauge never shows more than 7
    EXPECT_GE(b.level, 0);
  }
  // The return run shows the split line in every frame, the outward run in none.
  const auto returnFrames = std::count_if(frames.begin(), frames.end(),
                                          [](const StepFrame& f) { return f.run == Leg::Return; });
  EXPECT_EQ(CallsBetween(SplitLine(g.s), startCalls, ClosingIndex()), returnFrames);
}

INSTANTIATE_TEST_SUITE_P(Exits, RideReplay,
                         ::testing::Combine(::testing::ValuesIn(kRideCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Keys" : "_Mouse");
                         });

class RideTimes : public RideReplay {};

// The goal ranks the time that the clock read at return position 2 and saves it.
TEST_F(RideTimes, GoalRanksTheTimeTakenAtReturnPosition2) {
  Play(Named("Goal"), false);
  ASSERT_TRUE(rec->timedPumpSeen);
  const GameState& s = g.s;
  const int expected =
      static_cast<int>(std::nearbyint((rec->clockAtTimedPump - rideStartClock) * 100.0));

  // The clock moved only by the step periods drawn before position 2.
  double steppedMs = 0;
  for (const StepFrame& f : rec->frames) {
    if (f.run == Leg::Return && f.pos <= 2) break;
    steppedMs += f.interval;
  }
  EXPECT_NEAR(expected, steppedMs / 10.0, 1.0);

  EXPECT_EQ(s.NewRank, 1);
  EXPECT_EQ(s.BestTimes[1].Total, expected);
  EXPECT_EQ(s.FinalHundredths, expected);
  TimeRecord digits;
  SplitDigits(digits, expected);
  std::string row = std::to_string(expected) + "," + std::to_string(digits.Minutes) + "," +
                    std::to_string(digits.TenSeconds) + "," + std::to_string(digits.Seconds) + "," +
                    std::to_string(digits.Tenths) + "," + std::to_string(digits.Hundredths);
  std::string file = "1\r\n" + row + "\r\n";
  for (int r = 0; r < 4; ++r) file += "18000,0,0,0,0,0\r\n";
  EXPECT_EQ(ReadWhole(g.ScorePath()), file);
}

// A game left running for ten days times a ride to the hundredth, as a fresh one does: each
// time is the measured duration rounded to the nearest hundredth.
TEST_F(RideTimes, TimesStayExactAfterTenDaysOfRunning) {
  constexpr double kTenDaysMs = 10 * 24 * 3600 * 1000.0;
  g.fake.Advance(kTenDaysMs);
  Play(Named("Goal"), false);
  ASSERT_TRUE(rec->timedPumpSeen);
  ASSERT_GT(rideStartClock, 864000.0);
  const GameState& s = g.s;
  const double splitHundredths = (rec->clockAtTurn - rideStartClock) * 100.0;
  const double goalHundredths = (rec->clockAtTimedPump - rideStartClock) * 100.0;
  EXPECT_GT(goalHundredths, splitHundredths + 100);  // the return run took its time
  EXPECT_NEAR(s.BestTimes[0].Total, splitHundredths, 0.5 + 1e-6);
  EXPECT_NEAR(s.FinalHundredths, goalHundredths, 0.5 + 1e-6);
  EXPECT_NEAR(s.RideSeconds * 100.0, goalHundredths, 1e-3);
}

// The split time is the outward run: every outward frame's period plus the resting step.
TEST_F(RideTimes, SplitTimeIsTheOutwardRun) {
  Play(Named("Goal"), false);
  double outwardMs = 0;
  for (const StepFrame& f : rec->frames) {
    if (f.run == Leg::Out) outwardMs += f.interval;
  }
  const TimeRecord& split = g.s.BestTimes[0];
  EXPECT_NEAR(split.Total, outwardMs / 10.0, 1.0);
  TimeRecord digits;
  SplitDigits(digits, split.Total);
  EXPECT_EQ(split.Minutes, digits.Minutes);
  EXPECT_EQ(split.TenSeconds, digits.TenSeconds);
  EXPECT_EQ(split.Seconds, digits.Seconds);
  EXPECT_EQ(split.Tenths, digits.Tenths);
  EXPECT_EQ(split.Hundredths, digits.Hundredths);
}

TEST_F(RideTimes, AbortBeforeTheTurnTakesNoSplitTime) {
  Play(Named("AbortByEscDuringTheLastOutwardFrame"), false);
  EXPECT_EQ(g.s.BestTimes[0].Total, 4321);
  EXPECT_EQ(g.s.BestTimes[0].Tenths, 2);
  EXPECT_EQ(CallsBetween(SplitLine(g.s), startCalls, g.fake.calls.size()), 0);
}

// An outward run longer than the 16-bit count of hundredths is held at 327.67 s.
TEST_F(RideTimes, SplitTimeBeyond16BitsIsHeldAtTheLargest) {
  Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);  // PLAY
  ASSERT_EQ(g.s.Scene, 1);
  std::vector<ScriptLine> script;
  for (const Change& ch : kRoundTrip) {
    if (ch.run != Leg::Out) continue;
    script.push_back({ch.run, ch.pos, When::BeforeStep, ch.delta > 0 ? LeftClick() : RightClick()});
  }
  script.push_back({Leg::Return, 250, When::BeforeStep, EscBoxClick()});
  rec = std::make_unique<RideRecorder>(g, script);
  bool suspended = false;
  rec->onStep = [&](const StepFrame& f) {
    if (f.run == Leg::Out && f.pos == 30) {
      suspended = true;
      g.fake.Advance(600000);  // the machine sleeps ten minutes in the middle of the run
    }
  };
  Form_MouseDown(g.c, kButtonLeft, 0, 400, 300);
  ASSERT_TRUE(suspended);
  ASSERT_EQ(rec->closingOutcome, OutcomeAborted);
  const TimeRecord& split = g.s.BestTimes[0];
  EXPECT_EQ(split.Total, 32767);
  EXPECT_EQ(split.Minutes, 5);
  EXPECT_EQ(split.TenSeconds, 2);
  EXPECT_EQ(split.Seconds, 7);
  EXPECT_EQ(split.Tenths, 6);
  EXPECT_EQ(split.Hundredths, 7);
}

// Alt+K on the return run, also in the extra pump at position 2 where the time is taken: the
// ride goes on under the keys, draws no title inside, and its goal ranks the time that the same
// ride without the switch takes.
TEST_F(RideTimes, AltKOnTheReturnRunKeepsTheRideAndItsTime) {
  struct Case {
    const char* name;
    int16_t pos;
    When when;
  };
  const Case cases[] = {
      {"BeforeStep150", 150, When::BeforeStep}, {"AfterFrame150", 150, When::AfterFrame},
      {"BeforeStep2", 2, When::BeforeStep},     {"TimedPumpAt2", 2, When::TimedPump},
      {"AfterFrame2", 2, When::AfterFrame},
  };
  Play(Named("Goal"), false);
  ASSERT_EQ(rec->closingOutcome, OutcomeRunning);
  const int32_t without = g.s.FinalHundredths;
  rec.reset();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    g.fake.calls.clear();
    Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);  // PLAY
    ASSERT_EQ(g.s.Scene, 1);
    // Each change as a click and as a key: in either mode exactly one of them counts.
    std::vector<ScriptLine> script = SpeedScript(kRoundTrip);
    const std::vector<ScriptLine> keys = SpeedScript(kRoundTrip, true);
    script.insert(script.end(), keys.begin(), keys.end());
    script.push_back({Leg::Return, k.pos, k.when, KeyPress(kKeyK, kAltMask)});
    rec = std::make_unique<RideRecorder>(g, script);
    Form_MouseDown(g.c, kButtonLeft, 0, 400, 300);

    const GameState& s = g.s;
    ASSERT_EQ(s.KeyboardMode, kTrue) << "Alt+K never reached the ride";
    EXPECT_EQ(rec->Unused(), 0u);
    EXPECT_EQ(rec->closingOutcome, OutcomeRunning);
    EXPECT_EQ(s.FinalHundredths, without);
    EXPECT_EQ(g.Count(TitleLogo(s)), 0);
    EXPECT_EQ(g.Count(GoalHeadline(s)), 1);
    EXPECT_EQ(s.Scene, 0);
    EXPECT_EQ(s.Busy, kFalse);

    // Back to mouse mode for the next case.
    rec.reset();
    Form_KeyDown(g.c, kKeyM, kAltMask);
    ASSERT_EQ(s.KeyboardMode, kFalse);
  }
}

// The speed operations change both fields together and never limit them.
TEST(SpeedOperations, ChangeIntervalAndLevelTogetherWithoutBounds) {
  struct Case {
    const char* name;
    int32_t interval, level, step;
    bool up;
    int32_t wantInterval, wantLevel;
  };
  const Case cases[] = {
      {"UpFromStart", 100, 1, 5, true, 95, 2},           {"UpPastSeven", 70, 7, 5, true, 65, 8},
      {"DownBelowZero", 105, 0, 5, false, 110, -1},      {"DownClass7", 115, 4, 35, false, 150, 3},
      {"UpToNegativeInterval", 10, 7, 35, true, -25, 8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s;
    FakePlatform fake;
    Context c = fake.Bind(s);
    s.StepInterval = k.interval;
    s.SpeedLevel = k.level;
    s.IntervalStep = k.step;
    if (k.up) {
      SpeedUp(c);
    } else {
      SlowDown(c);
    }
    EXPECT_EQ(s.StepInterval, k.wantInterval);
    EXPECT_EQ(s.SpeedLevel, k.wantLevel);
  }
}

}  // namespace
}  // namespace qd::testing
