// Makes every SDL test headless before any test starts: SDL's dummy video and audio drivers,
// no desktop to reach, and a private folder for user data.
#include <cstdlib>

#include "tests/support/posix_shims.h"

namespace {

const bool kHeadless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("XDG_DATA_HOME", QD_TEST_DATA_HOME, 1);
  return true;
}();

}  // namespace
