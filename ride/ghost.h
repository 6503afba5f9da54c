// The ghost of the best ride: recording a player ride, placing and drawing the ghost ball,
// and the difference lines against the ghost's times.
#pragma once

#include <cstdint>

#include "shell/context.h"

namespace qd {

// A time's difference to the ghost's: which glyph row (kGhostAhead/Behind/Level) and the digits
// of its size.
struct GhostDiff {
  int row = 0;
  TimeRecord size;
};
GhostDiff DiffToGhost(int32_t mine, int32_t ghosts);

// A player ride starts: recording begins and, when a ghost is on, the race against it.
void StartGhostRide(Context& c, double rideStart);
// The step about to be drawn: records it and places the ghost for its frame (where the best
// ride was at this time since its start; once home, at the finish line).
void TrackGhostStep(Context& c, int8_t run);
// At the turn: keeps the outward time and composes the outward difference line.
void GhostAtTurn(Context& c);
// At the goal: composes the round-trip difference line (when this ride raced a ghost).
void GhostAtGoal(Context& c, int32_t total);
// On every return frame: the outward difference under the split time.
void DrawGhostSplit(Context& c);
// The ride is over: no ghost in the frames of whatever comes next.
void EndGhostRide(Context& c);
// Whether this ride raced a ghost, the player's best or a rival (its lines are to be shown).
bool RacingGhost(const Context& c);

// The ball, the ghost ball and the rail pieces in front of each, back to front.
void DrawBallsAndRails(Context& c);

// Composes a difference line into the ghost's work surface.
void ComposeGhostDiff(Context& c, const GhostDiff& diff);
// The title's marks on the given surface: the ghost choice, "R replay" when the best ride can
// be replayed, and a loaded rival's time with the key that clears it.
void DrawGhostMark(Context& c, int32_t dest);
// The title's marks redrawn in place on the screen after one of them changed, and shown.
void RedrawGhostMarks(Context& c);
// Whether the title offers to replay the best ride: it kept its gauge.
bool ReplayOffered(const Context& c);

}  // namespace qd
