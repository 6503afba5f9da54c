// The main form's unload: sounds and display released, cursor restored, the program ends.
#include "besttimes/best_times.h"
#include "platform/vb_dsound.h"
#include "shell/program_end.h"
#include "shell/shell.h"
#include "shell/warnings.h"

namespace qd {

void Form_QueryUnload(Context& c) {
  GameState& s = c.s;
  // Key and mouse input that arrives once the shutdown has begun is dropped, so no handler
  // starts a scene on a display that is being released.
  c.host.SetEventSink(nullptr);

  const int32_t sounds[] = {s.SndRideLoop, s.SndApproach, s.SndFailure,
                            s.SndBravo,    s.SndCue,      s.SndOpening};
  for (int32_t sound : sounds) c.ds.dsFree(sound);
  TermSound(c);

  c.dd.ddClear(0, s.ColorBlack);
  c.dd.ddFlip();
  c.host.PumpEvents();
  c.dd.ddQuit();

  // The cursor's display count ends where it was before the start.
  if (s.KeyboardMode == kFalse) {
    c.host.ShowCursor(false);
    c.host.PumpEvents();
  }
  c.host.SetCursorPos(s.ScreenCX, s.ScreenCY);
  c.host.PumpEvents();

  // Best times that could not be saved get a last try, with the ghost held for them; if that
  // fails too the player is told, on the desktop, what stood in the way, before the game ends,
  // instead of finding them gone at the next start. A held ghost is lost with its times.
  const bool ghostHeld = c.ghost != nullptr && c.ghost->bestUnsaved;
  if (c.bestTimesUnsaved || ghostHeld) {
    SaveBestTimes(c);
    if (c.bestTimesUnsaved) c.host.WarningBox(kWarnScoreSave, kGameCaption, c.bestTimesFault);
  }

  for (TrackPoint& p : s.Track) p = TrackPoint{};
  for (TrackPoint& p : s.ApproachPath) p = TrackPoint{};
  throw ProgramEnd{0};
}

}  // namespace qd
