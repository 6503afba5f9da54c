// What a player hears: the sound timelines of whole runs compared with golden files, and the
// ride loop's volume over the demo checked against the track's volume table.
#include <gtest/gtest.h>

#include <memory>

#include "input/input.h"
#include "tests/ride/ride_scripts.h"
#include "tests/ride/sound_timeline.h"
#include "tests/shell/shell_world.h"

namespace qd::testing {
namespace {

constexpr float kPlayX = 200, kDemoX = 400, kButtonsY = 500;

// The demo at speed class 1, from the DEMO click to the demo's end screen.
TEST(SoundTimelineGolden, DemoAtClass1) {
  TitleGame g(1);
  RideRecorder rec(g, {}, true);
  SoundTimeline timeline(g.fake, g.s, [&] { return rec.RunLabel(); });
  Form_MouseDown(g.c, kButtonLeft, 0, kDemoX, kButtonsY);
  ASSERT_EQ(rec.closingOutcome, OutcomeDemoEnd);
  ExpectGoldenTimeline("sound_demo_class1", timeline.Text());
}

struct PlayerRide {
  const char* name;  // also the golden file's name
  std::vector<Change> changes;
  int16_t outcome;  // what the closing scene finds
};

std::ostream& operator<<(std::ostream& out, const PlayerRide& r) {
  return out << r.name;
}

const PlayerRide kPlayerRides[] = {
    {"sound_ride_goal", kRoundTrip, OutcomeRunning},
    // Two overheats on the way out (each with the cue), the third on the way back (silent).
    {"sound_ride_overheat",
     RoundTripWith({{Leg::Out, 3, 7}, {Leg::Out, 4, 4}, {Leg::Return, 30, 1}},
                   {{Leg::Out, 5, 0}, {Leg::Out, 8, 0}, {Leg::Out, 11, 0}}),
     OutcomeOverheat},
    // The track's own speed-up at 154 brings the ball to level 7 on the bend.
    {"sound_ride_thrown_off", RoundTripWith({{Leg::Out, 150, 1}}), OutcomeOut},
};

class SoundTimelineRide : public ::testing::TestWithParam<PlayerRide> {};

// A player ride at speed class 1, from the PLAY click through the approach, the ready click,
// both runs and the closing scene.
TEST_P(SoundTimelineRide, FollowsItsGoldenTimeline) {
  TitleGame g(1);
  std::unique_ptr<RideRecorder> rec;
  SoundTimeline timeline(g.fake, g.s, [&] { return rec ? rec->RunLabel() : ""; });
  Form_MouseDown(g.c, kButtonLeft, 0, kPlayX, kButtonsY);
  ASSERT_EQ(g.s.Scene, 1);
  rec = std::make_unique<RideRecorder>(g, SpeedScript(GetParam().changes));
  Form_MouseDown(g.c, kButtonLeft, 0, 400, 300);
  ASSERT_EQ(rec->closingOutcome, GetParam().outcome);
  ExpectGoldenTimeline(GetParam().name, timeline.Text());
}

INSTANTIATE_TEST_SUITE_P(Rides, SoundTimelineRide, ::testing::ValuesIn(kPlayerRides),
                         [](const auto& info) { return std::string(info.param.name); });

// Two approaches aborted with Esc: the first within the title cue delay after start-up (the
// title stays silent), the second after it (the cue plays).
TEST(SoundTimelineGolden, ApproachAbortedWithEsc) {
  TitleGame g(1);
  SoundTimeline timeline(g.fake, g.s);
  g.fake.onWait = [&] {
    if (g.s.TrackPos == 5) g.fake.PushKey(kKeyEsc);
  };
  Form_MouseDown(g.c, kButtonLeft, 0, kPlayX, kButtonsY);
  ASSERT_EQ(g.s.Scene, 0);
  g.fake.Advance(10000);
  Form_MouseDown(g.c, kButtonLeft, 0, kPlayX, kButtonsY);
  ASSERT_EQ(g.s.Scene, 0);
  g.fake.onWait = nullptr;
  ExpectGoldenTimeline("sound_approach_esc", timeline.Text());
}

struct LoadCase {
  const char* name;  // also the golden file's name
  double loadMs;
};

std::ostream& operator<<(std::ostream& out, const LoadCase& l) {
  return out << l.name;
}

class SoundTimelineStartUp : public ::testing::TestWithParam<LoadCase> {};

// Start-up to the title, then Alt+K at once, Alt+M ten seconds later and Esc: the title cue
// waits for the opening sound, whichever screen comes first after the delay.
TEST_P(SoundTimelineStartUp, FollowsItsGoldenTimeline) {
  ShellWorld w;
  FormEvents events(w.c);
  SoundTimeline timeline(w.fake, w.s());
  w.LoadTakes(GetParam().loadMs);
  w.fake.onIdle = [&, step = 0]() mutable {
    switch (step++) {
      case 0:
        w.fake.PushKey(kKeyK, kAltMask);
        break;
      case 1:
        w.fake.Advance(10000);
        w.fake.PushKey(kKeyM, kAltMask);
        break;
      default:
        w.fake.PushKey(kKeyEsc);
    }
  };
  ASSERT_EQ(w.RunWith(events), 0);
  ExpectGoldenTimeline(GetParam().name, timeline.Text());
}

INSTANTIATE_TEST_SUITE_P(Loads, SoundTimelineStartUp,
                         ::testing::Values(LoadCase{"sound_startup_quick_load", 1000},
                                           LoadCase{"sound_startup_slow_load", 7000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The loop's volume over the whole demo, step by step, against the track table: a volume
// value below 1 sets the volume, any other keeps it. The loop starts at whatever volume it was
// last given, so the run before the first volume point keeps it.
TEST(RideLoopVolume, FollowsTheTracksVolumeEventsOverTheDemo) {
  TitleGame g(1);
  const GameState& s = g.s;
  constexpr int32_t kLastGiven = -777;
  g.fake.dsSetVolume(s.SndRideLoop, kLastGiven);

  RideRecorder rec(g, {}, true);
  std::vector<std::string> setCalls;
  g.fake.onSoundCall = [&](const std::string& call) {
    if (call.rfind("dsSetVolume", 0) == 0) {
      setCalls.push_back(std::string(rec.RunLabel()) + " " + std::to_string(s.TrackPos) + " " +
                         call);
    }
  };
  std::vector<std::string> heard, wanted, wantedCalls;
  int32_t volume = kLastGiven;
  rec.onStep = [&](const StepFrame& f) {
    const TrackPoint& point = s.Track[f.pos];
    const int32_t value = f.run == Leg::Out ? point.DownVolume : point.UpVolume;
    const std::string where =
        std::string(f.run == Leg::Out ? "out " : "back ") + std::to_string(f.pos);
    if (value < 1) {
      volume = value;
      wantedCalls.push_back(where + " dsSetVolume SndRideLoop " + std::to_string(value));
    }
    wanted.push_back(where + " volume " + std::to_string(volume));
    heard.push_back(where + " volume " + std::to_string(g.fake.Sound(s.SndRideLoop).volume));
  };
  Form_MouseDown(g.c, kButtonLeft, 0, kDemoX, kButtonsY);
  g.fake.onSoundCall = nullptr;

  ASSERT_EQ(rec.closingOutcome, OutcomeDemoEnd);
  ASSERT_EQ(wanted.size(), 266u + 268u);
  EXPECT_EQ(wantedCalls.size(), 23u + 22u);  // the 23 volume points both ways, but 9 back
  EXPECT_TRUE(heard == wanted) << "loop volume at each step (- the track's, + heard):\n"
                               << LineDiff(wanted, heard);
  EXPECT_TRUE(setCalls == wantedCalls) << "volume calls (- the track's, + made):\n"
                                       << LineDiff(wantedCalls, setCalls);
}

}  // namespace
}  // namespace qd::testing
