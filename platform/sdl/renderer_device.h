// What stands behind SDL's renderer: the device that draws, and whether it is the processor.
#pragma once

#include <SDL.h>

#include <string>

namespace qd {

// Whether a device of this name draws on the processor (a software rasterizer: Mesa's llvmpipe,
// softpipe and swrast, Microsoft's Basic Render Driver and GDI Generic, SwiftShader, SDL's own
// software renderer), whichever interface (OpenGL, Direct3D, Vulkan) it answers through.
bool IsSoftwareRasterizer(const std::string& device);

// The names of the devices behind the renderer, as far as they can be read ("" when none).
std::string RendererDeviceName(SDL_Renderer* renderer);

// What stands behind a renderer SDL made: SDL's name for its back end ("direct3d",
// "direct3d11", "opengl", "software", ...) and the names of its devices.
struct RendererFound {
  bool made = false;  // whether SDL made a renderer at all
  std::string backEnd;
  std::string device;
};

// What stands behind this renderer; not made for none.
RendererFound FindRenderer(SDL_Renderer* renderer);

// The system's own part of RendererDeviceName: the device behind a renderer of its own
// interfaces (Direct3D on Windows, and the host's OpenGL that Wine draws Direct3D with); ""
// for others.
std::string SystemRendererDevice(SDL_Renderer* renderer, const std::string& rendererName);

}  // namespace qd
