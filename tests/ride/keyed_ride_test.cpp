// The browser's full player rides played on the fake by the clock, as the browser tests press
// their keys or tap their touch controls: each schedule reaches the goal however its presses
// drift, and the touch schedule needs its SLOWER taps to get there.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "input/input.h"
#include "tests/ride/ride_recorder.h"

namespace qd::testing {
namespace {

// A schedule of the browser tests (tests/e2e/web/), and how it is played.
struct Schedule {
  const char* name;
  const char* file;
  const char* fasterWord;  // what its lines call a speed-up
  const char* slowerWord;
  bool taps;      // the on-screen touch controls, else the Left and Right keys
  bool keyboard;  // played in keyboard mode, else in mouse mode
};

std::ostream& operator<<(std::ostream& out, const Schedule& s) {
  return out << s.name;
}

const Schedule kSchedules[] = {
    {"Keys", "ride_keys.txt", "Left", "Right", false, true},
    {"Taps", "ride_taps.txt", "FASTER", "SLOWER", true, false},
    // A touch player who also has a keyboard: the controls are the Left and Right keys then.
    {"TapsInKeyboardMode", "ride_taps.txt", "FASTER", "SLOWER", true, true},
};

struct TimedPress {
  double ms;  // after the press that starts the ride
  int delta;  // +1 faster, -1 slower
};

// The schedule's presses; a line that is neither a comment nor "<ms> <faster|slower word>"
// fails the test.
std::vector<TimedPress> ReadSchedule(const Schedule& schedule) {
  const std::string path = std::string(QD_TEST_SOURCE_DIR) + "/../e2e/web/" + schedule.file;
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<TimedPress> presses;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    double ms = -1;
    std::string name;
    fields >> ms >> name;
    const bool faster = name == schedule.fasterWord;
    EXPECT_TRUE(ms >= 0 && (faster || name == schedule.slowerWord)) << "bad line: " << line;
    presses.push_back({ms, faster ? 1 : -1});
  }
  return presses;
}

// How the browser may deliver the schedule: the page's steps slower or faster than their
// periods (stretch), each press early or late by up to three steps of about 100 ms.
struct Drift {
  const char* name;
  double stretch;
  double shiftMs;  // every press moved by this much
  bool alternate;  // odd presses moved the other way: presses drawn together or apart
};

std::ostream& operator<<(std::ostream& out, const Drift& d) {
  return out << d.name;
}

constexpr double kShiftMs = 300;
const Drift kDrifts[] = {
    {"OnTime", 1.00, 0, false},
    {"Slow", 1.02, 0, false},
    {"Fast", 0.98, 0, false},
    {"SlowAndLate", 1.02, kShiftMs, false},
    {"SlowAndEarly", 1.02, -kShiftMs, false},
    {"FastAndLate", 0.98, kShiftMs, false},
    {"FastAndEarly", 0.98, -kShiftMs, false},
    {"SlowPressesDrawnApart", 1.02, kShiftMs, true},
    {"FastPressesDrawnApart", 0.98, kShiftMs, true},
    {"SlowPressesDrawnTogether", 1.02, -kShiftMs, true},
    {"FastPressesDrawnTogether", 0.98, -kShiftMs, true},
};

struct Ridden {
  size_t pressed = 0;  // presses delivered before the ride ended
  bool closed = false;
  int16_t outcome = -1;
  int16_t pos = -1;
  int16_t newRank = 0;
  int32_t best = 0;
  int32_t time = 0;
  std::string score;
};

// From the title: the approach (Space in keyboard mode, a tap on PLAY in mouse mode), the ride
// started by the keys' Space or the FASTER control on the ready screen, then each press in the
// first pump at or after its moment.
Ridden Ride(const Schedule& schedule, std::vector<TimedPress> presses, const Drift& drift) {
  for (size_t i = 0; i < presses.size(); ++i) {
    const double shift = drift.alternate && i % 2 == 1 ? -drift.shiftMs : drift.shiftMs;
    presses[i].ms = presses[i].ms * drift.stretch + shift;
  }
  TitleGame g{1};
  g.fake.logCalls = false;
  if (schedule.keyboard) {
    Form_KeyDown(g.c, kKeyK, kAltMask);
    Form_KeyDown(g.c, kKeySpace, 0);
  } else {
    Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);  // PLAY
  }
  Ridden r;
  if (g.s.Scene != 1) {
    ADD_FAILURE() << "no ready screen";
    return r;
  }
  RideRecorder rec(g, {});
  const double start = g.fake.NowMs();
  auto recorderPump = g.fake.onPump;
  g.fake.onPump = [&] {
    while (r.pressed < presses.size() && g.fake.NowMs() - start >= presses[r.pressed].ms) {
      const bool faster = presses[r.pressed++].delta > 0;
      if (schedule.taps) {
        g.fake.PushTouch(faster ? TouchControl::Faster : TouchControl::Slower);
      } else {
        g.fake.PushKey(faster ? kKeyLeft : kKeyRight);
      }
    }
    recorderPump();
  };
  if (schedule.taps) {
    Form_TouchDown(g.c, TouchControl::Faster);
  } else {
    Form_KeyDown(g.c, kKeySpace, 0);
  }
  r.closed = rec.closed;
  r.outcome = rec.closingOutcome;
  r.pos = rec.closingPos;
  r.newRank = g.s.NewRank;
  r.best = g.s.BestTimes[1].Total;
  r.time = g.s.FinalHundredths;
  r.score = ReadWhole(g.ScorePath());
  return r;
}

class ScheduledRide : public ::testing::TestWithParam<std::tuple<Schedule, Drift>> {};

TEST_P(ScheduledRide, ReachesTheGoalAndRanks) {
  const auto& [schedule, drift] = GetParam();
  const std::vector<TimedPress> presses = ReadSchedule(schedule);
  ASSERT_FALSE(presses.empty());
  const Ridden r = Ride(schedule, presses, drift);
  EXPECT_EQ(r.pressed, presses.size()) << "presses left when the ride ended";
  ASSERT_TRUE(r.closed);
  EXPECT_EQ(r.outcome, OutcomeRunning)
      << "the ride ended at " << r.pos << " with outcome " << r.outcome;
  EXPECT_EQ(r.newRank, 1);
  EXPECT_EQ(r.best, r.time);
  EXPECT_EQ(r.score.substr(0, 3), "1\r\n");
}

INSTANTIATE_TEST_SUITE_P(Drifts, ScheduledRide,
                         ::testing::Combine(::testing::ValuesIn(kSchedules),
                                            ::testing::ValuesIn(kDrifts)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// The touch schedule's SLOWER taps are what brings it home: without them, with them read as
// FASTER, or with the two controls swapped, the same ride fails, so a browser ride that
// reaches the goal has slowed the ball by touch.
TEST(TapSchedule, FailsWithoutItsSlowerTaps) {
  const Schedule& taps = kSchedules[1];
  const std::vector<TimedPress> presses = ReadSchedule(taps);
  std::vector<TimedPress> withoutSlower, allFaster, swapped;
  for (const TimedPress& p : presses) {
    if (p.delta > 0) withoutSlower.push_back(p);
    allFaster.push_back({p.ms, 1});
    swapped.push_back({p.ms, -p.delta});
  }
  ASSERT_LT(withoutSlower.size(), presses.size()) << "the schedule has no SLOWER taps";
  for (const auto& [name, changed] : {std::make_pair("without SLOWER", withoutSlower),
                                      std::make_pair("SLOWER as FASTER", allFaster),
                                      std::make_pair("FASTER and SLOWER swapped", swapped)}) {
    const Ridden r = Ride(taps, changed, kDrifts[0]);
    ASSERT_TRUE(r.closed) << name;
    EXPECT_NE(r.outcome, OutcomeRunning) << name << ": the ride reached the goal all the same";
  }
}

}  // namespace
}  // namespace qd::testing
