// The one context every game procedure takes: the state, the platform and what the game keeps
// beside its record (the ghost, unsaved best times).
#pragma once

#include "platform/draw.h"
#include "platform/file_fault.h"
#include "platform/host.h"
#include "platform/sound.h"
#include "shell/game_state.h"
#include "shell/ghost_state.h"

namespace qd {

struct Context {
  GameState& s;
  DrawComponent& dd;
  SoundComponent& ds;
  Host& host;
  Ghost* ghost = nullptr;  // nullptr: no ghost is recorded, raced or shown
  // True while the best times in memory could not be written to ScorePath: the next save and
  // the end of the game try again, and a game that ends with them unsaved says so.
  bool bestTimesUnsaved = false;
  // What the last failed save of the best times met; the warning at the end names it.
  FileFault bestTimesFault = FileFault::kUnknown;
  // A portable copy whose folder takes no saves keeps its times in the player's data folder:
  // the title screens carry a notice of it.
  bool timesInDataFolder = false;
  // How many approaches, rides, demos and replays input has started: the title screen's pump
  // tells from it whether input in that pump started one.
  int32_t sequencesStarted = 0;
};

}  // namespace qd
