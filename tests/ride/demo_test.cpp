// The demo at every speed class: the scripted ride's course, its pacing and its closing
// screens, and how it ends when aborted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/ride/ride_recorder.h"

namespace qd::testing {
namespace {

constexpr int kApproachMs = 20 * 160;
constexpr int kPauseMs = 999;

class DemoAtClass : public ::testing::TestWithParam<int> {
 protected:
  DemoAtClass() : g(GetParam()) {}

  void RunDemoFromTitle(std::vector<ScriptLine> script = {}) {
    rec = std::make_unique<RideRecorder>(g, std::move(script), true);
    waitedBefore = g.fake.waitedMs;
    Form_MouseDown(g.c, kButtonLeft, 0, 400, 500);  // DEMO
  }

  const StepFrame* At(Leg run, int16_t pos) const {
    for (const StepFrame& f : rec->frames) {
      if (f.run == run && f.pos == pos) return &f;
    }
    return nullptr;
  }

  TitleGame g;
  std::unique_ptr<RideRecorder> rec;
  double waitedBefore = 0;
};

TEST_P(DemoAtClass, RidesTheSameCourseAndEndsOnTheDemoTitle) {
  RunDemoFromTitle();
  const auto& frames = rec->frames;
  ASSERT_FALSE(frames.empty());

  // Outward: every position from 2 to 267 drawn, the ball rests at 268 without a frame.
  std::vector<StepFrame> out, back;
  for (const StepFrame& f : frames) (f.run == Leg::Out ? out : back).push_back(f);
  ASSERT_EQ(out.size(), 266u);
  EXPECT_EQ(out.front().pos, 2);
  EXPECT_EQ(out.back().pos, 267);
  ASSERT_EQ(back.size(), 268u);
  EXPECT_EQ(back.front().pos, 267);
  EXPECT_EQ(back.back().pos, 0);

  // Level 7 first at position 20.
  const auto firstSeven =
      std::find_if(out.begin(), out.end(), [](const StepFrame& f) { return f.level == 7; });
  ASSERT_NE(firstSeven, out.end());
  EXPECT_EQ(firstSeven->pos, 20);
  for (int16_t bend : {106, 154, 188}) {
    SCOPED_TRACE(bend);
    ASSERT_NE(At(Leg::Out, bend), nullptr);
    EXPECT_EQ(At(Leg::Out, bend)->level, 6);
  }
  // The return starts at rest and the script's speed-up at 266 gets it going.
  EXPECT_EQ(back.front().level, 0);
  EXPECT_EQ(At(Leg::Return, 266)->level, 1);
  EXPECT_EQ(At(Leg::Return, 58)->level, 6);
  for (const StepFrame& f : back) {
    if (f.pos <= 34) {
      EXPECT_EQ(f.level, 7) << "at " << f.pos;
    }
  }
  EXPECT_EQ(At(Leg::Return, 35)->level, 6);
  // Never above 7, so never an overheat.
  for (const StepFrame& f : frames) {
    EXPECT_LE(f.level, 7);
    EXPECT_EQ(f.overheats, 0);
  }

  EXPECT_EQ(rec->closingOutcome, OutcomeDemoEnd);
  EXPECT_EQ(g.Count(DemoEndHeadline(g.s)), 1);
  EXPECT_EQ(g.Count(Call("dsPlay", {g.s.SndBravo})), 1);
  EXPECT_EQ(g.Count(TitleLogo(g.s)), 0);
  EXPECT_EQ(g.s.Scene, 0);
  EXPECT_EQ(g.s.DemoMode, 0);
  EXPECT_EQ(g.s.Busy, kFalse);
}

// The course as text, one drawn step a line: run, position, level. Compared with the golden
// file; QD_UPDATE_GOLDEN=1 rewrites the file from this run after an intended change.
TEST_P(DemoAtClass, FollowsTheGoldenCourse) {
  RunDemoFromTitle();
  std::string course;
  for (const StepFrame& f : rec->frames) {
    course += std::string(f.run == Leg::Out ? "out " : "return ") + std::to_string(f.pos) + " " +
              std::to_string(f.level) + "\n";
  }
  const std::filesystem::path golden =
      std::filesystem::path(QD_TEST_SOURCE_DIR) / "golden" / "demo_course.txt";
  const char* update = std::getenv("QD_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary) << course;
  }
  EXPECT_EQ(course, ReadWhole(golden));
}

TEST_P(DemoAtClass, WaitsExactlyItsStepPeriods) {
  RunDemoFromTitle();
  const GameState& s = g.s;
  double stepped = 0;
  for (const StepFrame& f : rec->frames) {
    // The speed model keeps every step at MinInterval + (7 - level) steps.
    EXPECT_EQ(f.interval, s.MinInterval + (7 - f.level) * s.IntervalStep)
        << "at " << f.pos << " level " << f.level;
    stepped += f.interval;
  }
  EXPECT_EQ(g.fake.waitedMs - waitedBefore, kApproachMs + kPauseMs + stepped);
  EXPECT_EQ(g.Count(Call("SetTimeKeeper", {kPauseMs})), 1);
}

TEST_P(DemoAtClass, DrawsTheBannerEveryStepAndTheSplitOnTheWayBack) {
  RunDemoFromTitle();
  const auto steps = static_cast<int>(rec->frames.size());
  // 20 approach steps and the ready screen carry the banner too.
  EXPECT_EQ(g.Count(DemoBanner(g.s)), 20 + 1 + steps);
  EXPECT_EQ(g.Count(SplitLine(g.s)), 268);
  // The split time is the outward run, never ranked.
  double outwardMs = 0;
  for (const StepFrame& f : rec->frames) outwardMs += f.run == Leg::Out ? f.interval : 0;
  EXPECT_NEAR(g.s.BestTimes[0].Total, outwardMs / 10.0, 1.0);
  for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(g.s.BestTimes[slot].Total, 18000);
}

TEST_P(DemoAtClass, PlayerSpeedInputsChangeNothing) {
  std::vector<ScriptLine> noise;
  for (int16_t pos : {10, 60, 150, 230}) {
    noise.push_back({Leg::Out, pos, When::BeforeStep, LeftClick(), 3});
    noise.push_back({Leg::Out, pos, When::AfterFrame, RightClick(), 2});
    noise.push_back({Leg::Out, pos, When::BeforeStep, KeyPress(kKeyLeft), 2});
    noise.push_back({Leg::Return, pos, When::BeforeStep, KeyPress(kKeyRight), 2});
    noise.push_back({Leg::Return, pos, When::AfterFrame, KeyPress(kKeySpace), 1});
  }
  RunDemoFromTitle(noise);
  EXPECT_EQ(rec->Unused(), 0u);
  EXPECT_EQ(rec->closingOutcome, OutcomeDemoEnd);
  EXPECT_EQ(rec->frames.size(), 266u + 268u);
  EXPECT_EQ(g.Count(DemoEndHeadline(g.s)), 1);
}

// Alt+K inside the demo switches the mode and the demo rides on to its own end, the demo title
// "Next You!", showing the keyboard frame of its banner from then on.
TEST(DemoNested, AltKMidwayLetsTheDemoRideToItsEnd) {
  TitleGame g(1);
  bool switched = false;
  int banners = 0;
  g.fake.onPump = [&] {
    if (!switched && g.s.TrackPos == 30 && g.s.Busy && g.s.BestTimes[0].Total == 0 &&
        g.s.SpeedLevel == 7) {
      switched = true;
      g.fake.PushKey(kKeyK, kAltMask);
      banners = g.Count(DemoBanner(g.s));  // the mouse frame, while still in mouse mode
    }
  };
  Form_MouseDown(g.c, kButtonLeft, 0, 400, 500);  // DEMO
  ASSERT_TRUE(switched);
  EXPECT_EQ(g.s.KeyboardMode, kTrue);
  EXPECT_EQ(g.Count(DemoEndHeadline(g.s)), 1);
  EXPECT_EQ(g.Count(FailureHeadline(g.s, OutcomeDemoEnd)), 0);
  EXPECT_EQ(g.Count(TitleLogo(g.s)), 0);
  EXPECT_GT(g.Count(DemoBanner(g.s)), 200) << "the keyboard frame on the rest of the demo";
  EXPECT_GT(banners, 0);
  EXPECT_EQ(g.s.Scene, 0);
  EXPECT_EQ(g.s.Busy, kFalse);
}

INSTANTIATE_TEST_SUITE_P(SpeedClasses, DemoAtClass, ::testing::Range(1, 8),
                         [](const auto& info) { return "Class" + std::to_string(info.param); });

// Aborts: by the Esc key or the ESC box, in the approach, the pause or either run.
struct DemoAbort {
  const char* name;
  std::function<void(TitleGame&)> arm;  // sets up the abort
  int rideFrames;                       // frames of the ride before it ended
};

std::ostream& operator<<(std::ostream& out, const DemoAbort& d) {
  return out << d.name;
}

void AtWait(TitleGame& g, std::function<bool(const GameState&)> when, std::function<void()> act) {
  g.fake.onWait = [&g, when, act] {
    if (when(g.s)) {
      act();
      g.fake.onWait = nullptr;
    }
  };
}

const DemoAbort kDemoAborts[] = {
    {"EscKeyInTheApproach",
     [](TitleGame& g) {
       AtWait(
           g, [](const GameState& s) { return s.TrackPos == 5; },
           [&g] { g.fake.PushKey(kKeyEsc); });
     },
     0},
    {"EscBoxInTheApproach",
     [](TitleGame& g) {
       AtWait(
           g, [](const GameState& s) { return s.TrackPos == 12; },
           [&g] { g.fake.PushMouse(kButtonLeft, 730, 33); });
     },
     0},
    // Pumped only after the pause: the ride shows its first frame, then ends.
    {"EscKeyInThePause",
     [](TitleGame& g) {
       AtWait(
           g, [](const GameState& s) { return s.TrackPos == kApproachPoints; },
           [&g] { g.fake.PushKey(kKeyEsc); });
     },
     1},
    {"EscHeldOnTheWayOut",
     [](TitleGame& g) {
       AtWait(
           g, [](const GameState& s) { return s.TrackPos == 150 && s.Busy; },
           [&g] { g.fake.escHeld = true; });
     },
     -1},
    {"EscBoxOnTheWayBack",
     [](TitleGame& g) {
       AtWait(
           g, [](const GameState& s) { return s.TrackPos == 100 && s.BestTimes[0].Total != 0; },
           [&g] { g.fake.PushMouse(kButtonRight, 700, 40); });
     },
     -1},
};

class DemoAborted : public ::testing::TestWithParam<DemoAbort> {};

TEST_P(DemoAborted, EndsOnThePlainTitle) {
  TitleGame g(3);
  GetParam().arm(g);
  Form_MouseDown(g.c, kButtonLeft, 0, 400, 500);  // DEMO
  const GameState& s = g.s;
  EXPECT_EQ(g.Count(TitleLogo(s)), 1);
  EXPECT_EQ(g.Count(DemoEndHeadline(s)), 0);
  EXPECT_EQ(g.Count(Call("dsPlay", {s.SndBravo})), 0);  // the aborted demo gets the cue rule
  EXPECT_EQ(s.Scene, 0);
  EXPECT_EQ(s.DemoMode, 0);
  EXPECT_EQ(s.Busy, kFalse);
  EXPECT_EQ(s.AbortRequest, kFalse);
  const int rideFrames = g.Count(DemoBanner(s)) - 21;  // less the approach and ready screen
  const bool rode = g.Count(Call("dsPlayLooping", {s.SndRideLoop})) == 1;
  if (GetParam().rideFrames == 0) {
    EXPECT_FALSE(rode);
    EXPECT_LT(g.Count(DemoBanner(s)), 21);  // the approach did not reach its ready screen
  } else if (GetParam().rideFrames > 0) {
    EXPECT_TRUE(rode);
    EXPECT_EQ(rideFrames, GetParam().rideFrames);
  } else {
    EXPECT_TRUE(rode);
    EXPECT_GT(rideFrames, 1);
    EXPECT_LT(rideFrames, 266 + 268);
  }
}

INSTANTIATE_TEST_SUITE_P(Aborts, DemoAborted, ::testing::ValuesIn(kDemoAborts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd::testing
