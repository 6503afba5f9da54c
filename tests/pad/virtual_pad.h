// A virtual game controller for tests: SDL's virtual joystick, which SDL maps as a game
// controller itself (button n is SDL_GameControllerButton n, axis n SDL_GameControllerAxis n,
// the triggers are full axes), so the real event pump reports it as a plugged-in pad.
#pragma once

#include <SDL.h>

#include <string>

namespace qd::testing {

class VirtualPad {
 public:
  // Plugs a pad in, its triggers at rest; with rumble false the pad has no rumble motor.
  explicit VirtualPad(bool rumble = true);
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Holds a button down (true) or lets it go; SDL sees it at its next joystick update.
  void SetButton(SDL_GameControllerButton button, bool down);
  // A trigger's position as the game controller reports it: 0 (at rest) .. 32767.
  void SetTrigger(SDL_GameControllerAxis trigger, int16_t value);
  // A stick axis, -32768 .. 32767.
  void SetAxis(SDL_GameControllerAxis axis, int16_t value);
  // Pulls the pad out.
  void Unplug();
  // How many rumbles reached the pad.
  int rumbles = 0;

 private:
  static int SDLCALL OnRumble(void* self, Uint16 low, Uint16 high);
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

}  // namespace qd::testing
