// Whether leaving the program asks first: a browser page asks while a ride is on.
#pragma once

namespace qd {

// The game runs a paced sequence (true: a ride, the approach, the demo) or waits for the
// player (false). A page asks before it is closed or left while one runs; a desktop window
// has nothing to ask.
void SequenceRunning(bool running);

}  // namespace qd
