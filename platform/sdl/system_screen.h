// What differs in the SDL platform's screen between a desktop and a browser page.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/host.h"

namespace qd {

// The flags of the game's warning window: a small window on a desktop; in a page, the page's
// canvas, which must keep the page's size so that the picture is not stretched to it.
uint32_t WarningWindowFlags();

// Whether the game's own window steps aside (is hidden) while a warning is up: on a desktop a
// full-screen window would cover the warning; a page's warning takes the game's canvas itself.
bool HidesGameDuringWarning();

// The desktop size the game is told, from the size of the display it runs on.
ScreenSize ScreenForGame(ScreenSize display);

}  // namespace qd
