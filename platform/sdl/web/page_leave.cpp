// The page asks before it is left while the game runs a paced sequence (page_pause.js).
#include "platform/sdl/leave_question.h"

extern "C" void qd_page_in_sequence(int running);  // page_pause.js

namespace qd {

void SequenceRunning(bool running) {
  // Told to the page only when it changes: the ride's steps call this every frame.
  static bool told = false;
  if (running == told) return;
  told = running;
  qd_page_in_sequence(running ? 1 : 0);
}

}  // namespace qd
