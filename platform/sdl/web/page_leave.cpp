// The page asks before it is left while the game runs a paced sequence, and reads the game's
// clock of its paced steps (page_pause.js).
#include "platform/sdl/leave_question.h"

extern "C" {
void qd_page_in_sequence(int running);       // page_pause.js
void qd_page_paced_clock(const double* ms);  // page_pause.js
}

namespace qd {
namespace {

// The sum of the periods of every paced step waited out, in milliseconds. The page reads it in
// place (Module.qdPacedMs), so a step costs an addition and no call into the page.
double pacedMs = 0;

}  // namespace

void SequenceRunning(bool running) {
  // Told to the page only when it changes: the ride's steps call this every frame.
  static bool told = false;
  if (running == told) return;
  told = running;
  qd_page_in_sequence(running ? 1 : 0);
}

void PacedStepWaits(int64_t periodNs) {
  static bool shown = false;
  if (!shown) {
    shown = true;
    qd_page_paced_clock(&pacedMs);
  }
  pacedMs += static_cast<double>(periodNs) / 1e6;
}

}  // namespace qd
