// The device behind SDL's renderer: this system's renderers all speak OpenGL (or WebGL), whose
// name the common part reads.
#include "platform/sdl/renderer_device.h"

namespace qd {

std::string SystemRendererDevice(SDL_Renderer*, const std::string&) {
  return "";
}

}  // namespace qd
