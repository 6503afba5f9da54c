// The file writers of the asset generator.
#include "tools/assetgen/writers.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace qd::art {

namespace {

// The low byte goes first, so PutLe(out, 1078, 4) adds 0x36, 0x04, 0, 0; bits of v above the given
// byte count are dropped.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands left of && so the file is closed even after a short write, and its result counts
  // because buffered bytes may fail only when flushed.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

bool WriteGif(const std::string& path, const Indexed& picture) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return false;
  GifColorType colors[256];
  for (int i = 0; i < 256; ++i) {
    const Rgb8 c = GamePalette()[size_t(i)];
    colors[i] = GifColorType{c.r, c.g, c.b};
  }
  ColorMapObject* map = GifMakeMapObject(256, colors);
  // The null colour map makes the image use the global one. The first failure ends the chain and
  // also skips the row loop.
  bool ok = map != nullptr && EGifPutScreenDesc(gif, picture.w, picture.h, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, picture.w, picture.h, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(size_t(picture.w));
  for (int y = 0; ok && y < picture.h; ++y) {
    for (int x = 0; x < picture.w; ++x) row[size_t(x)] = picture.At(x, y);
    ok = EGifPutLine(gif, row.data(), picture.w) == GIF_OK;
  }
  // giflib keeps its own copy of the map for the screen, so this one is freed here whether or not
  // writing worked.
  GifFreeMapObject(map);
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  // giflib creates the file readable by its owner only; make it an ordinary file.
  namespace fs = std::filesystem;
  // With an error code the call reports failure instead of throwing; a mode that can't be set
  // makes the result false even if the picture was written.
  std::error_code ec;
  fs::permissions(path,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read,
                  ec);
  return ok && !ec;
}

bool WriteBmp(const std::string& path, const Indexed& picture) {
  // BMP rows fill whole groups of four bytes: width 5 gives stride 8 with three padding bytes,
  // width 8 stays 8.
  const uint32_t stride = (uint32_t(picture.w) + 3u) & ~3u;
  // Pixels start after the 14-byte file header, the 40-byte info header and 256 palette entries of
  // four bytes, at 1078, so exactly that much must be appended before them.
  const uint32_t offset = 14 + 40 + 1024;
  const uint32_t imageSize = stride * uint32_t(picture.h);
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLe(out, offset + imageSize, 4);
  PutLe(out, 0, 4);
  PutLe(out, offset, 4);
  PutLe(out, 40, 4);
  PutLe(out, uint32_t(picture.w), 4);
  PutLe(out, uint32_t(picture.h), 4);  // positive: rows stored bottom-up
  PutLe(out, 1, 2);
  PutLe(out, 8, 2);
  PutLe(out, 0, 4);  // no compression
  PutLe(out, imageSize, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 256, 4);
  PutLe(out, 0, 4);
  for (const Rgb8 c : GamePalette()) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = picture.h - 1; y >= 0; --y) {
    for (int x = 0; x < picture.w; ++x) out.push_back(picture.At(x, y));
    for (uint32_t pad = uint32_t(picture.w); pad < stride; ++pad) out.push_back(0);
  }
  return WriteBytes(path, out);
}

bool WritePng(const std::string& path, const Indexed& picture) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, picture.w, picture.h, 24, SDL_PIXELFORMAT_RGB24);
  if (s == nullptr) return false;
  for (int y = 0; y < picture.h; ++y) {
    // Rows are found by pitch, since SDL may pad them beyond three bytes a pixel.
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < picture.w; ++x) {
      const Rgb8 c = GamePalette()[picture.At(x, y)];
      row[3 * x] = c.r;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.b;
    }
  }
  // The result is held in ok so that the surface is freed on success and failure alike.
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

bool WriteWave(const std::string& path, const std::vector<uint8_t>& samples) {
  const uint32_t rate = 22050;
  std::vector<uint8_t> out;
  for (char ch : {'R', 'I', 'F', 'F'}) out.push_back(uint8_t(ch));
  // Counts everything after the first eight bytes, padding included: five samples give 36 + 5 + 1
  // = 42 in a file of 50 bytes.
  PutLe(out, uint32_t(36 + samples.size() + (samples.size() & 1)), 4);
  for (char ch : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(uint8_t(ch));
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, rate, 4);
  PutLe(out, rate, 4);  // bytes per second
  PutLe(out, 1, 2);     // block align
  PutLe(out, 8, 2);     // bits per sample
  for (char ch : {'d', 'a', 't', 'a'}) out.push_back(uint8_t(ch));
  // The data size leaves the padding byte out: five samples store 5 although six bytes follow.
  PutLe(out, uint32_t(samples.size()), 4);
  out.insert(out.end(), samples.begin(), samples.end());
  if (samples.size() & 1) out.push_back(128);  // chunks are padded to an even length
  return WriteBytes(path, out);
}

}  // namespace qd::art
