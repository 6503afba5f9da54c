// Which devices behind a renderer count as software rasterizers, whatever their interface.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/renderer_device.h"

namespace qd::testing {
namespace {

// Checks the name matching of IsSoftwareRasterizer on a table of device strings, one generated
// test per row, and then on a live renderer. The table tests need no SDL start-up. The last test
// makes SDL's own software renderer and passes the name read by RendererDeviceName to the same
// matcher, so the two functions are shown to agree.
struct DeviceCase {
  const char* label;
  const char* device;
  // "LLVM" alone must not give true: the Radeon row holds "LLVM 15.0.6" and is hardware, while
  // "LLVMPIPE (LLVM 15)" is software, whatever its case.
  bool software;
};

// As the devices name themselves: OpenGL's GL_RENDERER, Direct3D's adapter description, Vulkan's
// device name, and what the device query of the Direct3D renderers gives under Wine.
const DeviceCase kDevices[] = {
    {"MesaLlvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
    {"MesaSoftpipe", "softpipe", true},
    {"MesaSwrast", "Mesa DRI swrast", true},
    {"MesaOldSoftwareRasterizer", "Software Rasterizer", true},
    {"Warp", "Microsoft Basic Render Driver", true},
    {"WindowsOpenGl11", "GDI Generic", true},
    {"SwiftShader", "Google SwiftShader", true},
    {"SwiftShaderAngle", "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader)",
     true},
    {"Lavapipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
    {"SdlSoftware", "software", true},
    {"WineD3dOnLlvmpipe", "NVIDIA GeForce GTX 470 / llvmpipe (LLVM 15.0.6, 256 bits)", true},
    {"UpperCase", "LLVMPIPE (LLVM 15)", true},
    {"MesaIntel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
    {"MesaRadeon", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
    {"Nvidia", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
    {"D3dIntel", "Intel(R) Iris(R) Xe Graphics", false},
    {"WineD3dOnRadeon", "AMD Radeon RX 6600 / AMD Radeon RX 6600 (navi23, LLVM 15.0.6)", false},
    {"VirtualMachine", "SVGA3D; build: RELEASE; LLVM;", false},
    {"Unknown", "", false},
};

class SoftwareDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(SoftwareDevice, IsKnownByItsName) {
  EXPECT_EQ(IsSoftwareRasterizer(GetParam().device), GetParam().software) << GetParam().device;
}

INSTANTIATE_TEST_SUITE_P(Names, SoftwareDevice, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) {
                           // Test names must be unique and take no spaces or brackets, so the
                           // label is used; two rows even share one device string. The Warp row
                           // runs as Names/SoftwareDevice.IsKnownByItsName/Warp.
                           return std::string(info.param.label);
                         });

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

TEST(RendererDevice, SdlsOwnSoftwareRendererIsTheProcessor) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    // The renderer draws into this surface without owning it, so the surface is declared first and
    // destroyed last. The inner block ends both before the video subsystem is shut down.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    EXPECT_EQ(RendererDeviceName(renderer.get()), "software");
    EXPECT_TRUE(IsSoftwareRasterizer(RendererDeviceName(renderer.get())));
  }
  // No renderer gives an empty name, which the "Unknown" row counts as not software.
  EXPECT_EQ(RendererDeviceName(nullptr), "");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace qd::testing
