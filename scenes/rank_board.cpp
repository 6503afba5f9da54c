// The ranking board: five time lines in the panel surface and the highlighted new row.
#include "scenes/scenes.h"

namespace qd {

namespace {

constexpr int32_t kCyanRow = 0;
constexpr int32_t kYellowRow = 25;
constexpr int32_t kSeparatorsBelow = 50;  // separators row = digit row + 50
constexpr int32_t kGlyph = 24;

// Digit cells of a line: minutes, tens of seconds, seconds, tenths, hundredths.
constexpr int32_t kCellX[5] = {60, 107, 127, 181, 201};

// Composes the line of rank r from record t into WorkRankRow in the given glyph row.
void ComposeRankLine(Context& c, int32_t r, const TimeRecord& t, int32_t glyphRow) {
  const GameState& s = c.s;
  const int16_t digits[5] = {t.Minutes, t.TenSeconds, t.Seconds, t.Tenths, t.Hundredths};
  c.dd.ddClear(s.WorkRankRow, s.ColorBlack);
  c.dd.ddBltFast(s.WorkRankRow, 0, 0, kGlyph, 25, s.SurfS_TIME, kGlyph * r, glyphRow, true);
  for (int i = 0; i < 5; ++i) {
    c.dd.ddBltFast(s.WorkRankRow, kCellX[i], 0, kGlyph, 25, s.SurfS_TIME, kGlyph * digits[i],
                   glyphRow, true);
  }
  c.dd.ddBltFast(s.WorkRankRow, 0, 0, 225, 25, s.SurfS_TIME, 0, glyphRow + kSeparatorsBelow, true);
}

}  // namespace

void DrawRankBoard(Context& c) {
  const GameState& s = c.s;
  for (int32_t r = 1; r <= 5; ++r) {
    ComposeRankLine(c, r, s.BestTimes[r], kCyanRow);
    c.dd.ddBltFast(s.SurfT_RNK, 35, 34 * (r - 1) + 43, 225, 25, s.WorkRankRow, 0, 0, false);
  }
  if (s.NewRank > 0) ComposeRankLine(c, s.NewRank, s.BestTimes[s.NewRank], kYellowRow);
}

}  // namespace qd
