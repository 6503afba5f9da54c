// The drawing component's surfaces and palettes: 8-bit SDL surfaces under one game palette.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw.h"
#include "platform/pixels.h"

namespace qd {

struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

struct SdlPaletteDeleter {
  void operator()(SDL_Palette* p) const { SDL_FreePalette(p); }
};
using SdlPalettePtr = std::unique_ptr<SDL_Palette, SdlPaletteDeleter>;

// Handles are indexes: surface 0 is the back buffer, palettes start at 1. An unknown handle
// makes a call do nothing.
class SdlSurfaces {
 public:
  SdlSurfaces();

  // Makes the back buffer; false when SDL cannot.
  bool Reset(int32_t width, int32_t height);
  // Releases every surface and palette.
  void Release();

  int32_t CreatePalette(const PaletteEntry (&entries)[256]);
  void SetPalette(int32_t palette);
  int32_t CreateFromBitmap(const Bitmap& bitmap);
  // The same surface, showing the bitmap's own pixels instead of a copy of them.
  int32_t TakeBitmap(Bitmap&& bitmap);
  int32_t Create(int32_t width, int32_t height);
  int32_t Color(int32_t rgb) const;
  void Clear(int32_t surface, int32_t color);
  void Copy(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src, int32_t srcX,
            int32_t srcY, bool transparent);
  void Stretch(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src, int32_t srcX,
               int32_t srcY, int32_t srcW, int32_t srcH, bool transparent);

  // The pixels of a surface; an empty view for an unknown handle.
  PixelView View(int32_t surface) const;
  // The transparent colour of a surface, kNoKey when it has none.
  int Key(int32_t surface) const;
  // The palette in use as 0xAARRGGBB values.
  const uint32_t (&Argb() const)[256] { return argb_; }

 private:
  struct Surface {
    std::vector<uint8_t> pixels;  // a taken picture's pixels, which sdl shows
    SdlSurfacePtr sdl;
    int key = kNoKey;
  };

  static bool Usable(const Bitmap& bitmap);
  // Maps a picture's pixels into the game palette and adds its surface.
  int32_t AddPicture(SdlSurfacePtr surface, const PaletteEntry (&colors)[256],
                     std::vector<uint8_t> pixels = {});
  const Surface* Find(int32_t surface) const;
  int32_t Add(SdlSurfacePtr surface, int key, std::vector<uint8_t> pixels = {});
  SdlSurfacePtr MakeSurface(int32_t width, int32_t height) const;

  std::vector<Surface> surfaces_;                    // index = handle
  std::vector<std::vector<PaletteEntry>> palettes_;  // index = handle - 1
  PaletteEntry current_[256];
  bool paletteSet_ = false;  // until then pictures keep their own indexes
  uint32_t argb_[256];
  // Every surface shares this palette, so SDL copies indexes between them unchanged.
  SdlPalettePtr shared_;
};

}  // namespace qd
