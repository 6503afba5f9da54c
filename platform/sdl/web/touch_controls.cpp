// What the page's touch controls call (web/touch.js): a tap of one control, queued for the
// game's event pump. Returns 1 when it was queued.
#include <emscripten.h>

#include "platform/sdl/sdl_touch.h"

extern "C" EMSCRIPTEN_KEEPALIVE int qd_touch_control(int control) {
  return qd::PushTouchControl(control) ? 1 : 0;
}
