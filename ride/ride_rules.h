// The rules both rides follow (the player's and the demo's): track limits, bends, overheating,
// volume, abort and the split time. Private to the ride library.
#pragma once

#include <cstdint>

#include "shell/context.h"

namespace qd {

// The cue and the ride loop start; the ball sets off from position 1 at level 1, timed.
// Returns the clock at the start, which the ride keeps to measure its times.
double SetOff(Context& c);
// Seconds from the start reading to now. Kept in double until the difference: a float of the
// clock itself is coarser than a hundredth after a day and a half of running.
float SecondsSince(Context& c, double start);
// Past the last outward position: the ball has gone off the top of the lift.
bool PastTheLift(const GameState& s);
// A track point's event: +1 speeds up, -1 slows down, anything else does nothing.
void ApplyTrackEvent(Context& c, int16_t event);
// At one of the outward bends at bend level or more.
bool ThrownOffOutward(const GameState& s);
// At the return bend at bend level or more.
bool ThrownOffOnReturn(const GameState& s);
// Below MinInterval the ride overheats and falls back to level 4; returns whether it did.
bool Overheat(GameState& s);
// The third overheat ends the ride.
bool OverheatedOut(const GameState& s);
// Holds the level at 0 and returns whether the ball has come to rest.
bool ComesToRest(GameState& s);
// Between the stop zone and the lift's top, where coming to rest is the turn.
bool InStopZone(const GameState& s);
// A track point's volume, unless it is one that keeps the volume as it is.
void SetVolume(Context& c, int32_t volume);
// The gauge shows no level above the top one.
void CapLevel(GameState& s);
// Esc held or an abort asked for by the Esc box ends the run as Aborted; returns whether it did.
bool EndedByAbort(Context& c);
// At rest in the stop zone: the outward time becomes the split time on view for the return.
void TakeSplitTime(Context& c, double rideStart);

}  // namespace qd
