// The on-screen touch controls of a touch screen reach the game through SDL's one event queue,
// as events of their own type: the same pump delivers them in their order among the keys and
// clicks, and a tap on a control is never a click on the picture.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace qd {

// Queues a tap of the control (a TouchControl value); false when control names none or the
// queue refuses it (SDL not started, the queue full).
bool PushTouchControl(int32_t control);
// The control that a queued event carries, or 0 for any other event.
int16_t TouchControlOf(const SDL_Event& event);

}  // namespace qd
