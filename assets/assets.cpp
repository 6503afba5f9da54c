// Finding carried files by name and decoding the carried pictures into 8-bit bitmaps.
#include "assets/assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "assets/carried_table.h"

namespace qd {

namespace {

// Frees the decoded surface on each way out of DecodePicture, including when CopyIndexed refuses
// its format.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

uint32_t ReadLe32(const uint8_t* p) {
  // Each byte is widened before its shift; a plain p[3] << 24 would be done in signed int and
  // could reach the sign bit.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadLe16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

// The size test comes first so that an empty or one-byte file is not indexed.
bool IsBmp(CarriedFile file) {
  return file.size >= 2 && file.data[0] == 'B' && file.data[1] == 'M';
}

SurfacePtr LoadSurface(CarriedFile file) {
  // Reads the carried bytes in place. The 1 given to either loader below makes it close rw, even
  // when decoding fails, so nothing is closed here.
  SDL_RWops* rw = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
  if (rw == nullptr) return nullptr;
  // The BMP reader of SDL itself for bitmaps, SDL_image for everything else.
  return SurfacePtr(IsBmp(file) ? SDL_LoadBMP_RW(rw, 1) : IMG_Load_RW(rw, 1));
}

// Copies an 8-bit paletted surface into the bitmap; false for any other format.
bool CopyIndexed(const SDL_Surface& surface, Bitmap& out) {
  const SDL_PixelFormat* format = surface.format;
  if (format == nullptr || format->BitsPerPixel != 8 || format->palette == nullptr) return false;
  // A surface that needs locking, such as an RLE one, has no directly readable pixels.
  if (SDL_MUSTLOCK(&surface)) return false;
  out.width = surface.w;
  out.height = surface.h;
  out.pixels.resize(size_t(surface.w) * size_t(surface.h));
  const auto* rows = static_cast<const uint8_t*>(surface.pixels);
  for (int y = 0; y < surface.h; ++y) {
    // Surface rows may be padded, bitmap rows are not: with width 90 and pitch 92, row 2 is read
    // at 184 and written at 180.
    std::memcpy(&out.pixels[size_t(y) * size_t(surface.w)], rows + size_t(y) * surface.pitch,
                size_t(surface.w));
  }
  const SDL_Palette& palette = *format->palette;
  for (int i = 0; i < 256; ++i) {
    // Entries past the palette's end are reset, so a reused bitmap keeps no colours of its
    // previous picture.
    out.colors[i] = PaletteEntry{};
    if (i < palette.ncolors) {
      out.colors[i].red = palette.colors[i].r;
      out.colors[i].green = palette.colors[i].g;
      out.colors[i].blue = palette.colors[i].b;
    }
  }
  return true;
}

}  // namespace

// Compares whole names, case included, from the start of the table; the first match wins.
CarriedFile FindCarried(std::string_view name) {
  for (size_t i = 0; i < kCarriedFileCount; ++i) {
    const CarriedEntry& entry = kCarriedFiles[i];
    if (name == entry.name) return CarriedFile{entry.begin, size_t(entry.end - entry.begin)};
  }
  return CarriedFile{};
}

WaveBytes WaveResource(int id) {
  if (id < 101 || id > 106) return WaveBytes{};
  const CarriedFile file = FindCarried("wave" + std::to_string(id) + ".wav");
  return WaveBytes{file.data, file.size};
}

// When this returns false, out is unchanged, because CopyIndexed tests the format before its first
// write.
bool DecodePicture(CarriedFile file, Bitmap& out) {
  if (file.data == nullptr || file.size == 0) return false;
  const SurfacePtr surface = LoadSurface(file);
  if (!surface) return false;
  return CopyIndexed(*surface, out);
}

bool ReadColorTable(CarriedFile bmp, uint8_t (&table)[256][4]) {
  constexpr size_t kFileHeader = 14;
  // 14 + 40 = 54 bytes cover the header fields read below.
  if (bmp.data == nullptr || bmp.size < kFileHeader + 40 || !IsBmp(bmp)) return false;
  const uint8_t* info = bmp.data + kFileHeader;
  const uint32_t infoSize = ReadLe32(info);
  const uint16_t bitCount = ReadLe16(info + 14);
  uint32_t used = ReadLe32(info + 32);
  if (infoSize < 40 || bitCount != 8) return false;
  // In a BMP header 0 stands for the full 256 colours; the cap keeps the copy inside the table.
  if (used == 0 || used > 256) used = 256;
  const size_t tableStart = kFileHeader + infoSize;
  // The first test keeps the subtraction from wrapping. With a 40-byte info header the table
  // starts at 54, so 256 colours need a file of at least 1078 bytes.
  if (tableStart > bmp.size || (bmp.size - tableStart) / 4 < used) return false;
  std::memset(table, 0, sizeof(table));
  std::memcpy(table, bmp.data + tableStart, size_t(used) * 4);
  return true;
}

}  // namespace qd
