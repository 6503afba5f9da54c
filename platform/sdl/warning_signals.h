// SIGTERM and SIGINT while a warning box is up: they end the program at once, box included.
#pragma once

#include <memory>

namespace qd {

// While one lives, SIGTERM and SIGINT end the process promptly, as they do everywhere else in
// the game, instead of waiting for the player to close the box: the processes this one has
// forked (the window system shows the box from one) are ended first, then this one ends by
// the same signal. The handlers that were there before come back when it goes.
// Makes the system's requests to end the program (Ctrl+C in a console, the console closed,
// logging off) arrive as SDL_QUIT, as closing the window does. Called once SDL has started.
void RouteCloseRequestsToQuit();

class EndOnSignalDuringWarning {
 public:
  EndOnSignalDuringWarning();
  ~EndOnSignalDuringWarning();
  EndOnSignalDuringWarning(const EndOnSignalDuringWarning&) = delete;
  EndOnSignalDuringWarning& operator=(const EndOnSignalDuringWarning&) = delete;

 private:
  // The handlers that were there before (their shape is the system's own).
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace qd
