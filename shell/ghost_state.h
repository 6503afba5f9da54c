// The ghost record: the ride being recorded, the best ride raced against, the on/off choice
// and the ghost's own pictures. Kept beside GameState and reached through the Context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/game_state.h"

namespace qd {

// Which run of the ride a recorded step belongs to.
constexpr int8_t kGhostOut = 0;
constexpr int8_t kGhostBack = 1;

// Every ride step moves the ball one track position: a ride that reaches the goal draws at
// most 273 outward and 275 return steps, so two passes over the track bound any recording.
constexpr int kGhostStepCapacity = 2 * kTrackPoints;

// What the gauge of a drawn step can show: levels 0..7 and up to two overheat marks.
constexpr int kGhostTopLevel = 7;
constexpr int kGhostMostOverheats = 2;

// One drawn step of a ride: when (ms since the ride started), which run, where, and the gauge
// as the frame showed it (level and overheat marks; both 0 in a ride that did not keep them).
struct GhostStep {
  int32_t ms = 0;
  int8_t run = kGhostOut;
  int16_t pos = 0;
  int8_t level = 0;
  int8_t overheats = 0;
};
inline bool operator==(const GhostStep& a, const GhostStep& b) {
  return a.ms == b.ms && a.run == b.run && a.pos == b.pos && a.level == b.level &&
         a.overheats == b.overheats;
}

// A whole recorded ride with its outward and round-trip times in hundredths. A replayable ride
// kept each step's gauge, so it can be shown again as it looked; an older one only says where
// the ball was, which is enough to race it.
struct GhostRide {
  int32_t total = 0;
  int32_t outward = 0;
  std::vector<GhostStep> steps;
  bool replayable = false;
};
inline bool operator==(const GhostRide& a, const GhostRide& b) {
  return a.total == b.total && a.outward == b.outward && a.replayable == b.replayable &&
         a.steps == b.steps;
}

// The ghost's state for the whole run of the program; nothing in it grows during a ride.
struct Ghost {
  Ghost() {
    recording.steps.reserve(kGhostStepCapacity);
    best.steps.reserve(kGhostStepCapacity);
    rival.steps.reserve(kGhostStepCapacity);
  }
  bool shown = true;      // the player's choice (G on the title)
  bool haveBest = false;  // best holds a ride to race
  GhostRide recording;    // the player ride in progress
  bool recordingFull = false;
  GhostRide best;  // the player's own best ride
  // Someone else's ride, raced instead of the player's own best until it is cleared; it is
  // never written anywhere. rivalFile names a file to load at the start (--ghost).
  GhostRide rival;
  bool haveRival = false;
  std::string rivalFile;
  bool racing = false;       // a player ride with a ghost to show is running
  bool racingRival = false;  // ... and that ghost is the rival
  int16_t showAt = -1;       // track position of the ghost in this frame, -1 for none
  size_t cursor = 0;         // index into best.steps of the step on view
  double rideStart = 0.0;    // the ride's own clock reading at its start
  // best is a new best ride not yet in the ghost file: it is written only together with the
  // best times that rank it first, so the two files never disagree on the best ride.
  bool bestUnsaved = false;
  // Surfaces made once at set-up.
  int32_t SurfGHOST = 0;       // ghost ball, split glyphs and the title mark
  int32_t WorkGhostSplit = 0;  // the composed difference line
};

}  // namespace qd
