// The main form's unload: sounds and display released, cursor restored, the program ends.
#include "platform/vb_dsound.h"
#include "shell/program_end.h"
#include "shell/shell.h"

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

  for (TrackPoint& p : s.Track) p = TrackPoint{};
  for (TrackPoint& p : s.ApproachPath) p = TrackPoint{};
  throw ProgramEnd{0};
}

}  // namespace qd
