// Gamepads: the button and trigger table, hot-plugging, trigger thresholds and rumble.
#include "platform/sdl/sdl_gamepad.h"

namespace qd {
namespace {

struct PadButtonRow {
  SDL_GameControllerButton button;
  PadKey key;
};

// Buttons are named by where they sit (south, east, ...), whatever the pad prints on them.
// Faster and slower sit where racing games put them: the right trigger and the shoulder above
// it accelerate, the left ones brake. The D-pad repeats the arrow keys as the key hints show
// them (Left faster, Right slower). Sticks do nothing: every speed step can overheat the ride,
// and a stick that drifts or is nudged while held would give steps nobody meant.
constexpr PadButtonRow kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, {kKeySpace, 0}},             // south: play, start the ride
    {SDL_CONTROLLER_BUTTON_START, {kKeySpace, 0}},         // as south
    {SDL_CONTROLLER_BUTTON_X, {kKeySpace, kShiftMask}},    // west: the demo
    {SDL_CONTROLLER_BUTTON_Y, {kKeySpace, kShiftMask}},    // north: as west
    {SDL_CONTROLLER_BUTTON_B, {kKeyEsc, 0}},               // east: abort, back, quit
    {SDL_CONTROLLER_BUTTON_BACK, {kKeyEsc, 0}},            // as east
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {kKeyLeft, 0}},      // faster
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {kKeyLeft, 0}},  // faster
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {kKeyRight, 0}},    // slower
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {kKeyRight, 0}},  // slower
};

struct PadAxisRow {
  SDL_GameControllerAxis axis;
  PadKey key;
};

constexpr PadAxisRow kPadTriggers[] = {
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, {kKeyLeft, 0}},  // faster
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, {kKeyRight, 0}},  // slower
};

constexpr uint16_t kRumbleStrength = 0xC000;
constexpr uint32_t kRumbleMs = 250;

void Send(EventSink* sink, PadKey key) {
  if (sink && key.keyCode != 0) sink->PadButtonDown(key.keyCode, key.shift);
}

}  // namespace

PadKey KeyForPadButton(uint8_t button) {
  for (const PadButtonRow& row : kPadButtons) {
    if (row.button == button) return row.key;
  }
  return PadKey{0, 0};
}

PadKey KeyForPadAxis(uint8_t axis) {
  for (const PadAxisRow& row : kPadTriggers) {
    if (row.axis == axis) return row.key;
  }
  return PadKey{0, 0};
}

SdlGamepads::SdlGamepads() {
  // South is the button under the right thumb on every pad, also where a Nintendo pad
  // prints "B" on it.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // SDL reads its own mapping database and SDL_GAMECONTROLLERCONFIG here, and reports every
  // pad already plugged in as an added device at the next pump.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlGamepads::~SdlGamepads() {
  for (Pad& pad : pads_) pad.controller.reset();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::Deliver(const SDL_Event& event, EventSink* sink) {
  if (!started_) return;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);  // a device index
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);  // an instance id
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // SDL reports a button only when it changes, so a held button gives one key-down.
      if (Find(event.cbutton.which)) Send(sink, KeyForPadButton(event.cbutton.button));
      break;
    case SDL_CONTROLLERAXISMOTION:
      Axis(event.caxis, sink);
      break;
    default:
      break;
  }
}

void SdlGamepads::Axis(const SDL_ControllerAxisEvent& axis, EventSink* sink) {
  const PadKey key = KeyForPadAxis(axis.axis);
  Pad* pad = Find(axis.which);
  if (key.keyCode == 0 || !pad) return;
  bool& down = pad->triggerDown[axis.axis];
  if (!down && axis.value >= kTriggerPress) {
    down = true;
    Send(sink, key);
  } else if (down && axis.value < kTriggerRelease) {
    down = false;
  }
}

void SdlGamepads::Rumble() {
  for (Pad& pad : pads_) {
    // A pad without rumble says so by an error, which changes nothing for the game.
    if (pad.controller) {
      SDL_GameControllerRumble(pad.controller.get(), kRumbleStrength, kRumbleStrength, kRumbleMs);
    }
  }
}

int SdlGamepads::Count() const {
  int n = 0;
  for (const Pad& pad : pads_) n += pad.controller ? 1 : 0;
  return n;
}

SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID id) {
  for (Pad& pad : pads_) {
    if (pad.controller && pad.id == id) return &pad;
  }
  return nullptr;
}

void SdlGamepads::Open(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || Find(id)) return;
  for (Pad& pad : pads_) {
    if (pad.controller) continue;
    pad.controller.reset(SDL_GameControllerOpen(deviceIndex));
    pad.id = id;
    pad.triggerDown = {};
    return;
  }
}

void SdlGamepads::Close(SDL_JoystickID id) {
  if (Pad* pad = Find(id)) {
    pad->controller.reset();
    pad->id = -1;
  }
}

}  // namespace qd
