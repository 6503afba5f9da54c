// The game's own warning window: the warning's carried picture and an OK button.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/sdl/sdl_gamepad.h"
#include "platform/warning_art.h"

namespace qd {

// What pressing OK means for a key: Enter, keypad Enter, Space and Esc all press it.
bool PressesOk(SDL_Keycode key);
// What pressing OK means for a pad: its South and East buttons, as they start and go back.
bool PadPressesOk(uint8_t button);

// Shows the picture in a small window centred on the display of `parent` (may be null: the
// game's display) until OK is pressed (one of those keys or pad buttons, a click on the
// button) or the window is closed. `pads` (may be null) opens pads plugged in meanwhile.
// False when no window could be made.
bool ShowWarningWindow(const WarningArt& art, const std::string& caption, SDL_Window* parent,
                       SdlGamepads* pads);

}  // namespace qd
