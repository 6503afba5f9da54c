// The contact sheet: composed screens in PNG, drawn the way the game layers its pictures.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/pixels.h"
#include "tools/assetgen/assets_out.h"
#include "tools/assetgen/writers.h"
#include "track/track.h"

namespace qd::art {

namespace {

// A picture as a pixel view (the copies only read from it).
PixelView View(const Indexed& p) {
  return PixelView{const_cast<uint8_t*>(p.px.data()), p.w, p.w, p.h};
}

// An 800x600 page of palette indices that starts black. Later copies cover earlier ones, so the
// order of calls is the layering.
struct Screen {
  Indexed image{800, 600, std::vector<uint8_t>(800 * 600, kBlack)};
  PixelView View() { return PixelView{image.px.data(), 800, 800, 600}; }

  // ddBltFast: transparent copies skip the source's top-left colour.
  void Blt(int x, int y, int w, int h, const Indexed& src, int sx, int sy, bool transparent) {
    // The qualified name is needed because the member View() hides the free function inside this
    // struct.
    CopyPixels(View(), x, y, w, h, art::View(src), sx, sy, transparent ? src.px[0] : kNoKey);
  }
  void Stretch(int x, int y, int w, int h, const Indexed& src, bool transparent) {
    StretchPixels(View(), x, y, w, h, art::View(src), 0, 0, src.w, src.h,
                  transparent ? src.px[0] : kNoKey);
  }
};

// One composed time line of the small sheet, in glyph row k (0 cyan, 25 yellow).
Indexed TimeLine(const PictureSet& p, int rank, const int (&digits)[5], int k) {
  Screen work;
  Indexed line{225, 25, std::vector<uint8_t>(225 * 25, kBlack)};
  PixelView view{line.px.data(), 225, 225, 25};
  // Cells are 24 wide but some start only 20 apart, such as 107 and 127, so the copies must skip
  // black or a digit's cell would cut into the one before it.
  const int cells[5] = {60, 107, 127, 181, 201};
  // Rank 0 leaves the rank cell empty.
  if (rank > 0) CopyPixels(view, 0, 0, 24, 25, View(p.stime), 24 * rank, k, kBlack);
  for (int i = 0; i < 5; ++i) {
    CopyPixels(view, cells[i], 0, 24, 25, View(p.stime), 24 * digits[i], k, kBlack);
  }
  // The separators for the whole line lie in one strip below the digit rows: row 50 for cyan (k =
  // 0) and row 75 for yellow (k = 25).
  CopyPixels(view, 0, 0, 225, 25, View(p.stime), 0, 50 + k * 1, kBlack);
  return line;
}

Indexed RankPanel(const PictureSet& p) {
  // Works on a copy, so the panel in the picture set stays without times.
  Indexed panel = p.trnk;
  const int times[5][5] = {
      {1, 2, 3, 4, 5}, {1, 3, 0, 1, 2}, {1, 4, 7, 5, 0}, {1, 5, 9, 9, 9}, {2, 0, 0, 0, 0}};
  for (int r = 1; r <= 5; ++r) {
    // Ranks count from 1 while the array counts from 0. Rows are 34 apart: rank 1 lands at y = 43
    // and rank 5 at y = 179.
    const Indexed line = TimeLine(p, r, times[r - 1], 0);
    CopyPixels(PixelView{panel.px.data(), 290, 290, 210}, 35, 34 * (r - 1) + 43, 225, 25,
               View(line), 0, 0, kNoKey);
  }
  return panel;
}

// Replaces the whole page, so it has to come before anything else drawn on a title screen.
void TitleBase(Screen& s, const PictureSet& p) {
  s.Blt(0, 0, 800, 600, p.sett, 0, 0, false);
  s.Blt(254, 235, 290, 210, RankPanel(p), 0, 0, false);
}

// Layers one moment of the ride: background, banner, instruments, ball, then the overlay that may
// hide parts of the ball.
Screen RideFrame(const PictureSet& p, int pos, int level, int overheats, bool demo) {
  Screen s;
  const CentrePoint c = TrackCentre(pos);
  const Sprite b = ProjectPoint(c.d, c.u, c.v);
  s.Blt(0, 0, 800, 600, p.back, 0, 0, false);
  if (demo) s.Blt(340, 550, 430, 32, p.demoplay, 0, 32, false);
  s.Blt(140, 20, 80, 80, p.speed, level * 80, 0, true);
  // The sheet has no frame for zero marks; one mark reads from row 0 and two from row 45.
  if (overheats > 0) s.Blt(220, 20, 110, 45, p.overh, 0, (overheats - 1) * 45, true);
  s.Stretch(b.X, b.Y, b.Size, b.Size, p.quil, true);
  // Drawn after the ball on purpose: its opaque pixels cover the ball where the track passes in
  // front. Drawn earlier, the ball would lie on top of those rails.
  if (pos > 40) s.Blt(0, 0, 800, 600, p.derv, 0, 0, true);
  if (pos > 220 && pos < 250) s.Blt(355, 370, 90, 20, p.sub, 0, 0, true);
  return s;
}

}  // namespace

// Creates the folder before making the pictures, so a bad path fails early. A screen that cannot
// be written does not stop the others; the result is true only if all were saved.
bool WritePreview(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return false;
  }
  const PictureSet p = MakePictures();
  bool ok = true;
  auto save = [&](const std::string& name, const Screen& s) {
    const std::string path = dir + "/" + name + ".png";
    if (WritePng(path, s.image)) return;
    // One line for the first file that fails; the rest would only repeat the reason.
    if (ok) std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    ok = false;
  };
  Screen opening;
  opening.Blt(120, 80, 590, 390, p.opening, 0, 0, false);
  save("opening", opening);
  Screen openingEnglish;
  openingEnglish.Blt(120, 80, 590, 390, p.openingEnglish, 0, 0, false);
  save("opening_english", openingEnglish);

  Screen title;
  TitleBase(title, p);
  title.Blt(120, 50, 600, 180, p.sheis, 0, 0, false);
  save("title", title);

  // 54 and 259 show the rails that cross in front of the ball at the back of the helix and
  // on the lift.
  const int positions[] = {20, 46, 54, 94, 150, 171, 200, 230, 257, 265};
  const int count = int(std::size(positions));
  for (int i = 0; i < count; ++i) {
    // The index also varies the instruments: i % 8 goes through levels 0 to 7 and i % 3 through
    // zero, one and two marks. Only the last position shows the demo banner.
    save("ride_" + std::to_string(positions[i]),
         RideFrame(p, positions[i], i % 8, i % 3, i == count - 1));
  }

  Screen ready;
  ready.Blt(0, 0, 800, 600, p.back, 0, 0, false);
  // Column 640 is cell 8, the cyan zero with all lamps unlit.
  ready.Blt(140, 20, 80, 80, p.speed, 640, 0, true);
  ready.Stretch(300, 200, 200, 200, p.quil, true);
  ready.Blt(328, 246, 150, 85, p.coment, 0, 0, true);
  save("ready", ready);

  Screen failFrame = RideFrame(p, 154, 7, 2, false);
  const Sprite b = ProjectPoint(TrackCentre(154).d, TrackCentre(154).u, TrackCentre(154).v);
  failFrame.Blt(0, 0, 800, 600, p.back, 0, 0, false);
  failFrame.Blt(140, 20, 80, 80, p.speed, 7 * 80, 0, true);
  failFrame.Blt(220, 20, 110, 45, p.overh, 0, 45, true);
  // Drawn one ball height above the projected place, after the background and instruments.
  failFrame.Stretch(b.X, b.Y - b.Size, b.Size, b.Size, p.revrs, true);
  save("failure_frame", failFrame);

  Screen failure;
  TitleBase(failure, p);
  // Row 60 of the small sheet is GAME OVER, and row 110 of the large one is OUT !.
  failure.Blt(260, 40, 300, 60, p.coms, 0, 60, false);
  failure.Blt(120, 115, 580, 110, p.coml, 0, 110, false);
  save("failure_title", failure);

  Screen goal;
  TitleBase(goal, p);
  const int digits[5] = {1, 2, 9, 8, 7};
  // Lands exactly on the second ranking row: 254 + 35 = 289 across and 235 + 43 + 34 = 312 down.
  // The copy is opaque, so the yellow line replaces the cyan one.
  goal.Blt(289, 34 * 2 + 244, 225, 25, TimeLine(p, 2, digits, 25), 0, 0, false);
  goal.Blt(260, 40, 300, 60, p.coms, 0, 0, false);
  Indexed big{435, 76, std::vector<uint8_t>(435 * 76, kBlack)};
  // As in the small line, cells overlap: the one at 113 is 72 wide and the next starts at 171,
  // hence the black key.
  const int cells[5] = {0, 113, 171, 304, 362};
  for (int i = 0; i < 5; ++i) {
    CopyPixels(PixelView{big.px.data(), 435, 435, 76}, cells[i], 0, 72, 76, View(p.ltime),
               72 * digits[i], 0, kBlack);
  }
  CopyPixels(PixelView{big.px.data(), 435, 435, 76}, 0, 0, 435, 76, View(p.ltime), 0, 76, kBlack);
  goal.Blt(190, 125, 435, 76, big, 0, 0, false);
  goal.Blt(100, 452, 598, 20, p.keyboard, 0, 0, false);
  // Puts the word Keyboard over Mouse in the mode bar; 248 and 550 are the bar's position plus the
  // word's offset in it.
  goal.Blt(248, 550, 122, 20, p.keyboard, 598, 0, false);
  save("goal_keyboard", goal);

  Screen demoEnd;
  TitleBase(demoEnd, p);
  // Row 120 of the small sheet is DEMO, and row 330 of the large one is Next You!.
  demoEnd.Blt(260, 40, 300, 60, p.coms, 0, 120, false);
  demoEnd.Blt(120, 115, 580, 110, p.coml, 0, 330, false);
  save("demo_end", demoEnd);
  return ok;
}

}  // namespace qd::art
