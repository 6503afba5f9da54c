// The goal scene: the round-trip time ranked, shown in large digits and saved when ranked.

#include "besttimes/best_times.h"
#include "besttimes/ghost_store.h"
#include "ride/ghost.h"
#include "ride/ghost_art.h"
#include "scenes/flow_flags.h"
#include "scenes/scenes.h"

namespace qd {

namespace {

constexpr int32_t kBigGlyphW = 72;
constexpr int32_t kBigGlyphH = 76;

// Large line cells: minutes, tens of seconds, seconds, tenths, hundredths.
constexpr int32_t kBigCellX[5] = {0, 113, 171, 304, 362};

}  // namespace

void ComposeBigTime(Context& c, const TimeRecord& t) {
  const GameState& s = c.s;
  const int16_t digits[5] = {t.Minutes, t.TenSeconds, t.Seconds, t.Tenths, t.Hundredths};
  c.dd.ddClear(s.WorkBigTime, s.ColorBlack);
  for (int i = 0; i < 5; ++i) {
    c.dd.ddBltFast(s.WorkBigTime, kBigCellX[i], 0, kBigGlyphW, kBigGlyphH, s.SurfL_TIME,
                   kBigGlyphW * digits[i], 0, true);
  }
  c.dd.ddBitBlt(s.WorkBigTime, 0, 0, 435, 76, s.SurfL_TIME, 0, 76, true);
}

namespace {

void DrawGoalScreen(Context& c) {
  const GameState& s = c.s;
  c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfSETT, 0, 0, false);
  c.dd.ddBltFast(0, 254, 235, 290, 210, s.SurfT_RNK, 0, 0, false);
  if (s.NewRank > 0) {
    c.dd.ddBltFast(0, 289, 34 * s.NewRank + 244, 225, 25, s.WorkRankRow, 0, 0, false);
  }
  c.dd.ddBltFast(0, 260, 40, 300, 60, s.SurfCOM_S, 0, 0, false);  // "BRAVO !"
  c.dd.ddBltFast(0, 190, 125, 435, 76, s.WorkBigTime, 0, 0, false);
  if (RacingGhost(c)) {
    c.dd.ddBltFast(0, kGhostGoalX, kGhostGoalY, kGhostLineW, kGhostGlyphH, c.ghost->WorkGhostSplit,
                   0, 0, false);
  }
  if (s.KeyboardMode != kFalse) DrawKeyHints(c, 0, 0);
  DrawGhostMark(c, 0);
}

}  // namespace

void ShowGoal(Context& c) {
  GameState& s = c.s;
  c.ds.dsStop(s.SndRideLoop);
  c.ds.dsPlay(s.SndBravo);
  s.FinalHundredths = HundredthsFromSeconds(s.RideSeconds);
  InsertBestTime(s);
  GhostAtGoal(c, s.FinalHundredths);
  ComposeBigTime(c, s.BestTimes[s.NewRank]);
  c.dd.ddClear(s.WorkSplitTime, s.ColorBlack);
  if (s.NewRank > 0) DrawRankBoard(c);
  DrawGoalScreen(c);
  c.dd.ddFlip();
  // Saved once the goal screen is on view but before the pump: a close request handled in
  // the pump ends the program, and the ranked time would be lost.
  if (s.NewRank > 0) SaveBestTimes(c);
  // Only a new best ride becomes the ghost; it is raced from the next ride on, and written
  // only after its time (held with it while the time cannot be saved).
  if (s.NewRank == 1 && c.ghost != nullptr) {
    c.ghost->recording.total = s.FinalHundredths;
    SaveGhost(c);
  }
  c.host.PumpEvents();
  ResetFlowFlags(s);
}

}  // namespace qd
