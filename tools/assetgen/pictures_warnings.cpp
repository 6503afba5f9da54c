// The warning windows: each warning text rendered once here, so that the game can show it
// without any font at run time.
#include <algorithm>
#include <cstdio>
#include <string>

#include "shell/warning_art.h"
#include "tools/assetgen/desktop_art.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/text.h"
#include "tools/assetgen/writers.h"

namespace qd::art {

namespace {

Color R(Ramp r, float t) {
  return Looks::Ramp(r, t);
}

Lettering Plain(Color c) {
  Lettering l{c, c};
  l.cut = 0.04f;
  return l;
}

constexpr int kBarH = 26;
constexpr int kTextX = 92, kTextY = kBarH + 10, kTextW = 600 - kTextX - 16, kTextH = 72;
constexpr int kTextSize = 17;  // pixel size of the warning text
constexpr int kSmallest = 15;  // below this a long text goes on two lines

// The text without the ideographic spaces that pad it (they only centre it in a box).
std::string Trimmed(const std::string& text) {
  const std::string pad = "\xE3\x80\x80";  // U+3000
  size_t begin = 0, end = text.size();
  while (text.compare(begin, pad.size(), pad) == 0) begin += pad.size();
  while (end >= begin + pad.size() && text.compare(end - pad.size(), pad.size(), pad) == 0) {
    end -= pad.size();
  }
  return text.substr(begin, end - begin);
}

// The warning sign: a yellow triangle with an exclamation mark.
void PaintSign(Canvas& c, int x, int y, int size) {
  constexpr int kS = 4;  // supersampling
  Mask tri;
  tri.w = size * kS;
  tri.h = size * kS;
  tri.a.assign(size_t(tri.w) * size_t(tri.h), 0.0f);
  for (int py = 0; py < tri.h; ++py) {
    for (int px = 0; px < tri.w; ++px) {
      const float u = (float(px) + 0.5f) / float(tri.w), v = (float(py) + 0.5f) / float(tri.h);
      const bool inside = v > 0.06f && v < 0.94f && std::abs(u - 0.5f) < (v - 0.06f) * 0.58f;
      tri.At(px, py) = inside ? 1.0f : 0.0f;
    }
  }
  const Mask sign = Shrink(tri, kS);
  c.DrawMask(Dilate(sign, 1.2f), x - 1, y - 1, R(kGold, 0.2f));
  c.DrawMask(sign, x, y, [&](int, int my) {
    return Mix(R(kYellow, 1.0f), R(kYellow, 0.7f), float(my) / float(size));
  });
  PaintCentred(c, FitText(Face::SansBold, size * 2 / 3, "!", size, size * 2 / 3), x, y + size / 4,
               size, size * 2 / 3, Plain(R(kNight, 0.0f)));
}

void PaintOkButton(Canvas& c, int y) {
  const int x = kWarningOkX, w = kWarningOkW, h = kWarningOkH;
  c.DrawMask(RoundRectMask(w, h, 5), x, y, R(kNight, 0.15f));
  c.DrawMask(RoundRectMask(w - 4, h - 4, 4), x + 2, y + 2, [&](int, int my) {
    return Mix(R(kGrey, 1.0f), R(kGrey, 0.7f), float(my) / float(h - 4));
  });
  PaintCentred(c, FitText(Face::SansBold, 16, "OK", w - 20, h - 10), x, y, w, h,
               Plain(R(kNight, 0.0f)));
}

// The text on one line, or on two split at the space nearest the middle when one line
// would come out too small to read.
void PaintText(Canvas& c, const std::string& text) {
  const Lettering ink = Plain(Color{0, 0, 0});
  const Mask one = FitText(Face::Japanese, kTextSize, text, kTextW, kTextH);
  const size_t mid = text.size() / 2;
  const auto distance = [mid](size_t i) { return i > mid ? i - mid : mid - i; };
  size_t split = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && (split == std::string::npos || distance(i) < distance(split))) split = i;
  }
  const Mask probe = TightText(Face::Japanese, kSmallest, text);
  if (probe.w <= kTextW || split == std::string::npos) {
    PaintCentred(c, one, kTextX, kTextY, kTextW, kTextH, ink);
    return;
  }
  const int half = kTextH / 2;
  const Mask a = FitText(Face::Japanese, kTextSize, text.substr(0, split), kTextW, half);
  const Mask b = FitText(Face::Japanese, kTextSize, text.substr(split + 1), kTextW, half);
  PaintCentred(c, a, kTextX, kTextY, kTextW, half, ink);
  PaintCentred(c, b, kTextX, kTextY + half, kTextW, half, ink);
}

// The English line, centred across the window under the Japanese text, the sign included: it
// is longer than the text beside the sign has room for.
void PaintEnglish(Canvas& c, const std::string& english) {
  constexpr int kX = 16, kY = kTextY + kTextH + 2, kW = kWarningPictureW - 2 * kX;
  const Mask line = FitText(Face::Sans, 14, english, kW, kWarningEnglishH - 4);
  PaintCentred(c, line, kX, kY, kW, kWarningEnglishH - 4, Plain(Color{0, 0, 0}));
}

// The window without the English line.
Canvas JapaneseWindow(const std::string& text, const std::string& caption) {
  Canvas c(kWarningPictureW, kWarningPictureH, R(kGrey, 0.85f));
  c.VerticalGradient(0, 0, c.w, c.h, R(kGrey, 0.9f), R(kGrey, 0.75f));
  c.VerticalGradient(0, 0, c.w, kBarH, R(kNight, 0.45f), R(kNight, 0.2f));
  PaintLettering(c, TightText(Face::SansBold, 14, caption), 10, 7, Plain(R(kGrey, 1.0f)));
  for (int x = 0; x < c.w; ++x) {
    c.Blend(x, c.h - 1, R(kNight, 0.1f), 1.0f);
  }
  for (int y = 0; y < c.h; ++y) {
    c.Blend(0, y, R(kNight, 0.1f), 1.0f);
    c.Blend(c.w - 1, y, R(kNight, 0.1f), 1.0f);
  }
  PaintSign(c, 26, kTextY + 10, 48);
  PaintText(c, Trimmed(text));
  PaintOkButton(c, kWarningOkY);
  return c;
}

}  // namespace

Indexed WarningPictureFor(const std::string& text, const std::string& caption,
                          const std::string& english) {
  const Canvas japanese = JapaneseWindow(text, caption);
  if (english.empty()) return japanese.Quantize(PaintColours(-1));
  // The same window opened up below the text: everything above stays exactly as it is, the
  // button and the bottom edge move down, and the line goes into the band between.
  constexpr int kSplit = kTextY + kTextH;
  Canvas c(kWarningPictureW, kWarningPictureH + kWarningEnglishH, R(kGrey, 0.85f));
  c.Paste(japanese, 0, 0, c.w, kSplit, 0, 0);
  for (int y = kSplit; y < kSplit + kWarningEnglishH; ++y) {
    c.Paste(japanese, 0, kSplit - 1, c.w, 1, 0, y);
  }
  c.Paste(japanese, 0, kSplit, c.w, kWarningPictureH - kSplit, 0, kSplit + kWarningEnglishH);
  PaintEnglish(c, english);
  return c.Quantize(PaintColours(-1));
}

bool WriteWarningPictures(const std::string& dir) {
  bool ok = true;
  for (const WarningPicture& w : kWarningPictures) {
    ok = ok && WriteGif(dir + "/" + w.file, WarningPictureFor(w.text, w.caption, "")) &&
         WriteGif(dir + "/" + w.englishFile, WarningPictureFor(w.text, w.caption, w.english));
  }
  for (const WarningFaultLine& f : kWarningFaultLines) {
    ok = ok &&
         WriteGif(dir + "/" + f.englishFile, WarningPictureFor(f.text, kGameCaption, f.english));
  }
  return ok;
}

}  // namespace qd::art
