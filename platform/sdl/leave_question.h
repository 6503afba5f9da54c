// Whether leaving the program asks first: a browser page asks while a ride is on. The page
// also reads the game's own clock of its paced steps from here.
#pragma once

#include <cstdint>

namespace qd {

// The game runs a paced sequence (true: a ride, the approach, the demo) or waits for the
// player (false). A page asks before it is closed or left while one runs; a desktop window
// has nothing to ask.
void SequenceRunning(bool running);

// The game waits out a paced step of periodNs: a page adds the period to the game's own clock
// (the sum of the periods of every step waited out, read where the step's wait will end),
// which stands still between sequences and while the page is away, and runs slow with the
// steps when a busy machine slows the page.
void PacedStepWaits(int64_t periodNs);

}  // namespace qd
