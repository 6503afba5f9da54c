// The SDL drawing component: copies byte for byte as the pixel rule says, pictures mapped into
// the game palette, the transparent colour, and a frame presented through the palette.
#include <gtest/gtest.h>

#include <cstring>

#include "copy_cases.h"
#include "sdl_test_support.h"

namespace qd::testing {
namespace {

class SdlDrawTest : public SdlPlatformTest {
 protected:
  void SetUp() override {
    SdlPlatformTest::SetUp();
    ASSERT_NE(platform->ddInit(0, 800, 600, 5), 0);
    DistinctPalette(palette);
    platform->ddSetPalette(0, platform->ddCreatePalette(palette));
  }

  // A surface of the case's destination size holding `pixels`.
  int32_t DestinationSurface(int32_t w, int32_t h, const std::vector<uint8_t>& pixels) {
    const int32_t dest = (w == 800 && h == 600) ? 0 : platform->ddCreateSurface(w, h);
    const int32_t content = platform->ddCreateSurfaceFromBitmap(MakeBitmap(w, h, pixels, palette));
    platform->ddBltFast(dest, 0, 0, w, h, content, 0, 0, false);
    return dest;
  }

  std::string Compare(const std::vector<uint8_t>& expected, int32_t surface) {
    const PixelView v = platform->View(surface);
    return FirstDifference(expected, v.pixels, v.width, v.height, v.pitch);
  }

  PaletteEntry palette[256];
};

std::string CaseName(const ::testing::TestParamInfo<CopyCase>& info) {
  return info.param.name;
}

class SdlCopyTest : public SdlDrawTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(SdlCopyTest, BltFastAndBitBltFollowThePixelRule) {
  const CopyCase& c = GetParam();
  const std::vector<uint8_t> src = NoisePicture(c.srcW, c.srcH, 77);
  const std::vector<uint8_t> before = NoisePicture(c.dstW, c.dstH, 5);
  std::vector<uint8_t> expected = before;
  ReferenceCopy(expected, c.dstW, c.dstH, src, c.srcW, c.srcH, c, c.keyed ? src[0] : kNoKey);

  const int32_t source =
      platform->ddCreateSurfaceFromBitmap(MakeBitmap(c.srcW, c.srcH, src, palette));
  const int32_t dest = DestinationSurface(c.dstW, c.dstH, before);
  platform->ddBltFast(dest, c.x, c.y, c.w, c.h, source, c.sx, c.sy, c.keyed);
  EXPECT_EQ(Compare(expected, dest), "") << "ddBltFast";

  const int32_t dest2 = DestinationSurface(c.dstW, c.dstH, before);
  platform->ddBitBlt(dest2, c.x, c.y, c.w, c.h, source, c.sx, c.sy, c.keyed);
  EXPECT_EQ(Compare(expected, dest2), "") << "ddBitBlt";
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlCopyTest, ::testing::ValuesIn(PlainCopyCases()), CaseName);

class SdlStretchTest : public SdlDrawTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(SdlStretchTest, StretchBltFollowsThePixelRule) {
  const CopyCase& c = GetParam();
  const std::vector<uint8_t> src = NoisePicture(c.srcW, c.srcH, 91);
  std::vector<uint8_t> expected = NoisePicture(c.dstW, c.dstH, 6);
  const int32_t dest = DestinationSurface(c.dstW, c.dstH, expected);
  ReferenceStretch(expected, c.dstW, c.dstH, src, c.srcW, c.srcH, c, c.keyed ? src[0] : kNoKey);

  const int32_t source =
      platform->ddCreateSurfaceFromBitmap(MakeBitmap(c.srcW, c.srcH, src, palette));
  platform->ddStretchBlt(dest, c.x, c.y, c.w, c.h, source, c.sx, c.sy, c.sw, c.sh, c.keyed);
  EXPECT_EQ(Compare(expected, dest), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlStretchTest, ::testing::ValuesIn(StretchCases()), CaseName);

TEST_F(SdlDrawTest, PictureColoursAreMappedIntoTheGamePalette) {
  // The picture lists the game's colours in reverse order: its index i is game index 255 - i.
  PaletteEntry reversed[256];
  for (int i = 0; i < 256; ++i) reversed[i] = palette[255 - i];
  const std::vector<uint8_t> pixels = {0, 1, 2, 200, 255, 17};
  const int32_t s = platform->ddCreateSurfaceFromBitmap(MakeBitmap(3, 2, pixels, reversed));
  const PixelView v = platform->View(s);
  ASSERT_EQ(v.width, 3);
  ASSERT_EQ(v.height, 2);
  const uint8_t want[2][3] = {{255, 254, 253}, {55, 0, 238}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(v.pixels[y * v.pitch + x], want[y][x]) << x << "," << y;
  }
  // The transparent colour is the top-left pixel after mapping.
  EXPECT_EQ(platform->Surfaces().Key(s), 255);
}

// A surface that takes its picture's pixels over is the copied surface, without the copy: the
// same mapped pixels and transparent colour, drawn the same, at widths whose rows are not
// four bytes apart as well.
TEST_F(SdlDrawTest, TakenPicturesShowTheirOwnPixelsLikeCopiedOnes) {
  PaletteEntry reversed[256];
  for (int i = 0; i < 256; ++i) reversed[i] = palette[255 - i];
  const struct { int32_t w, h; } sizes[] = {{3, 2}, {5, 3}, {8, 1}, {1, 4}, {590, 390}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    const std::vector<uint8_t> pixels = NoisePicture(size.w, size.h, 31);
    const int32_t copied =
        platform->ddCreateSurfaceFromBitmap(MakeBitmap(size.w, size.h, pixels, reversed));
    Bitmap picture = MakeBitmap(size.w, size.h, pixels, reversed);
    const uint8_t* storage = picture.pixels.data();
    const int32_t taken = platform->CreateSurfaceTakingBitmap(std::move(picture));
    ASSERT_NE(taken, 0);
    const PixelView a = platform->View(copied);
    const PixelView b = platform->View(taken);
    EXPECT_EQ(b.pixels, storage) << "the picture's pixels are shown, not a copy";
    ASSERT_EQ(b.width, size.w);
    ASSERT_EQ(b.height, size.h);
    std::vector<uint8_t> want;
    for (int32_t y = 0; y < size.h; ++y)
      want.insert(want.end(), a.pixels + y * a.pitch, a.pixels + y * a.pitch + size.w);
    EXPECT_EQ(FirstDifference(want, b.pixels, b.width, b.height, b.pitch), "");
    EXPECT_EQ(platform->Surfaces().Key(taken), platform->Surfaces().Key(copied));
    platform->ddClear(0, 1);
    platform->ddBltFast(0, 7, 9, size.w, size.h, copied, 0, 0, true);
    const PixelView back = platform->View(0);
    const std::vector<uint8_t> drawn(back.pixels, back.pixels + back.pitch * back.height);
    platform->ddClear(0, 1);
    platform->ddBltFast(0, 7, 9, size.w, size.h, taken, 0, 0, true);
    EXPECT_EQ(FirstDifference(drawn, back.pixels, back.width, back.height, back.pitch), "");
  }
  EXPECT_EQ(platform->CreateSurfaceTakingBitmap(Bitmap{}), 0);
}

TEST_F(SdlDrawTest, ColoursMissingFromTheGamePaletteTakeTheNearest) {
  PaletteEntry own[256];
  DistinctPalette(own);
  own[9] = PaletteEntry{250, 6, 0, 0};  // a colour the game palette lacks
  const std::vector<uint8_t> pixels = {9, 10};
  const int32_t s = platform->ddCreateSurfaceFromBitmap(MakeBitmap(2, 1, pixels, own));
  const PixelView v = platform->View(s);
  EXPECT_EQ(v.pixels[0], NearestColor(palette, 250, 6, 0));
  EXPECT_NE(v.pixels[0], 9);
  EXPECT_EQ(v.pixels[1], 10);
}

TEST_F(SdlDrawTest, TransparentCopySkipsOnlyTheTopLeftColour) {
  const std::vector<uint8_t> sprite = {7, 1, 7, 2};  // top-left 7 is transparent
  const int32_t s = platform->ddCreateSurfaceFromBitmap(MakeBitmap(4, 1, sprite, palette));
  platform->ddClear(0, 50);
  platform->ddBltFast(0, 10, 10, 4, 1, s, 0, 0, true);
  const PixelView back = platform->View(0);
  const uint8_t* row = back.pixels + 10 * back.pitch + 10;
  EXPECT_EQ((std::vector<uint8_t>(row, row + 4)), (std::vector<uint8_t>{50, 1, 50, 2}));
  platform->ddBltFast(0, 10, 10, 4, 1, s, 0, 0, false);
  EXPECT_EQ((std::vector<uint8_t>(row, row + 4)), sprite);
}

TEST_F(SdlDrawTest, EmptySurfacesAreCopiedWhole) {
  const int32_t work = platform->ddCreateSurface(5, 2);
  ASSERT_NE(work, 0);
  platform->ddClear(work, 0);
  platform->ddClear(0, 9);
  platform->ddBltFast(0, 0, 0, 5, 2, work, 0, 0, true);  // no transparent colour of its own
  EXPECT_EQ(platform->View(0).pixels[4], 0);
}

TEST_F(SdlDrawTest, ColorFindsTheGameIndexOfAnRgbValue) {
  EXPECT_EQ(platform->ddColor(0), NearestColor(palette, 0, 0, 0));
  // Red in the low byte, blue in the high byte.
  EXPECT_EQ(platform->ddColor(0x00D2E11E), 30);  // (30, 225, 210) is index 30
}

TEST_F(SdlDrawTest, UnknownHandlesDoNothing) {
  platform->ddClear(0, 3);
  platform->ddBltFast(0, 0, 0, 10, 10, 999, 0, 0, false);
  platform->ddStretchBlt(0, 0, 0, 10, 10, -1, 0, 0, 5, 5, false);
  platform->ddClear(77, 1);
  platform->ddBltFast(55, 0, 0, 10, 10, 0, 0, 0, false);
  std::vector<uint8_t> all3(800 * 600, 3);
  EXPECT_EQ(Compare(all3, 0), "");
  EXPECT_EQ(platform->ddCreateSurface(0, 10), 0);
  EXPECT_EQ(platform->ddCreateSurfaceFromBitmap(Bitmap{}), 0);
}

TEST_F(SdlDrawTest, FlipShowsTheBackBufferThroughThePalette) {
  ASSERT_TRUE(platform->Window().IsOpen());
  platform->ddClear(0, 30);  // game colour (30, 225, 210)
  platform->ddFlip();
  SDL_Surface* screen = SDL_GetWindowSurface(platform->Window().Handle());
  ASSERT_NE(screen, nullptr) << SDL_GetError();
  SDL_LockSurface(screen);
  const auto* row = static_cast<const uint8_t*>(screen->pixels) + (screen->h / 2) * screen->pitch;
  Uint32 centre = 0;
  std::memcpy(&centre, row + (screen->w / 2) * screen->format->BytesPerPixel,
              screen->format->BytesPerPixel);
  SDL_UnlockSurface(screen);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(centre, screen->format, &r, &g, &b);
  EXPECT_EQ(r, 30);
  EXPECT_EQ(g, 225);
  EXPECT_EQ(b, 210);
}

// The window's own pixels (the processor's path, which the dummy display uses).
class SdlWindowSurfaceTest : public SdlDrawTest {
 protected:
  void SetUp() override {
    SdlDrawTest::SetUp();
    ASSERT_TRUE(platform->Window().OnWindowSurface()) << platform->Window().RendererName();
  }
  // Makes the window w x h pixels, as a window manager would, without showing anything.
  void Resize(int32_t w, int32_t h) {
    SDL_Window* window = platform->Window().Handle();
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, w, h);
  }
  // The colour of a window pixel as (r, g, b) packed 0xRRGGBB.
  static uint32_t Rgb(SDL_Surface* s, int32_t x, int32_t y) {
    Uint32 v = 0;
    std::memcpy(&v, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
  }
  static uint32_t GameRgb(const PaletteEntry& e) {
    return uint32_t{e.red} << 16 | uint32_t{e.green} << 8 | e.blue;
  }
  // Counts window pixels outside the fit that are not black, and pixels inside it that are
  // not `inside`.
  void CheckPicture(int32_t w, int32_t h, uint32_t inside, const char* when) {
    SDL_Surface* s = SDL_GetWindowSurface(platform->Window().Handle());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, w) << when;
    ASSERT_EQ(s->h, h) << when;
    const FitRect fit = FitPicture(w, h, 800, 600);
    const FitRect shown = platform->Window().PictureRect();
    EXPECT_EQ(shown.x, fit.x) << when;
    EXPECT_EQ(shown.y, fit.y) << when;
    EXPECT_EQ(shown.w, fit.w) << when;
    EXPECT_EQ(shown.h, fit.h) << when;
    int32_t badBar = 0, badPicture = 0;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const bool in = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
        const uint32_t c = Rgb(s, x, y);
        if (!in && c != 0) ++badBar;
        if (in && c != inside) ++badPicture;
      }
    }
    EXPECT_EQ(badBar, 0) << when << ": bar pixels that are not black";
    EXPECT_EQ(badPicture, 0) << when << ": picture pixels of another frame";
  }
};

TEST_F(SdlWindowSurfaceTest, BarsAreBlackAndThePictureCentredAtEverySize) {
  const struct {
    int32_t w, h;
  } sizes[] = {{800, 600},   {1920, 1080}, {1280, 1024}, {1001, 999},
               {2560, 1440}, {640, 480},   {1600, 1200}, {3840, 2160}};
  for (const auto& size : sizes) {
    Resize(size.w, size.h);
    platform->ddClear(0, 30);
    platform->ddFlip();
    const std::string when = std::to_string(size.w) + "x" + std::to_string(size.h);
    CheckPicture(size.w, size.h, GameRgb(palette[30]), when.c_str());
  }
}

TEST_F(SdlWindowSurfaceTest, ASizeChangeBetweenFramesLeavesNothingOfTheOldFrame) {
  Resize(1920, 1080);
  platform->ddClear(0, 30);
  platform->ddFlip();
  // The window changes size before the next frame; that frame alone is on view, whole.
  Resize(1280, 1024);
  platform->ddClear(0, 40);
  platform->ddFlip();
  CheckPicture(1280, 1024, GameRgb(palette[40]), "next frame at the new size");
  // Back to a wider window, where the old frame's bars would show as picture if kept.
  Resize(2560, 1440);
  platform->ddClear(0, 50);
  platform->ddFlip();
  CheckPicture(2560, 1440, GameRgb(palette[50]), "next frame wider again");
}

TEST_F(SdlWindowSurfaceTest, TheWindowShowsTheLastPictureAgainWhenItsSizeChanges) {
  platform->ddClear(0, 30);
  platform->ddFlip();
  platform->ddClear(0, 60);  // drawn but not flipped: not what the player is shown
  Resize(1600, 1200);
  // The game draws nothing more; the size change reaches the platform through the pump.
  platform->PumpEvents();
  CheckPicture(1600, 1200, GameRgb(palette[30]), "after the pump");
  Resize(1920, 1080);
  platform->WaitForEvent();  // and while the game waits for input
  CheckPicture(1920, 1080, GameRgb(palette[30]), "after the idle wait");
}

TEST_F(SdlWindowSurfaceTest, UncoveringTheWindowShowsThePictureAgain) {
  platform->ddClear(0, 30);
  platform->ddFlip();
  SDL_Surface* s = SDL_GetWindowSurface(platform->Window().Handle());
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 255));  // what a cover left behind
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  e.window.windowID = platform->Window().Id();
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  platform->WaitForEvent();
  CheckPicture(s->w, s->h, GameRgb(palette[30]), "after the expose");
}

TEST_F(SdlWindowSurfaceTest, TheWindowedModeIsAWholeMultipleOfThePicture) {
  platform->ddClear(0, 30);
  platform->ddFlip();
  PushKey(SDLK_RETURN, KMOD_LALT);  // Alt+Enter
  platform->PumpEvents();
  int w = 0, h = 0;
  SDL_GetWindowSize(platform->Window().Handle(), &w, &h);
  EXPECT_EQ(w % 800, 0);
  EXPECT_EQ(w / 800 * 600, h);
  CheckPicture(w, h, GameRgb(palette[30]), "windowed");
}

TEST_F(SdlDrawTest, QuitReleasesEverything) {
  const int32_t s = platform->ddCreateSurface(4, 4);
  ASSERT_NE(s, 0);
  platform->ddQuit();
  EXPECT_FALSE(platform->Window().IsOpen());
  EXPECT_EQ(platform->View(s).pixels, nullptr);
  EXPECT_EQ(platform->View(0).pixels, nullptr);
  platform->ddFlip();  // nothing to show, nothing happens
}

}  // namespace
}  // namespace qd::testing
