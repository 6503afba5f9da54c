// Lettering through SDL_ttf (FreeType), rendered blended and kept as coverage.
#include "tools/assetgen/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <utility>

namespace qd::art {

namespace {

const char* FontPath(Face face) {
  switch (face) {
    case Face::Sans:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::SansBold:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Face::SansBoldOblique:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";
    case Face::SerifBold:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    case Face::SerifBoldItalic:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf";
    case Face::Condensed:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
    case Face::Mono:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    case Face::Japanese:
      return "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  }
  return "";
}

// The map owns each open font until CloseFonts. Size is part of the key because a TTF_Font is
// opened at one size.
std::map<std::pair<int, int>, TTF_Font*>& Fonts() {
  static std::map<std::pair<int, int>, TTF_Font*> fonts;
  return fonts;
}

// Opens a font on first request and hands back the same pointer afterwards, so callers must not
// close it. A failure is not cached: the next request tries the file again.
TTF_Font* Font(Face face, int size) {
  auto& fonts = Fonts();
  const auto key = std::make_pair(int(face), size);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(FontPath(face), size);
  if (font == nullptr) {
    std::fprintf(stderr, "assetgen: cannot open %s: %s\n", FontPath(face), TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts.emplace(key, font);
  return font;
}

}  // namespace

bool OpenFonts() {
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "assetgen: TTF_Init failed: %s\n", TTF_GetError());
    return false;
  }
  // Opening each face once at size 12 finds a missing file before any drawing starts; the fonts
  // stay in the cache.
  for (Face f : {Face::Sans, Face::SansBold, Face::SansBoldOblique, Face::SerifBold,
                 Face::SerifBoldItalic, Face::Condensed, Face::Mono, Face::Japanese}) {
    if (Font(f, 12) == nullptr) return false;
  }
  return true;
}

void CloseFonts() {
  // Fonts must be closed before TTF_Quit, and clearing the map keeps Font from returning closed
  // pointers later.
  for (auto& entry : Fonts()) TTF_CloseFont(entry.second);
  Fonts().clear();
  TTF_Quit();
}

Mask TextMask(Face face, int size, const std::string& text) {
  Mask m;
  TTF_Font* font = Font(face, size);
  if (font == nullptr) return m;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (s == nullptr) return m;
  // This format puts alpha in the top 8 bits of each pixel, which the shift by 24 below relies on.
  // Only alpha is kept, so the white text colour does not matter.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (argb == nullptr) return m;
  m.w = argb->w;
  m.h = argb->h;
  m.a.resize(size_t(m.w) * size_t(m.h));
  // Rows are found through pitch, in bytes, as a surface row may be longer than its pixels.
  for (int y = 0; y < m.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        size_t(y) * size_t(argb->pitch));
    for (int x = 0; x < m.w; ++x) m.At(x, y) = float(row[x] >> 24) / 255.0f;
  }
  SDL_FreeSurface(argb);
  return m;
}

Mask TightText(Face face, int size, const std::string& text) {
  const Mask m = TextMask(face, size, text);
  return Crop(m, Bounds(m));
}

// Sizes run from maxSize down to 7, so the first fit is the largest. Size 6 is returned unmeasured
// and may exceed the box.
Mask FitText(Face face, int maxSize, const std::string& text, int w, int h) {
  for (int size = maxSize; size > 6; --size) {
    Mask m = TightText(face, size, text);
    if (m.w <= w && m.h <= h) return m;
  }
  return TightText(face, 6, text);
}

// Shadow, outline and face are painted in that order, each over the last. The r offset undoes the
// growth from Dilate: a mask 40 wide grown to 46 starts 3 pixels further left.
void PaintLettering(Canvas& c, const Mask& m, int x, int y, const Lettering& style) {
  if (style.shadowOffset != 0) {
    const Mask grown = style.outlineWidth > 0 ? Dilate(m, style.outlineWidth) : m;
    const int r = (grown.w - m.w) / 2;
    c.DrawMask(grown, x - r + style.shadowOffset, y - r + style.shadowOffset, style.shadow, 1.0f,
               style.cut);
  }
  if (style.outlineWidth > 0) {
    const Mask grown = Dilate(m, style.outlineWidth);
    const int r = (grown.w - m.w) / 2;
    c.DrawMask(grown, x - r, y - r, style.outline, 1.0f, style.cut);
  }
  // With 21 rows h is 20, so my = 10 mixes at 0.5 and my = 20 at 1. The lower limit avoids
  // dividing by zero on a one-row mask.
  const float h = float(std::max(1, m.h - 1));
  c.DrawMask(
      m, x, y, [&](int, int my) { return Mix(style.top, style.bottom, float(my) / h); }, 1.0f,
      style.cut);
}

// Only the mask is centred, not its outline or shadow. A mask 120 wide in a box of 100 starts at x
// - 10 and overhangs both sides.
void PaintCentred(Canvas& c, const Mask& m, int x, int y, int w, int h, const Lettering& style) {
  PaintLettering(c, m, x + (w - m.w) / 2, y + (h - m.h) / 2, style);
}

}  // namespace qd::art
