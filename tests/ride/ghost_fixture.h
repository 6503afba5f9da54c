// The ghost tests' game and course: a game with a ghost record on the recording fake, and the
// demo's course ridden by hand from its title with every drawn step's findings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "besttimes/ghost_store.h"
#include "ride/ghost_art.h"
#include "tests/ride/ride_recorder.h"
#include "tests/ride/ride_scripts.h"

namespace qd::testing {

using Files = std::vector<std::pair<std::string, std::string>>;

class GhostGame : private OwnedFake, public TitleGameOn {
 public:
  explicit GhostGame(const Files& files = {}, const std::string& rivalFile = "")
      : TitleGameOn(1, ownedFake, true, files, rivalFile) {}
};

// What one drawn step of a ride found.
struct GhostFrame {
  Leg run;
  int16_t pos;
  int32_t ms;       // since the ride started, when the frame began
  int16_t ghostAt;  // where the ghost was placed
  bool ghostDrawn;  // the ghost ball's copy is among the frame's calls
  int32_t level;    // the gauge as the frame drew it
  int16_t overheats;
};

// The copy of the ghost ball at pos: the player's own ghost, or the rival's (srcX).
inline std::string GhostBallCall(const GhostGame& g, int16_t pos, int32_t srcX = 0) {
  const TrackPoint& p = g.s.Track[pos];
  return Call("ddStretchBlt", {0, p.X, p.Y, p.Size, p.Size, g.ghost->SurfGHOST, srcX, 0,
                               kGhostBallSize, kGhostBallSize, 1});
}

class GhostRideTest : public ::testing::Test {
 protected:
  // Plays the demo's course by hand from the title. Each step takes lagMs longer than its
  // period, as on a machine that falls behind: a slower ride over the same course.
  void Ride(GhostGame& g, double lagMs = 0, const std::vector<Change>& course = kRoundTrip) {
    frames.clear();
    Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);  // PLAY
    ASSERT_EQ(g.s.Scene, 1);
    rec = std::make_unique<RideRecorder>(g, SpeedScript(course));
    const double start = g.fake.Clock();
    size_t frameCalls = g.fake.calls.size();
    rec->onStep = [&, start](const StepFrame& f) {
      GhostFrame gf{f.run,
                    f.pos,
                    static_cast<int32_t>(std::lround((g.fake.Clock() - start) * 1000)),
                    g.ghost->showAt,
                    false,
                    f.level,
                    f.overheats};
      if (gf.ghostAt >= 0) {
        const std::string call =
            GhostBallCall(g, gf.ghostAt, g.ghost->racingRival ? kRivalBallX : 0);
        gf.ghostDrawn = std::find(g.fake.calls.begin() + static_cast<long>(frameCalls),
                                  g.fake.calls.end(), call) != g.fake.calls.end();
      }
      frameCalls = g.fake.calls.size();
      frames.push_back(gf);
      if (lagMs > 0) g.fake.Advance(f.interval + lagMs);
    };
    rideCalls = g.fake.calls.size();
    Form_MouseDown(g.c, kButtonLeft, 0, 400, 300);  // the ready screen: go
    ASSERT_TRUE(rec->closed);
    ASSERT_EQ(rec->closingOutcome, OutcomeRunning);
    rec.reset();
  }

  int CallsSinceRide(const GhostGame& g, const std::string& call) const {
    return static_cast<int>(
        std::count(g.fake.calls.begin() + static_cast<long>(rideCalls), g.fake.calls.end(), call));
  }
  std::string GhostFileText(const GhostGame& g) const { return ReadWhole(g.Dir() / kGhostFile); }

  std::unique_ptr<RideRecorder> rec;
  std::vector<GhostFrame> frames;
  size_t rideCalls = 0;
};

// The demo's course with two overheats on the way out, still a round trip.
inline const std::vector<Change> kOverheatingRoundTrip = RoundTripWith(
    {{Leg::Out, 3, 7}, {Leg::Out, 4, 4}}, {{Leg::Out, 5, 0}, {Leg::Out, 8, 0}, {Leg::Out, 11, 0}});

}  // namespace qd::testing
