// A virtual game controller for tests.
#include "tests/pad/virtual_pad.h"

namespace qd::testing {
namespace {

// Drives an SDL virtual joystick as a test pad: construction attaches and opens it, the setters
// write raw states through the open handle, and unplugging closes and detaches it.
constexpr int kButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr int kAxes = SDL_CONTROLLER_AXIS_MAX;

// SDL scales a full axis -32768..32767 to a trigger's 0..32767.
int TriggerFromAxis(int axis) {
  return (axis + 32768) * 32767 / 65535;
}

}  // namespace

VirtualPad::VirtualPad(bool rumble) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = kAxes;
  desc.nbuttons = kButtons;
  desc.name = "Virtual Test Pad";
  desc.userdata = this;
  if (rumble) desc.Rumble = &VirtualPad::OnRumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return;
  joystick_ = SDL_JoystickOpen(index);
  id_ = SDL_JoystickInstanceID(joystick_);
  // Raw axis 0 is the middle of the range and scales to 16383, a half-pulled trigger, so rest has
  // to be set as -32768.
  SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
}

void VirtualPad::SetButton(SDL_GameControllerButton button, bool down) {
  SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::SetTrigger(SDL_GameControllerAxis trigger, int16_t value) {
  // Inverts the scaling by estimate and correction, ending on the lowest raw axis that gives the
  // value: 32767 starts at 32766, which scales to 32766, so it steps up once.
  int axis = value * 2 - 32768;
  while (TriggerFromAxis(axis) < value) ++axis;
  while (axis > -32768 && TriggerFromAxis(axis - 1) >= value) --axis;
  SDL_JoystickSetVirtualAxis(joystick_, trigger, static_cast<Sint16>(axis));
}

void VirtualPad::SetAxis(SDL_GameControllerAxis axis, int16_t value) {
  SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualPad::Unplug() {
  if (!joystick_) return;
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  // Detaching needs a device index, which shifts as pads come and go, so it is looked up by
  // instance ID.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
}

int SDLCALL VirtualPad::OnRumble(void* self, Uint16 low, Uint16 high) {
  // Zero strength on both motors is a stop, not a rumble.
  if (low != 0 || high != 0) static_cast<VirtualPad*>(self)->rumbles += 1;
  return 0;
}

}  // namespace qd::testing
