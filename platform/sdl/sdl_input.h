// SDL key, modifier and mouse button values to the game's codes, and the small rules of input.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace qd {

// The virtual-key code of a key by its label (letters 65..90, digits 48..57, Esc 27, Space 32,
// the arrows 37..40, ...); 0 for keys the game has no code for.
int16_t VirtualKeyFromSdl(SDL_Keycode key);
// The modifier mask: 1 Shift, 2 Ctrl, 4 Alt.
int16_t ShiftMaskFromSdl(uint16_t mod);
// The game's button: 1 left, 2 right, 4 middle; 0 for other buttons.
int16_t ButtonFromSdl(uint8_t button);
// Alt+Enter switches between fullscreen and a window; it is not a game key.
bool IsFullscreenToggle(const SDL_KeyboardEvent& key);
// F12 and Print Screen save the picture on screen; they are not game keys.
bool IsScreenshotKey(const SDL_KeyboardEvent& key);

// The cursor's display count, shown while it is 0 or more. It starts at -1: the game's first
// raise (at the end of its set-up) is what brings the cursor up, so the opening picture shows
// none, and each switch to keyboard mode lowers it out of sight again.
class CursorCount {
 public:
  // Raises (true) or lowers (false) the count; returns the new count.
  int32_t Change(bool show) { return count_ += show ? 1 : -1; }
  bool Visible() const { return count_ >= 0; }
  int32_t Count() const { return count_; }

 private:
  int32_t count_ = -1;
};

// Tells a click that only brings the window to the front from a click meant for the game:
// a click while the window lacks focus, or one that arrives with the focus (within
// kFocusClickMs of gaining it), is the window system's, not the game's.
class FocusClickFilter {
 public:
  static constexpr uint32_t kFocusClickMs = 150;

  void FocusGained(uint32_t timestampMs);
  void FocusLost() { focused_ = false; }
  // Whether a button press at that time is a game click.
  bool IsGameClick(uint32_t timestampMs) const;

 private:
  bool focused_ = true;  // a new window is taken to have focus until told otherwise
  bool gained_ = false;
  uint32_t gainedMs_ = 0;
};

}  // namespace qd
