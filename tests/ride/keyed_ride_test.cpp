// The browser's full player ride played on the fake by the clock, as the browser test presses
// its keys: the schedule reaches the goal however its presses drift.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/input.h"
#include "tests/ride/ride_recorder.h"

namespace qd::testing {
namespace {

// The schedule the browser test plays (tests/e2e/web/ride_keys.txt).
const char* const kSchedulePath = QD_TEST_SOURCE_DIR "/../e2e/web/ride_keys.txt";

struct TimedKey {
  double ms;  // after the key that starts the ride
  int16_t key;
};

// The schedule's presses; a line that is neither a comment nor "<ms> Left|Right" fails the test.
std::vector<TimedKey> ReadSchedule() {
  std::ifstream in(kSchedulePath);
  EXPECT_TRUE(in) << kSchedulePath;
  std::vector<TimedKey> keys;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    double ms = -1;
    std::string name;
    fields >> ms >> name;
    EXPECT_TRUE(ms >= 0 && (name == "Left" || name == "Right")) << "bad line: " << line;
    keys.push_back({ms, name == "Left" ? kKeyLeft : kKeyRight});
  }
  return keys;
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

class KeyedRide : public ::testing::TestWithParam<Drift> {};

// From the keyboard-mode title: Space for the approach, Space on the ready screen for the ride,
// then each press in the first pump at or after its moment.
TEST_P(KeyedRide, ReachesTheGoalAndRanks) {
  const Drift& drift = GetParam();
  std::vector<TimedKey> keys = ReadSchedule();
  ASSERT_FALSE(keys.empty());
  for (size_t i = 0; i < keys.size(); ++i) {
    const double shift = drift.alternate && i % 2 == 1 ? -drift.shiftMs : drift.shiftMs;
    keys[i].ms = keys[i].ms * drift.stretch + shift;
  }
  TitleGame g{1};
  g.fake.logCalls = false;
  Form_KeyDown(g.c, kKeyK, kAltMask);
  Form_KeyDown(g.c, kKeySpace, 0);
  ASSERT_EQ(g.s.Scene, 1);

  RideRecorder rec(g, {});
  const double start = g.fake.NowMs();
  size_t next = 0;
  auto recorderPump = g.fake.onPump;
  g.fake.onPump = [&] {
    while (next < keys.size() && g.fake.NowMs() - start >= keys[next].ms) {
      g.fake.PushKey(keys[next++].key);
    }
    recorderPump();
  };
  Form_KeyDown(g.c, kKeySpace, 0);

  EXPECT_EQ(next, keys.size()) << "presses left when the ride ended";
  ASSERT_TRUE(rec.closed);
  EXPECT_EQ(rec.closingOutcome, OutcomeRunning)
      << "the ride ended at " << rec.closingPos << " with outcome " << rec.closingOutcome;
  EXPECT_EQ(g.s.NewRank, 1);
  EXPECT_EQ(g.s.BestTimes[1].Total, g.s.FinalHundredths);
  EXPECT_EQ(ReadWhole(g.ScorePath()).substr(0, 3), "1\r\n");
}

INSTANTIATE_TEST_SUITE_P(Drifts, KeyedRide, ::testing::ValuesIn(kDrifts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd::testing
