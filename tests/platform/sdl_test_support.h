// A started SDL platform for the SDL layer's tests (dummy drivers, see CMakeLists.txt).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace qd::testing {

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    platform = SdlPlatform::Create(error);
    ASSERT_NE(platform, nullptr) << error;
  }
  void TearDown() override { platform.reset(); }

  std::unique_ptr<SdlPlatform> platform;
};

// A picture whose colours are the given palette.
inline Bitmap MakeBitmap(int32_t w, int32_t h, std::vector<uint8_t> pixels,
                         const PaletteEntry (&colors)[256]) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels = std::move(pixels);
  for (int i = 0; i < 256; ++i) b.colors[i] = colors[i];
  return b;
}

// Index i is (i, 255 - i, i * 7): all 256 colours differ.
inline void DistinctPalette(PaletteEntry (&p)[256]) {
  for (int i = 0; i < 256; ++i) {
    p[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                        static_cast<uint8_t>(i * 7), 0};
  }
}

// Queues a key-down as the window system would deliver it.
inline void PushKey(SDL_Keycode key, uint16_t mod, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace qd::testing
