// The drawing component's surfaces and palettes.
#include "platform/sdl/sdl_surfaces.h"

#include <algorithm>
#include <cstring>

namespace qd {

// Starts with a grey ramp, entry i being (i, i, i), so colour lookups and the ARGB table work
// before any palette is chosen. paletteSet_ stays false, so pictures are not mapped to this ramp.
SdlSurfaces::SdlSurfaces() : shared_(SDL_AllocPalette(256)) {
  for (int i = 0; i < 256; ++i) {
    current_[i].red = current_[i].green = current_[i].blue = static_cast<uint8_t>(i);
  }
  PaletteToArgb(current_, argb_);
}

// Every earlier handle ends here, even when the new back buffer cannot be made. The back buffer
// has to be the first surface added after the release, because that gives it handle 0.
bool SdlSurfaces::Reset(int32_t width, int32_t height) {
  Release();
  SdlSurfacePtr back = MakeSurface(width, height);
  if (!back) return false;
  Add(std::move(back), kNoKey);
  return true;
}

// The colours in use and paletteSet_ survive, so pictures loaded afterwards are still mapped to
// the last palette set.
void SdlSurfaces::Release() {
  surfaces_.clear();
  palettes_.clear();
}

int32_t SdlSurfaces::CreatePalette(const PaletteEntry (&entries)[256]) {
  palettes_.emplace_back(entries, entries + 256);
  return static_cast<int32_t>(palettes_.size());
}

// The entries are copied, so the colours stay in use after the palette list is cleared. Surfaces
// that already exist keep their indexes; only pictures added later are mapped to the new colours.
void SdlSurfaces::SetPalette(int32_t palette) {
  if (palette < 1 || palette > static_cast<int32_t>(palettes_.size())) return;
  std::copy_n(palettes_[palette - 1].begin(), 256, current_);
  paletteSet_ = true;
  PaletteToArgb(current_, argb_);
}

bool SdlSurfaces::Usable(const Bitmap& bitmap) {
  // Widening before the multiplication keeps a large width times height from overflowing 32 bits.
  return bitmap.width > 0 && bitmap.height > 0 &&
         bitmap.pixels.size() >= static_cast<size_t>(bitmap.width) * bitmap.height;
}

// Failure returns 0, which is also the back buffer's handle, so a picture's own handle is above 0
// once Reset has succeeded.
int32_t SdlSurfaces::CreateFromBitmap(const Bitmap& bitmap) {
  if (!Usable(bitmap)) return 0;
  SdlSurfacePtr surface = MakeSurface(bitmap.width, bitmap.height);
  if (!surface) return 0;
  const PixelView picture{const_cast<uint8_t*>(bitmap.pixels.data()), bitmap.width, bitmap.width,
                          bitmap.height};
  const PixelView view{static_cast<uint8_t*>(surface->pixels), surface->pitch, bitmap.width,
                       bitmap.height};
  CopyPixels(view, 0, 0, bitmap.width, bitmap.height, picture, 0, 0, kNoKey);
  return AddPicture(std::move(surface), bitmap.colors);
}

int32_t SdlSurfaces::TakeBitmap(Bitmap&& bitmap) {
  if (!Usable(bitmap)) return 0;
  // The surface's rows are the bitmap's rows, one width apart; moving the vector keeps its
  // storage where the surface points.
  std::vector<uint8_t> pixels = std::move(bitmap.pixels);
  // SDL does not free pixels handed to it this way, so the vector has to be stored beside the
  // surface and outlive it.
  SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), bitmap.width, bitmap.height, 8, bitmap.width, SDL_PIXELFORMAT_INDEX8));
  if (!surface) return 0;
  if (shared_) SDL_SetSurfacePalette(surface.get(), shared_.get());
  return AddPicture(std::move(surface), bitmap.colors, std::move(pixels));
}

int32_t SdlSurfaces::AddPicture(SdlSurfacePtr surface, const PaletteEntry (&colors)[256],
                                std::vector<uint8_t> pixels) {
  const PixelView view{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w,
                       surface->h};
  if (paletteSet_) {
    uint8_t map[256];
    BuildColorMap(colors, current_, map);
    MapPixels(view, map);
  }
  // The top left pixel gives the transparent colour, read after the mapping because copies compare
  // mapped indexes: if that pixel was 5 and the map turns 5 into 200, the key is 200.
  return Add(std::move(surface), view.pixels[0], std::move(pixels));
}

int32_t SdlSurfaces::Create(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  SdlSurfacePtr surface = MakeSurface(width, height);
  if (!surface) return 0;
  return Add(std::move(surface), kNoKey);
}

// For example, 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF. The answer is an index into
// the palette in use at the time of the call.
int32_t SdlSurfaces::Color(int32_t rgb) const {
  // A colour as the game writes it: red in the low byte, then green, then blue.
  const auto r = static_cast<uint8_t>(rgb & 0xFF);
  const auto g = static_cast<uint8_t>((rgb >> 8) & 0xFF);
  const auto b = static_cast<uint8_t>((rgb >> 16) & 0xFF);
  return NearestColor(current_, r, g, b);
}

void SdlSurfaces::Clear(int32_t surface, int32_t color) {
  // The colour is a palette index, of which only the low byte counts.
  if (Find(surface)) FillPixels(View(surface), static_cast<uint8_t>(color));
}

void SdlSurfaces::Copy(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                       int32_t srcX, int32_t srcY, bool transparent) {
  const Surface* d = Find(dest);
  const Surface* s = Find(src);
  if (!d || !s) return;
  // Transparency follows the source's key; a source without one is copied whole even when
  // transparent is set.
  CopyPixels(View(dest), x, y, w, h, View(src), srcX, srcY, transparent ? s->key : kNoKey);
}

void SdlSurfaces::Stretch(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                          int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                          bool transparent) {
  const Surface* d = Find(dest);
  const Surface* s = Find(src);
  if (!d || !s) return;
  StretchPixels(View(dest), x, y, w, h, View(src), srcX, srcY, srcW, srcH,
                transparent ? s->key : kNoKey);
}

// The view borrows the surface's memory and must not be used after Release or Reset.
PixelView SdlSurfaces::View(int32_t surface) const {
  const Surface* s = Find(surface);
  if (!s) return PixelView{};
  SDL_Surface* sdl = s->sdl.get();
  return PixelView{static_cast<uint8_t*>(sdl->pixels), sdl->pitch, sdl->w, sdl->h};
}

int SdlSurfaces::Key(int32_t surface) const {
  const Surface* s = Find(surface);
  return s ? s->key : kNoKey;
}

// The pointer is good only until the next Add, which may move the list's elements.
const SdlSurfaces::Surface* SdlSurfaces::Find(int32_t surface) const {
  if (surface < 0 || surface >= static_cast<int32_t>(surfaces_.size())) return nullptr;
  return &surfaces_[surface];
}

int32_t SdlSurfaces::Add(SdlSurfacePtr surface, int key, std::vector<uint8_t> pixels) {
  if (key != kNoKey) SDL_SetColorKey(surface.get(), SDL_TRUE, static_cast<Uint32>(key));
  // Moving the vector leaves its storage in place, so the surface's pixel pointer stays right here
  // and when the list grows.
  surfaces_.push_back(Surface{std::move(pixels), std::move(surface), key});
  return static_cast<int32_t>(surfaces_.size()) - 1;
}

SdlSurfacePtr SdlSurfaces::MakeSurface(int32_t width, int32_t height) const {
  SdlSurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8));
  if (!surface) return nullptr;
  if (shared_) SDL_SetSurfacePalette(surface.get(), shared_.get());
  // Rows are pitch bytes apart, which may be more than the width, so the padding is cleared too.
  std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * height);
  return surface;
}

}  // namespace qd
