// Gamepads through SDL's game controller API: buttons and triggers become the game's key-downs.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/host.h"

namespace qd {

// A pad control and the key-down it stands for.
struct PadKey {
  int16_t keyCode;
  int16_t shift;
};

// The key-down a pad button stands for; keyCode 0 for a button that does nothing.
PadKey KeyForPadButton(uint8_t button);
// The key-down a trigger stands for; keyCode 0 for any other axis.
PadKey KeyForPadAxis(uint8_t axis);

// A trigger counts as pressed from kTriggerPress on and as released again below
// kTriggerRelease, so a trigger resting near one value cannot chatter.
constexpr int16_t kTriggerPress = 16384;   // half way down
constexpr int16_t kTriggerRelease = 8192;  // a quarter of the way down

struct GameControllerDeleter {
  void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
};
using GameControllerPtr = std::unique_ptr<SDL_GameController, GameControllerDeleter>;

// Every connected pad, opened as SDL reports it and closed when it is pulled out. Without
// SDL's game controller support this does nothing.
class SdlGamepads {
 public:
  static constexpr int kMaxPads = 8;  // more pads than that are left unopened

  SdlGamepads();
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Handles one controller event: opens and closes pads, and turns a button press or a trigger
  // pulled past its threshold into the key-down it stands for on the sink (if any).
  void Deliver(const SDL_Event& event, EventSink* sink);
  // A short rumble on every open pad that has one; silent where there is none.
  void Rumble();
  // How many pads are open.
  int Count() const;

 private:
  struct Pad {
    GameControllerPtr controller;
    SDL_JoystickID id = -1;
    std::array<bool, SDL_CONTROLLER_AXIS_MAX> triggerDown{};
  };

  Pad* Find(SDL_JoystickID id);
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  void Axis(const SDL_ControllerAxisEvent& axis, EventSink* sink);

  bool started_ = false;
  std::array<Pad, kMaxPads> pads_;
};

}  // namespace qd
