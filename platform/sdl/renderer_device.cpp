// The device behind SDL's renderer: OpenGL's own name here, the system's interfaces in the
// system's file.
#include "platform/sdl/renderer_device.h"

#include <algorithm>
#include <cctype>

namespace qd {

namespace {

// Names, in lower case, that only a software rasterizer gives: one table for every interface.
constexpr const char* kSoftwareNames[] = {
    "llvmpipe",                       // Mesa, OpenGL and Vulkan (lavapipe names itself so too)
    "softpipe",                       // Mesa's reference rasterizer
    "swrast",                         // Mesa's classic one, and its DRI driver
    "software rasterizer",            // Mesa's older name for swrast
    "microsoft basic render driver",  // Direct3D 11/12 on WARP
    "gdi generic",                    // Windows' own OpenGL 1.1
    "swiftshader",                    // Google's, behind OpenGL ES, Vulkan or Direct3D 9
    "software",                       // SDL's own software renderer
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// OpenGL's GL_RENDERER of the renderer's context, current while the renderer is the last made.
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

bool IsSoftwareRasterizer(const std::string& device) {
  const std::string name = Lower(device);
  for (const char* soft : kSoftwareNames) {
    if (name.find(soft) != std::string::npos) return true;
  }
  return false;
}

std::string RendererDeviceName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
  const std::string name = info.name;
  if (name == "software") return name;
  if (name.rfind("opengl", 0) == 0) return GlRendererName();
  return SystemRendererDevice(renderer, name);
}

RendererFound FindRenderer(SDL_Renderer* renderer) {
  RendererFound found;
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return found;
  found.made = true;
  found.backEnd = info.name ? info.name : "";
  found.device = RendererDeviceName(renderer);
  return found;
}

}  // namespace qd
