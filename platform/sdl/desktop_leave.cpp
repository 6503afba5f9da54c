// A desktop window has nothing to ask before it is closed: the game's own close handling
// decides.
#include "platform/sdl/leave_question.h"

namespace qd {

void SequenceRunning(bool) {}

}  // namespace qd
