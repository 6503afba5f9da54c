// Recording a ride, racing the best one and drawing the ghost and its difference lines.
#include "ride/ghost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "besttimes/best_times.h"
#include "ride/frame.h"
#include "ride/ghost_art.h"

namespace qd {

namespace {

constexpr int16_t kOverlayFrom = 40;  // the rail overlay hides balls from position 41 on
constexpr int16_t kPatchAfter = 220;  // the rail patch hides balls at 221..249
constexpr int16_t kPatchBefore = 250;
// The return run's time is taken here: a ghost that is home waits at this finish line rather
// than on the last two steps, where it would be drawn over most of the screen (and the split
// line) for the rest of a slower ride.
constexpr int16_t kFinishPos = 2;

// How many rail layers pass in front of a ball at pos: none, the overlay, overlay and patch.
int RailLayers(int16_t pos) {
  if (pos > kPatchAfter && pos < kPatchBefore) return 2;
  return pos > kOverlayFrom ? 1 : 0;
}

// The rail layers numbered above `from` up to `to`, in the frame's order.
void DrawRails(Context& c, int from, int to) {
  const GameState& s = c.s;
  if (from < 1 && to >= 1) c.dd.ddBltFast(0, 0, 0, 800, 600, s.SurfDERV, 0, 0, true);
  if (from < 2 && to >= 2) c.dd.ddBltFast(0, 355, 370, 90, 20, s.SurfSUB, 0, 0, true);
}

void DrawGhostBall(Context& c, int16_t pos) {
  const TrackPoint& p = c.s.Track[pos];
  const int32_t srcX = c.ghost->racingRival ? kRivalBallX : 0;
  c.dd.ddStretchBlt(0, p.X, p.Y, p.Size, p.Size, c.ghost->SurfGHOST, srcX, 0, kGhostBallSize,
                    kGhostBallSize, true);
}

// The ride raced in this ride: the rival while there is one, else the player's best.
const GhostRide& Raced(const Ghost& g) {
  return g.racingRival ? g.rival : g.best;
}

// Restores a mark's place on the title from its background.
void ClearMarkPlace(Context& c, int32_t x, int32_t y, int32_t w) {
  c.dd.ddBltFast(0, x, y, w, kGhostMarkH, c.s.SurfSETT, x, y, false);
}

int32_t MsSince(Context& c, double start) {
  const double ms = std::nearbyint((c.host.Clock() - start) * 1000.0);
  if (!(ms >= 0.0)) return 0;
  return ms > 2147483647.0 ? 2147483647 : static_cast<int32_t>(ms);
}

}  // namespace

GhostDiff DiffToGhost(int32_t mine, int32_t ghosts) {
  GhostDiff d;
  const int32_t delta = mine - ghosts;
  d.row = delta < 0 ? kGhostAhead : delta > 0 ? kGhostBehind : kGhostLevel;
  d.size.Total = static_cast<int16_t>(std::min<int32_t>(std::abs(delta), 32767));
  SplitDigits(d.size, d.size.Total);
  return d;
}

bool RacingGhost(const Context& c) {
  return c.ghost != nullptr && c.ghost->racing;
}

void StartGhostRide(Context& c, double rideStart) {
  if (c.ghost == nullptr) return;
  Ghost& g = *c.ghost;
  g.rideStart = rideStart;
  g.recording.steps.clear();
  g.recording.total = 0;
  g.recording.outward = 0;
  g.recording.replayable = true;
  g.recordingFull = false;
  // A rival the player loaded is raced whatever G says: G turns the player's own ghost off.
  g.racingRival = g.haveRival && !g.rival.steps.empty();
  g.racing = g.racingRival || (g.shown && g.haveBest && !g.best.steps.empty());
  g.cursor = 0;
  g.showAt = -1;
}

void TrackGhostStep(Context& c, int8_t run) {
  if (c.ghost == nullptr) return;
  Ghost& g = *c.ghost;
  const int32_t now = MsSince(c, g.rideStart);
  if (g.recording.steps.size() < static_cast<size_t>(kGhostStepCapacity)) {
    // The gauge as this frame draws it: the level capped to the gauge, at most two marks.
    const int8_t level =
        static_cast<int8_t>(std::clamp<int32_t>(c.s.SpeedLevel, 0, kGhostTopLevel));
    const int8_t overheats =
        static_cast<int8_t>(std::clamp<int32_t>(c.s.OverheatCount, 0, kGhostMostOverheats));
    g.recording.steps.push_back(GhostStep{now, run, c.s.TrackPos, level, overheats});
  } else {
    g.recordingFull = true;
  }
  if (!g.racing) return;
  const std::vector<GhostStep>& steps = Raced(g).steps;
  // The last recorded step that had begun by now; past the last one the ghost waits there.
  while (g.cursor + 1 < steps.size() && steps[g.cursor + 1].ms <= now) ++g.cursor;
  const GhostStep& at = steps[g.cursor];
  g.showAt = at.run == kGhostBack && at.pos < kFinishPos ? kFinishPos : at.pos;
}

void GhostAtTurn(Context& c) {
  if (c.ghost == nullptr) return;
  Ghost& g = *c.ghost;
  g.recording.outward = c.s.BestTimes[0].Total;
  if (g.racing) ComposeGhostDiff(c, DiffToGhost(g.recording.outward, Raced(g).outward));
}

void GhostAtGoal(Context& c, int32_t total) {
  if (RacingGhost(c)) ComposeGhostDiff(c, DiffToGhost(total, Raced(*c.ghost).total));
}

void DrawGhostSplit(Context& c) {
  if (!RacingGhost(c)) return;
  c.dd.ddBitBlt(0, kGhostSplitX, kGhostSplitY, kGhostLineW, kGhostGlyphH, c.ghost->WorkGhostSplit,
                0, 0, false);
}

void EndGhostRide(Context& c) {
  if (c.ghost != nullptr) c.ghost->showAt = -1;
}

void DrawBallsAndRails(Context& c) {
  const GameState& s = c.s;
  const int player = RailLayers(s.TrackPos);
  if (c.ghost == nullptr || c.ghost->showAt < 0) {
    DrawBall(c);
    DrawRails(c, 0, player);
    return;
  }
  // Each ball is drawn under exactly the rail layers in front of it, and each layer is drawn
  // once: the ball behind more layers goes first, with the layers only it is behind.
  const int16_t ghostPos = c.ghost->showAt;
  const int ghost = RailLayers(ghostPos);
  if (ghost >= player) {  // on the same piece the ghost stays behind the ball
    DrawGhostBall(c, ghostPos);
    DrawRails(c, player, ghost);
    DrawBall(c);
    DrawRails(c, 0, player);
  } else {
    DrawBall(c);
    DrawRails(c, ghost, player);
    DrawGhostBall(c, ghostPos);
    DrawRails(c, 0, ghost);
  }
}

void ComposeGhostDiff(Context& c, const GhostDiff& diff) {
  const int32_t work = c.ghost->WorkGhostSplit;
  const int32_t src = c.ghost->SurfGHOST;
  const int32_t rowY = kGhostGlyphY + diff.row * kGhostGlyphH;
  const TimeRecord& t = diff.size;
  const int32_t cells[8] = {kGhostSignCell, t.Minutes,   kGhostPrimeCell,
                            t.TenSeconds,   t.Seconds,   kGhostDoublePrimeCell,
                            t.Tenths,       t.Hundredths};
  c.dd.ddClear(work, c.s.ColorBlack);
  for (int i = 0; i < 8; ++i) {
    c.dd.ddBltFast(work, kGhostLineCellX[i], 0, kGhostGlyphW, kGhostGlyphH, src,
                   cells[i] * kGhostGlyphW, rowY, true);
  }
}

void DrawGhostMark(Context& c, int32_t dest) {
  if (c.ghost == nullptr) return;
  const Ghost& g = *c.ghost;
  const int32_t src = g.SurfGHOST;
  const int32_t frame = g.shown ? 0 : 1;
  c.dd.ddBltFast(dest, kGhostMarkX, kGhostMarkTitleY, kGhostMarkW, kGhostMarkH, src, 0,
                 kGhostMarkY + frame * kGhostMarkH, true);
  if (ReplayOffered(c)) {
    c.dd.ddBltFast(dest, kGhostMarkX, kReplayMarkTitleY, kGhostMarkW, kGhostMarkH, src, 0,
                   kReplayMarkY, true);
  }
  if (!g.haveRival) return;
  c.dd.ddBltFast(dest, kRivalLineX, kRivalLineTitleY, kRivalWordW, kGhostMarkH, src, 0, kRivalWordY,
                 true);
  TimeRecord t;
  SplitDigits(t, static_cast<int16_t>(std::min<int32_t>(g.rival.total, 32767)));
  const int32_t cells[7] = {t.Minutes,   kGhostPrimeCell,       t.TenSeconds,
                            t.Seconds,   kGhostDoublePrimeCell, t.Tenths,
                            t.Hundredths};
  for (int i = 0; i < 7; ++i) {
    c.dd.ddBltFast(dest, kRivalLineX + kRivalTimeCellX[i], kRivalLineTitleY, kGhostGlyphW,
                   kGhostGlyphH, src, cells[i] * kGhostGlyphW, kRivalGlyphY, true);
  }
  c.dd.ddBltFast(dest, kRivalLineX, kClearMarkTitleY, kGhostMarkW, kGhostMarkH, src, 0, kClearMarkY,
                 true);
}

void RedrawGhostMarks(Context& c) {
  ClearMarkPlace(c, kGhostMarkX, kGhostMarkTitleY, kGhostMarkW);
  ClearMarkPlace(c, kGhostMarkX, kReplayMarkTitleY, kGhostMarkW);
  ClearMarkPlace(c, kRivalLineX, kRivalLineTitleY, kRivalLineW);
  ClearMarkPlace(c, kRivalLineX, kClearMarkTitleY, kGhostMarkW);
  DrawGhostMark(c, 0);
  c.dd.ddFlip();
}

bool ReplayOffered(const Context& c) {
  return c.ghost != nullptr && c.ghost->haveBest && c.ghost->best.replayable &&
         !c.ghost->best.steps.empty();
}

}  // namespace qd
