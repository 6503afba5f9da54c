// The game's own warning window, for desktops where SDL cannot show its message box.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/warning_art.h"

namespace qd {

// What pressing OK means for a key: Enter, keypad Enter, Space and Esc all press it.
bool PressesOk(SDL_Keycode key);

// Shows the picture in a small window above `parent` (may be null) until OK is pressed (by
// one of those keys, a click on the button) or the window is closed. False when no window
// could be opened.
bool ShowWarningWindow(const WarningArt& art, const std::string& caption, SDL_Window* parent);

}  // namespace qd
