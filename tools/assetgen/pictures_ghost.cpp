// The ghost's picture: a ball that cannot be taken for the real one (a hollow, latticed ring),
// the same ring in the rival's colour, the glyphs of the difference lines in three colours, the
// rival's time glyphs, the title's marks and the replay's headline; and the title's notice in
// the same small lettering.
#include <algorithm>
#include <cmath>
#include <string>

#include "ride/ghost_art.h"
#include "shell/notice_art.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/pictures_ghost.h"
#include "tools/assetgen/text.h"
#include "tools/assetgen/writers.h"

namespace qd::art {

namespace {

// A ghost ball at left: a solid rim and a lattice of diagonal bars inside in the ramp's colour,
// everything else the transparent white, so that the rails and the real ball show through it.
void PaintGhostBall(Canvas& c, int left, Ramp ramp) {
  const float centre = kGhostBallSize / 2.0f, radius = centre - 0.4f;
  for (int y = 0; y < kGhostBallSize; ++y) {
    for (int x = 0; x < kGhostBallSize; ++x) {
      const float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
      const float d = std::hypot(dx, dy) / radius;
      if (d > 1.0f) continue;
      const float light = 0.55f + 0.4f * std::max(0.0f, -(dx + dy) / (radius * 1.5f));
      if (d > 0.8f) {
        c.SetIndex(left + x, y, RampIndex(ramp, std::min(light + 0.1f, 0.97f)));
        continue;
      }
      // Bars 14 pixels wide every 40 in both diagonals: wide enough to survive the shrinking
      // of a far ball, open enough to read as a shape and not a body.
      const int u = (x + y) % 40, v = (x - y + 400) % 40;
      if (u < 14 || v < 14) c.SetIndex(left + x, y, RampIndex(ramp, light));
    }
  }
}

// A mask painted without blending: pixels at least half covered take the ramp, top light.
void PaintCrisp(Canvas& c, const Mask& m, int x, int y, Ramp ramp) {
  for (int my = 0; my < m.h; ++my) {
    for (int mx = 0; mx < m.w; ++mx) {
      if (m.At(mx, my) < 0.5f || !c.Inside(x + mx, y + my)) continue;
      const float t = 0.95f - 0.35f * float(my) / float(std::max(1, m.h - 1));
      c.SetIndex(x + mx, y + my, RampIndex(ramp, t));
    }
  }
}

enum class Place { Baseline, Top, Middle };

// One glyph centred across its cell of the row at top: digits on the baseline, marks at the
// top, signs between.
void PaintCellAt(Canvas& c, int cell, int top, const std::string& glyph, Ramp ramp, Place place) {
  const int maxW = kGhostGlyphW - 6, maxH = place == Place::Top ? 11 : kGhostGlyphH - 4;
  const Mask m = FitText(Face::SansBold, place == Place::Middle ? 22 : 30, glyph, maxW, maxH);
  const int x = cell * kGhostGlyphW + (kGhostGlyphW - m.w) / 2;
  const int y = place == Place::Top      ? top + 2
                : place == Place::Middle ? top + (kGhostGlyphH - m.h) / 2
                                         : top + kGhostGlyphH - 2 - m.h;
  PaintCrisp(c, m, x, y, ramp);
}

void PaintCell(Canvas& c, int cell, int row, const std::string& glyph, Ramp ramp, Place place) {
  PaintCellAt(c, cell, kGhostGlyphY + row * kGhostGlyphH, glyph, ramp, place);
}

void PaintGlyphRows(Canvas& c) {
  struct Row {
    Ramp ramp;
    const char* sign;
  };
  const Row rows[3] = {{kGreen, "\u2212"}, {kRed, "+"}, {kGrey, "\u00B1"}};
  for (int r = 0; r < 3; ++r) {
    for (int d = 0; d < 10; ++d) {
      PaintCell(c, d, r, std::to_string(d), rows[r].ramp, Place::Baseline);
    }
    PaintCell(c, kGhostSignCell, r, rows[r].sign, rows[r].ramp, Place::Middle);
    PaintCell(c, kGhostPrimeCell, r, "\u2032", rows[r].ramp, Place::Top);
    PaintCell(c, kGhostDoublePrimeCell, r, "\u2033", rows[r].ramp, Place::Top);
  }
}

// A title mark at y: a small key cap with the key's letter, then the word in the ramp's colour.
void PaintKeyMark(Canvas& c, int y, const char* key, const char* word, Ramp ramp) {
  for (int py = y + 2; py < y + kGhostMarkH - 2; ++py) {
    for (int px = 2; px < 22; ++px) {
      const bool edge = py == y + 2 || py == y + kGhostMarkH - 3 || px == 2 || px == 21;
      c.SetIndex(px, py, RampIndex(kGrey, edge ? 0.9f : 0.25f));
    }
  }
  PaintCrisp(c, FitText(Face::SansBold, 16, key, 14, 16), 7, y + 4, kGrey);
  const Mask m = FitText(Face::SansBold, 16, word, kGhostMarkW - 32, kGhostMarkH - 6);
  PaintCrisp(c, m, 30, y + (kGhostMarkH - m.h) / 2, ramp);
}

// "G ghost on" / "G ghost off".
void PaintMark(Canvas& c, int frame) {
  PaintKeyMark(c, kGhostMarkY + frame * kGhostMarkH, "G", frame == 0 ? "ghost on" : "ghost off",
               frame == 0 ? kGreen : kGrey);
}

// What a rival and a replay bring: the rival's digits and marks, its word, the two title
// marks and the replay's headline.
void PaintRivalAndReplay(Canvas& c) {
  for (int d = 0; d < 10; ++d) {
    PaintCellAt(c, d, kRivalGlyphY, std::to_string(d), kGold, Place::Baseline);
  }
  PaintCellAt(c, kGhostPrimeCell, kRivalGlyphY, "\u2032", kGold, Place::Top);
  PaintCellAt(c, kGhostDoublePrimeCell, kRivalGlyphY, "\u2033", kGold, Place::Top);
  const Mask word = FitText(Face::SansBold, 18, "rival", kRivalWordW - 4, kGhostMarkH - 4);
  PaintCrisp(c, word, kRivalWordW - 2 - word.w, kRivalWordY + kGhostMarkH - 3 - word.h, kGold);
  PaintKeyMark(c, kReplayMarkY, "R", "replay", kCyan);
  PaintKeyMark(c, kClearMarkY, "X", "clear rival", kGold);
  const Mask head =
      FitText(Face::SansBoldOblique, 52, "REPLAY", kReplayHeadW - 8, kReplayHeadH - 8);
  PaintCrisp(c, head, (kReplayHeadW - head.w) / 2, kReplayHeadY + (kReplayHeadH - head.h) / 2,
             kCyan);
}

}  // namespace

Indexed GhostPicture() {
  Canvas c(kGhostPictureW, kGhostPictureH, Color{255, 255, 255});
  c.FillIndex(0, 0, kGhostPictureW, kGhostPictureH, kWhite);  // the transparent colour
  PaintGhostBall(c, 0, kGreen);
  PaintGhostBall(c, kRivalBallX, kGold);
  PaintGlyphRows(c);
  PaintMark(c, 0);
  PaintMark(c, 1);
  PaintRivalAndReplay(c);
  return c.Quantize(PaintColours(kWhite));
}

Indexed NoticePicture() {
  Canvas c(kNoticeW, kNoticeH, Color{255, 255, 255});
  c.FillIndex(0, 0, kNoticeW, kNoticeH, kWhite);  // the transparent colour
  const Mask words = FitText(Face::SansBold, 15, kNoticeText, kNoticeW - 4, kNoticeH - 4);
  PaintCrisp(c, words, (kNoticeW - words.w) / 2, (kNoticeH - words.h) / 2, kGrey);
  return c.Quantize(PaintColours(kWhite));
}

bool WriteGhostPictures(const std::string& dir) {
  return WriteGif(dir + "/ImgGHOST.gif", GhostPicture()) &&
         WriteGif(dir + "/ImgNOTICE.gif", NoticePicture());
}

}  // namespace qd::art
