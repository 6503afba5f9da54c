// The touch controls' events in SDL's queue.
#include "platform/sdl/sdl_touch.h"

#include "platform/host.h"

namespace qd {
namespace {

// SDL's own number for the game's touch events, asked for once.
uint32_t TouchEventType() {
  static const uint32_t type = SDL_RegisterEvents(1);
  return type;
}

bool IsControl(int32_t control) {
  return control == static_cast<int32_t>(TouchControl::Faster) ||
         control == static_cast<int32_t>(TouchControl::Slower) ||
         control == static_cast<int32_t>(TouchControl::Menu);
}

}  // namespace

bool PushTouchControl(int32_t control) {
  const uint32_t type = TouchEventType();
  if (!IsControl(control) || type == static_cast<uint32_t>(-1)) return false;
  SDL_Event event{};
  event.type = type;
  event.user.timestamp = SDL_GetTicks();
  event.user.code = control;
  return SDL_PushEvent(&event) == 1;
}

int16_t TouchControlOf(const SDL_Event& event) {
  if (event.type < SDL_USEREVENT || event.type != TouchEventType()) return 0;
  return IsControl(event.user.code) ? static_cast<int16_t>(event.user.code) : 0;
}

}  // namespace qd
