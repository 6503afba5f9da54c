// Which devices behind a renderer count as software rasterizers, whatever their interface, and
// which way of presenting the window then keeps.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/sdl/renderer_device.h"
#include "platform/sdl/sdl_window.h"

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

struct ChoiceCase {
  const char* label;
  const char* setting;  // QD_RENDERER's value; nullptr when it is not set
  RendererFound found;
  RendererKind path;  // Software: the window's own pixels; Accelerated: the renderer SDL made
};

constexpr auto kProcessor = RendererKind::Software;
constexpr auto kRenderer = RendererKind::Accelerated;
const char kWineLlvmpipe[] = "NVIDIA GeForce GTX 470 / llvmpipe (LLVM 15.0.6, 256 bits)";
const char kWarp[] = "Microsoft Basic Render Driver";
const char kLlvmpipe[] = "llvmpipe (LLVM 15.0.6, 256 bits)";
const char kAngleSwiftShader[] =
    "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader)";
const char kRtx[] = "NVIDIA GeForce RTX 3060";
const char kIntelGl[] = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";

// SDL's back ends as SDL names them, with the device names each reports.
const ChoiceCase kChoices[] = {
    // The automatic choice: the processor's path whenever the processor draws anyway.
    {"AutoD3d9OnWineLlvmpipe", nullptr, {true, "direct3d", kWineLlvmpipe}, kProcessor},
    {"AutoD3d11Warp", nullptr, {true, "direct3d11", kWarp}, kProcessor},
    {"AutoD3d12Warp", nullptr, {true, "direct3d12", kWarp}, kProcessor},
    {"AutoD3d9SwiftShader", nullptr, {true, "direct3d", "Google SwiftShader"}, kProcessor},
    {"AutoD3d11Gpu", nullptr, {true, "direct3d11", kRtx}, kRenderer},
    {"AutoD3d9NoName", nullptr, {true, "direct3d", ""}, kRenderer},
    {"AutoOpenGlLlvmpipe", nullptr, {true, "opengl", kLlvmpipe}, kProcessor},
    {"AutoOpenGlSoftpipe", nullptr, {true, "opengl", "softpipe"}, kProcessor},
    {"AutoOpenGlGpu", nullptr, {true, "opengl", kIntelGl}, kRenderer},
    {"AutoOpenGlNoName", nullptr, {true, "opengl", ""}, kRenderer},
    {"AutoGlesSwiftShader", nullptr, {true, "opengles2", kAngleSwiftShader}, kProcessor},
    {"AutoGlesLlvmpipe", nullptr, {true, "opengles2", kLlvmpipe}, kProcessor},
    {"AutoMetalGpu", nullptr, {true, "metal", "Apple M1"}, kRenderer},
    {"AutoSdlSoftware", nullptr, {true, "software", "software"}, kProcessor},
    {"AutoSdlSoftwareNoName", nullptr, {true, "software", ""}, kProcessor},
    {"AutoNoRenderer", nullptr, {false, "", ""}, kProcessor},
    // A value the game does not know is the automatic choice too.
    {"UnknownSettingD3d9Llvmpipe", "direct3d", {true, "direct3d", kWineLlvmpipe}, kProcessor},
    {"UnknownSettingD3d11Gpu", "direct3d", {true, "direct3d11", kRtx}, kRenderer},
    // Forced: the renderer stays, whatever draws behind it.
    {"AcceleratedD3d9OnWineLlvmpipe", "accelerated", {true, "direct3d", kWineLlvmpipe}, kRenderer},
    {"AcceleratedD3d11Warp", "accelerated", {true, "direct3d11", kWarp}, kRenderer},
    {"AcceleratedOpenGlLlvmpipe", "accelerated", {true, "opengl", kLlvmpipe}, kRenderer},
    {"AcceleratedD3d11Gpu", "accelerated", {true, "direct3d11", kRtx}, kRenderer},
    // Forced: the processor's path, even on a graphics card.
    {"SoftwareD3d11Gpu", "software", {true, "direct3d11", kRtx}, kProcessor},
    {"SoftwareOpenGlGpu", "software", {true, "opengl", kIntelGl}, kProcessor},
    {"SoftwareD3d9NoName", "software", {true, "direct3d", ""}, kProcessor},
};

// A failing row is named by its label, not by its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.label;
}

class RendererChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RendererChoice, TakesTheProcessorsPathWhenTheProcessorDraws) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(ChooseRenderer(RendererKindFromName(c.setting), c.found), c.path)
      << "QD_RENDERER=" << (c.setting ? c.setting : "(unset)") << ", " << c.found.backEnd
      << " on \"" << c.found.device << "\"";
}

INSTANTIATE_TEST_SUITE_P(Devices, RendererChoice, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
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
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    EXPECT_EQ(RendererDeviceName(renderer.get()), "software");
    EXPECT_TRUE(IsSoftwareRasterizer(RendererDeviceName(renderer.get())));
    const RendererFound found = FindRenderer(renderer.get());
    EXPECT_TRUE(found.made);
    EXPECT_EQ(found.backEnd, "software");
    EXPECT_EQ(found.device, "software");
    EXPECT_EQ(ChooseRenderer(RendererKind::Automatic, found), RendererKind::Software);
  }
  EXPECT_EQ(RendererDeviceName(nullptr), "");
  EXPECT_FALSE(FindRenderer(nullptr).made);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace qd::testing
