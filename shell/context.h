// The one context every game procedure takes: the state and the platform.
#pragma once

#include "platform/draw.h"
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
};

}  // namespace qd
