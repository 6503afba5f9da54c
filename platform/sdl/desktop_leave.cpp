// A desktop window has nothing to ask before it is closed: the game's own close handling
// decides. Nothing reads the paced steps' clock there.
#include "platform/sdl/leave_question.h"

namespace qd {

void SequenceRunning(bool) {}

void PacedStepWaits(int64_t) {}

}  // namespace qd
