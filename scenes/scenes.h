// The fixed sequences around a ride: title, approach, failure, ranking board, goal.
#pragma once

#include <cstdint>

#include "shell/context.h"

namespace qd {

// Back to the title screen from anywhere; resets the flow flags (Scene 0).
void ShowTitle(Context& c);
// G on the title: the ghost on or off, remembered in its file; the title's mark shows it.
void ToggleGhost(Context& c);
// X on the title: the rival is cleared; the next rides race the player's own best again.
void ClearRival(Context& c);
// The key hints of keyboard mode into dest: row 0 the hints, row 20 takes them out.
void DrawKeyHints(Context& c, int32_t dest, int32_t row);
// Renders BestTimes 1..5 into SurfT_RNK and, when NewRank > 0, the yellow row into WorkRankRow.
void DrawRankBoard(Context& c);
// The ball flies in along the approach path and the ready screen waits.
void RunApproach(Context& c);
// The frozen failure frame, the headline and the title zooming out of the middle.
void RunFailure(Context& c);
// The goal screen: large time, ranking, highlighted row; saves when ranked.
void ShowGoal(Context& c);
// Writes a time in the large digits into WorkBigTime.
void ComposeBigTime(Context& c, const TimeRecord& t);
// The last screen of a replay: its time in large digits for a moment (Esc cuts it short),
// then the title screen. Saves nothing.
void ShowReplayEnd(Context& c, int32_t total);

}  // namespace qd
