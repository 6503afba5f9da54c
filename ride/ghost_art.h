// Where the ghost's pictures lie in ImgGHOST and where the game puts them; shared by the game
// and the picture generator.
#pragma once

#include <cstdint>

namespace qd {

constexpr int32_t kGhostPictureW = 400;
constexpr int32_t kGhostPictureH = 480;

// The ghost ball, 200x200 at the top left, on the transparent colour like the real ball; the
// rival's ball, the same ring in another colour, beside it.
constexpr int32_t kGhostBallSize = 200;
constexpr int32_t kRivalBallX = 200;

// Three rows of difference glyphs, 24x25 cells: digits 0..9, the row's sign, prime, double
// prime. Row 0 ahead of the ghost (green, minus), 1 behind it (red, plus), 2 level (grey, +-).
constexpr int32_t kGhostGlyphY = 200;
constexpr int32_t kGhostGlyphW = 24;
constexpr int32_t kGhostGlyphH = 25;
constexpr int32_t kGhostSignCell = 10;
constexpr int32_t kGhostPrimeCell = 11;
constexpr int32_t kGhostDoublePrimeCell = 12;
constexpr int kGhostAhead = 0;
constexpr int kGhostBehind = 1;
constexpr int kGhostLevel = 2;

// The title's mark: frame 0 "ghost on", frame 1 "ghost off", one under the other.
constexpr int32_t kGhostMarkY = 275;
constexpr int32_t kGhostMarkW = 160;
constexpr int32_t kGhostMarkH = 24;

// The rival's glyphs: a row of digits 0..9 and (in the prime cells) the two marks, in the
// rival's colour; the word "rival" before its time; the title's marks "R replay" and
// "X clear rival"; the headline "REPLAY" of a replay's last screen.
constexpr int32_t kRivalGlyphY = 323;
constexpr int32_t kRivalWordY = 348;
constexpr int32_t kRivalWordW = 64;
constexpr int32_t kReplayMarkY = 372;
constexpr int32_t kClearMarkY = 396;
constexpr int32_t kReplayHeadY = 420;
constexpr int32_t kReplayHeadW = 300;
constexpr int32_t kReplayHeadH = 60;

// The difference line: sign, minutes, prime, tens, seconds, double prime, tenths, hundredths.
constexpr int32_t kGhostLineW = 156;
constexpr int32_t kGhostLineCellX[8] = {0, 22, 38, 56, 75, 92, 112, 131};

// Where they are shown: under the split time on the return run (minutes under minutes),
// under the large time on the goal screen, and beside the mode bar on the title.
constexpr int32_t kGhostSplitX = 448;
constexpr int32_t kGhostSplitY = 52;
constexpr int32_t kGhostGoalX = 329;
constexpr int32_t kGhostGoalY = 206;
constexpr int32_t kGhostMarkX = 600;
constexpr int32_t kGhostMarkTitleY = 546;
// "R replay" under the ghost mark; the rival's time and "X clear rival" left of the mode bar.
constexpr int32_t kReplayMarkTitleY = 572;
constexpr int32_t kRivalLineX = 20;
constexpr int32_t kRivalLineTitleY = 546;
constexpr int32_t kClearMarkTitleY = 572;
// The rival's time after its word: minutes, prime, tens, seconds, double prime, tenths,
// hundredths.
constexpr int32_t kRivalTimeCellX[7] = {70, 86, 104, 123, 140, 160, 179};
constexpr int32_t kRivalLineW = 203;
// Where a replay's last screen puts its headline (the goal's "BRAVO !" place).
constexpr int32_t kReplayHeadX = 250;
constexpr int32_t kReplayHeadTitleY = 40;

}  // namespace qd
