// Anti-aliased lettering from the system's TrueType fonts, as coverage masks.
#pragma once

#include <string>

#include "tools/assetgen/canvas.h"

namespace qd::art {

enum class Face {
  Sans,
  SansBold,
  SansBoldOblique,
  SerifBold,
  SerifBoldItalic,
  Condensed,
  Mono,
  Japanese
};

// Starts the font library; false (with a message on stderr) when a font is missing.
bool OpenFonts();
void CloseFonts();

// The coverage of a UTF-8 text at a pixel size, the full line box of the font.
Mask TextMask(Face face, int size, const std::string& text);
// The same, cropped to the lettering's own bounds.
Mask TightText(Face face, int size, const std::string& text);
// The largest text of that face whose tight bounds fit w x h (tries sizes downward).
Mask FitText(Face face, int maxSize, const std::string& text, int w, int h);

// Lettering with a vertical gradient, a dark outline and a drop shadow, as old arcade titles.
struct Lettering {
  Color top, bottom;
  Color outline{0, 0, 0};
  float outlineWidth = 0;
  Color shadow{0, 0, 0};
  int shadowOffset = 0;
  float cut = 0.0f;  // coverage at or below this is left unpainted
};
// Paints the mask with its effects so that the mask's own top-left lands at (x, y).
void PaintLettering(Canvas& c, const Mask& m, int x, int y, const Lettering& style);
// Centres the lettering inside the rectangle.
void PaintCentred(Canvas& c, const Mask& m, int x, int y, int w, int h, const Lettering& style);

}  // namespace qd::art
