// The title pictures: opening splash, title background, logo, ranking panel, headlines, hints.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "shell/opening_art.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/text.h"

namespace qd::art {

namespace {

// Renders the art shown outside a ride from gradients, rounded masks and styled text. Styled gives
// the lettering a common look, ModeBar and ModeWord build the mode bar, and Headlines builds the
// stacked text sheets. Several pictures are patches for TitlePicture, so their sizes and positions
// have to match areas left for them there. The bar constants tie TitlePicture and KeyHintPicture
// together: both build the bar with the same code, so a word cut from one fits the other.
Color R(Ramp r, float t) {
  return Looks::Ramp(r, t);
}

// The outline colour is fixed to the darkest night tone; callers choose only its width, and pass 0
// for plain small text.
Lettering Styled(Color top, Color bottom, float outline, Color shadow, int shadowOffset) {
  Lettering l{top, bottom};
  l.outline = R(kNight, 0.0f);
  l.outlineWidth = outline;
  l.shadow = shadow;
  l.shadowOffset = shadowOffset;
  l.cut = 0.05f;
  return l;
}

Lettering GoldTitle() {
  return Styled(R(kGold, 1.0f), R(kGold, 0.35f), 2.0f, R(kMagenta, 0.25f), 4);
}

// The mode bar under the buttons, 351x31; its word "Mouse" sits at (23, 7, 122, 20).
constexpr int kBarX = 225, kBarY = 543, kBarW = 351, kBarH = 31;
// Relative to the bar. On the title screen the word therefore starts at (225 + 23, 543 + 7) =
// (248, 550), where a replacement word has to be copied.
constexpr int kWordX = 23, kWordY = 7, kWordW = 122, kWordH = 20;

// Returns a fresh bar without any word, so that each word is painted on the same background and no
// trace of another shows through.
Canvas ModeBar() {
  Canvas c(kBarW, kBarH, R(kNight, 0.1f));
  c.VerticalGradient(0, 0, kBarW, kBarH, R(kNight, 0.42f), R(kNight, 0.12f));
  for (int x = 0; x < kBarW; ++x) {
    c.Blend(x, 0, R(kCyan, 0.7f), 1.0f);
    c.Blend(x, kBarH - 1, R(kCyan, 0.35f), 1.0f);
  }
  for (int y = 0; y < kBarH; ++y) {
    c.Blend(0, y, R(kCyan, 0.55f), 1.0f);
    c.Blend(kBarW - 1, y, R(kCyan, 0.35f), 1.0f);
  }
  return c;
}

void ModeWord(Canvas& bar, const std::string& word, Ramp ramp) {
  Lettering l = Styled(R(ramp, 1.0f), R(ramp, 0.6f), 1.0f, R(kNight, 0.0f), 0);
  // Fitting to 116x16 leaves a margin of 3 columns and 2 rows for the outline; ink outside the
  // word box would be lost when the box is cut out, or left behind when it is replaced.
  PaintCentred(bar, FitText(Face::SansBold, 17, word, kWordW - 6, kWordH - 4), kWordX, kWordY,
               kWordW, kWordH, l);
}

void PaintNightBackdrop(Canvas& c) {
  c.VerticalGradient(0, 0, c.w, c.h, R(kNight, 0.08f), R(kNight, 0.5f));
  for (int y = c.h / 2; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      // Depth below a horizon at half height. On a 600-row canvas it runs from 6000 just under the
      // horizon to about 10 at the bottom.
      const float d = 3000.0f / (float(y - c.h / 2) + 0.5f);
      const float u = (float(x) - float(c.w) / 2) * d / 800;
      // Offsets from the nearest grid line, in cells of 2 units, from -0.5 to 0.5; the factor 2
      // below turns them back into units.
      const float fu = u / 2 - std::floor(u / 2 + 0.5f), fd = d / 2 - std::floor(d / 2 + 0.5f);
      // Lines widen with distance so that they do not break up: d * d / 3000 is the depth that one
      // pixel row covers.
      const float g =
          std::max(std::clamp(1 - std::fabs(fu) * 2 / (0.05f + d / 400), 0.f, 1.f),
                   std::clamp(1 - std::fabs(fd) * 2 / (0.05f + d * d / 3000), 0.f, 1.f));
      // The grid is at full strength up to depth 30 and has faded out by depth 90, which hides the
      // crowded rows near the horizon.
      c.Blend(x, y, R(kCyan, 0.4f), 0.35f * g * std::clamp(1.5f - d / 60, 0.f, 1.f));
    }
  }
}

// x and w describe the button's slot, not its visible edge. The frame is inset by 3 on both sides,
// so adjoining slots, such as 100 to 300 and 300 to 498, show a gap of 6 pixels.
void PaintButton(Canvas& c, int x, int w, const std::string& label, Ramp ramp) {
  const int y = 474, h = 53;
  c.DrawMask(RoundRectMask(w - 6, h, 8), x + 3, y, R(ramp, 0.85f));
  c.DrawMask(RoundRectMask(w - 10, h - 4, 7), x + 5, y + 2, [&](int, int my) {
    return Mix(R(ramp, 0.62f), R(ramp, 0.18f), float(my) / float(h - 4));
  });
  Lettering l = Styled(R(kGrey, 1.0f), R(ramp, 0.95f), 1.5f, R(kNight, 0.0f), 2);
  PaintCentred(c, FitText(Face::SansBold, 30, label, w - 30, 32), x, y, w, h, l);
}

// Text n fills the h rows from n * h, so the order of texts decides which source row shows which
// headline. The margins of 8 columns and 6 rows leave room for the outline and the shadow.
Indexed Headlines(int w, int h, const std::vector<std::string>& texts, Ramp ramp, Face face,
                  int size) {
  Canvas c(w, h * int(texts.size()), Color{0, 0, 0});
  c.FillIndex(0, 0, c.w, c.h, kBlack);
  Lettering l = Styled(R(ramp, 1.0f), R(ramp, 0.45f), 2.5f, R(kNight, 0.25f), 4);
  for (size_t n = 0; n < texts.size(); ++n) {
    PaintCentred(c, FitText(face, size, texts[n], w - 16, h - 12), 0, int(n) * h, w, h, l);
  }
  return c.Quantize(PaintColours(-1));
}

}  // namespace

Indexed PalettePicture() {
  return Indexed{32, 32, std::vector<uint8_t>(32 * 32, kBlack)};
}

Indexed OpeningPicture(bool english) {
  Canvas c(590, 390, Color{0, 0, 0});
  c.VerticalGradient(0, 0, 590, 390, R(kNight, 0.3f), R(kNight, 0.04f));
  // Three nested one-pixel frames, each one step further in and darker: 0.8, 0.6, then 0.4 along
  // the ramp.
  for (int i = 0; i < 3; ++i) {
    for (int x = i; x < 590 - i; ++x) {
      c.Blend(x, i, R(kCyan, 0.8f - 0.2f * float(i)), 1.0f);
      c.Blend(x, 389 - i, R(kCyan, 0.8f - 0.2f * float(i)), 1.0f);
    }
    for (int y = i; y < 390 - i; ++y) {
      c.Blend(i, y, R(kCyan, 0.8f - 0.2f * float(i)), 1.0f);
      c.Blend(589 - i, y, R(kCyan, 0.8f - 0.2f * float(i)), 1.0f);
    }
  }
  PaintCentred(c, TightText(Face::SansBoldOblique, 44, "Welcome!"), 0, 20, 590, 60,
               Styled(R(kCyan, 1.0f), R(kCyan, 0.5f), 2.0f, R(kNight, 0.0f), 3));
  PaintCentred(c, FitText(Face::SerifBoldItalic, 64, "Quillamar Dervosk", 540, 80), 0, 95, 590, 90,
               GoldTitle());
  PaintCentred(c, TightText(Face::SansBold, 20, "Version 1.0"), 0, 195, 590, 28,
               Styled(R(kGrey, 1.0f), R(kGrey, 0.6f), 1.0f, R(kNight, 0.0f), 0));
  PaintCentred(
      c, FitText(Face::Sans, 16, "Program, Graphics & Sound  (C) 1999 Dervosk Works", 540, 22), 0,
      240, 590, 26, Styled(R(kGrey, 0.9f), R(kGrey, 0.7f), 0, R(kNight, 0.0f), 0));
  PaintCentred(c, FitText(Face::Japanese, 26, "しばらくお待ちください…", 540, 34), 0, 300, 590, 50,
               Styled(R(kYellow, 1.0f), R(kYellow, 0.6f), 1.0f, R(kNight, 0.0f), 2));
  // For players who do not read Japanese, the same request under it, smaller.
  if (english) {
    PaintCentred(c, FitText(Face::Sans, 18, kOpeningEnglish, 540, 24), 0, 346, 590, 30,
                 Styled(R(kYellow, 0.9f), R(kYellow, 0.6f), 0, R(kNight, 0.0f), 0));
  }
  return c.Quantize(PaintColours(-1));
}

// The sheet has two parts: a 598x20 strip of key names at the left, and from column 598 two 122x20
// mode words, Keyboard at row 0 and Mouse at row 20.
Indexed KeyHintPicture() {
  Canvas c(720, 40, Color{0, 0, 0});
  c.FillIndex(0, 0, 720, 40, kBlack);
  const char* labels[3] = {"SPACE", "shift+SPACE", "ESC"};
  // Measured from the strip's left edge, which goes to screen column 100. So 299 becomes 399, the
  // middle of the DEMO slot from 300 to 498.
  const int centres[3] = {100, 299, 498};  // under PLAY, DEMO and EXIT
  Lettering l = Styled(R(kCyan, 1.0f), R(kCyan, 0.6f), 0, R(kNight, 0.0f), 0);
  for (int i = 0; i < 3; ++i) {
    const Mask m = FitText(Face::SansBold, 16, labels[i], 190, 16);
    // Aligns the labels by their bottom edge at row 18, whatever their heights.
    PaintLettering(c, m, centres[i] - m.w / 2, 2 + (16 - m.h), l);
  }
  Canvas keyboard = ModeBar();
  ModeWord(keyboard, "Keyboard", kYellow);
  c.Paste(keyboard, kWordX, kWordY, kWordW, kWordH, 598, 0);
  Canvas mouse = ModeBar();
  ModeWord(mouse, "Mouse", kCyan);
  c.Paste(mouse, kWordX, kWordY, kWordW, kWordH, 598, 20);
  return c.Quantize(PaintColours(-1));
}

Indexed TitlePicture() {
  Canvas c(800, 600, Color{0, 0, 0});
  PaintNightBackdrop(c);
  // The headline area stays black: the failure scene writes black back into it.
  c.FillIndex(112, 32, 616, 202, kBlack);
  // These rules run just outside the black area, rows 32 to 233, so writing black back into it
  // leaves them whole.
  for (int x = 110; x < 730; ++x) {
    c.Blend(x, 31, R(kMagenta, 0.6f), 1.0f);
    c.Blend(x, 234, R(kMagenta, 0.4f), 1.0f);
  }
  // Panel shadow behind the ranking board.
  c.DrawMask(RoundRectMask(302, 222, 10), 248, 233, R(kNight, 0.0f), 0.7f);
  // The button box with the black key-hint strip above the buttons.
  c.DrawMask(RoundRectMask(614, 88, 8), 93, 446, R(kCyan, 0.55f));
  c.FillIndex(96, 449, 606, 80, kBlack);
  PaintButton(c, 100, 200, "PLAY", kGreen);
  PaintButton(c, 300, 198, "DEMO", kBallBlue);
  PaintButton(c, 498, 200, "EXIT", kRed);
  // Same size as the key-name strip of KeyHintPicture, which can be copied here without touching
  // the buttons that begin at row 474.
  c.FillIndex(100, 452, 598, 20, kBlack);
  Canvas bar = ModeBar();
  ModeWord(bar, "Mouse", kCyan);
  Lettering l = Styled(R(kGrey, 1.0f), R(kGrey, 0.65f), 1.0f, R(kNight, 0.0f), 0);
  // Starts at column 150 of the bar, past the word box that ends at 145, so changing the mode word
  // leaves this text alone.
  PaintCentred(bar, FitText(Face::SansBold, 17, "alt+M/alt+K", 190, 16), 150, kWordY, 190, kWordH,
               l);
  c.Paste(bar, 0, 0, kBarW, kBarH, kBarX, kBarY);
  return c.Quantize(PaintColours(-1));
}

Indexed LogoPicture() {
  Canvas c(600, 180, Color{0, 0, 0});
  c.FillIndex(0, 0, 600, 180, kBlack);
  PaintCentred(c, TightText(Face::SerifBoldItalic, 34, "She is ..."), 0, 6, 600, 46,
               Styled(R(kMagenta, 1.0f), R(kMagenta, 0.55f), 1.5f, R(kNight, 0.2f), 3));
  PaintCentred(c, FitText(Face::SerifBoldItalic, 80, "Quillamar Dervosk", 580, 100), 0, 56, 600,
               118, GoldTitle());
  return c.Quantize(PaintColours(-1));
}

Indexed RankPanelPicture() {
  Canvas c(290, 210, Color{0, 0, 0});
  c.FillIndex(0, 0, 290, 210, kBlack);
  // The cyan shape shows as a 3-pixel frame around the inner one; outside its rounded corners the
  // picture stays black.
  c.DrawMask(RoundRectMask(290, 210, 12), 0, 0, R(kCyan, 0.6f));
  c.DrawMask(RoundRectMask(284, 204, 10), 3, 3,
             [](int, int y) { return Mix(R(kNight, 0.35f), R(kNight, 0.08f), float(y) / 204.0f); });
  PaintCentred(c, FitText(Face::SansBoldOblique, 22, "* Time Ranking *", 260, 26), 0, 6, 290, 30,
               Styled(R(kYellow, 1.0f), R(kGold, 0.6f), 1.2f, R(kNight, 0.0f), 2));
  c.FillIndex(31, 40, 232, 167, kBlack);  // room for the five rows at (35, 43..203)
  return c.Quantize(PaintColours(-1));
}

Indexed SmallHeadlinePicture() {
  // Source rows: BRAVO ! at 0, GAME OVER at 60, DEMO at 120.
  return Headlines(300, 60, {"BRAVO !", "GAME OVER", "DEMO"}, kYellow, Face::SansBoldOblique, 46);
}

Indexed LargeHeadlinePicture() {
  // Source rows: Over Heat! at 0, OUT ! at 110, STOP ! at 220, Next You! at 330.
  return Headlines(580, 110, {"Over Heat!", "OUT !", "STOP !", "Next You!"}, kRed,
                   Face::SansBoldOblique, 88);
}

}  // namespace qd::art
