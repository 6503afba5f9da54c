// The carried pictures: sizes, the one palette, transparent corners, black areas and frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include "platform/pixels.h"
#include "tests/assets/asset_test_support.h"

namespace qd {
namespace {

using testing::At;
using testing::CountOther;
using testing::LoadPicture;

// Decodes the carried pictures and compares their pixels with what the drawing code relies on:
// sizes, palette indexes, background colours and fixed rectangles. The tables kPictures and
// kFrames drive the parameterized suites, and single tests cover the layout of particular
// pictures. GamePalette reads the colour table of Form1.bmp before each of its tests, and
// EachPicture holds every listed picture against it. Pixels are compared as palette indexes, which
// means the same as comparing colours only because the pictures share that one palette.
struct PictureCase {
  const char* name;
  int width, height;
  int corner;  // the colour that must vanish, or -1 when the picture is drawn opaque
};

// Test output names a case by its name.
void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

// A new picture needs a row here to be checked for size, palette, corner and stray pure blue.
// Sheets cut into frames also need a row in kFrames.
const PictureCase kPictures[] = {
    {"ImgOPENING.bmp", 590, 390, -1}, {"ImgBACK.gif", 800, 600, -1},
    {"ImgDERV.gif", 800, 600, 254},   {"ImgSUB.gif", 90, 20, 254},
    {"ImgQUIL.gif", 200, 200, 255},   {"ImgREVRS.gif", 200, 200, 255},
    {"ImgSETT.gif", 800, 600, -1},    {"ImgSHEIS.gif", 600, 180, -1},
    {"ImgT_RNK.gif", 290, 210, -1},   {"ImgS_TIME.gif", 240, 100, 0},
    {"ImgL_TIME.gif", 720, 152, 0},   {"ImgSPEED.gif", 720, 80, 0},
    {"ImgOVERH.gif", 110, 90, 0},     {"ImgCOM_S.gif", 300, 180, -1},
    {"ImgCOM_L.gif", 580, 440, -1},   {"ImgCOMENT.gif", 150, 255, 0},
    {"ImgDemoPlay.gif", 430, 64, -1}, {"ImgKEYBOARD.gif", 720, 40, -1},
};

class GamePalette : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reads table_
  // unfilled.
  void SetUp() override { ASSERT_TRUE(ReadColorTable(FindCarried("Form1.bmp"), table_)); }
  PaletteEntry Entry(int i) const {
    // The table holds blue, green, red, while PaletteEntry starts with red, hence the order 2, 1,
    // 0.
    return PaletteEntry{table_[i][2], table_[i][1], table_[i][0], 0};
  }
  uint8_t table_[256][4];
};

TEST_F(GamePalette, HasBlackWhiteAndOnePureBlue) {
  EXPECT_EQ(Entry(0).red + Entry(0).green + Entry(0).blue, 0);
  // The bitwise AND is 255 only when each of the three parts is 255.
  EXPECT_EQ(Entry(255).red & Entry(255).green & Entry(255).blue, 255);
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry e = Entry(i);
    const bool blue = e.red == 0 && e.green == 0 && e.blue == 255;
    const bool white = e.red == 255 && e.green == 255 && e.blue == 255;
    // Comparing two truth values checks both directions: the entry at the index must be pure blue,
    // and no other entry may be.
    EXPECT_EQ(blue, i == art::kPureBlue) << "entry " << i;
    EXPECT_EQ(white, i == art::kWhite) << "entry " << i;
  }
}

// Every colour maps back to its own index, so a picture in this palette keeps its indexes.
TEST_F(GamePalette, EveryEntryIsItsOwnNearestColour) {
  PaletteEntry palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = Entry(i);
  for (int i = 0; i < 256; ++i) {
    // This also rules out duplicate colours: two equal entries would get the same answer, which
    // could match only one of their indexes.
    EXPECT_EQ(NearestColor(palette, palette[i].red, palette[i].green, palette[i].blue), i) << i;
  }
}

TEST_F(GamePalette, FormPictureIsAllColourZero) {
  const Bitmap b = LoadPicture("Form1.bmp");
  EXPECT_EQ(b.width, 32);
  EXPECT_EQ(b.height, 32);
  EXPECT_EQ(CountOther(b, 0, 0, 32, 32, 0), 0);
}

// The palette fixture already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class EachPicture : public GamePalette, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(EachPicture, HasItsSizeAndTheGamePalette) {
  const PictureCase& c = GetParam();
  const Bitmap b = LoadPicture(c.name);
  EXPECT_EQ(b.width, c.width);
  EXPECT_EQ(b.height, c.height);
  // At() indexes pixels without a bounds check, so the buffer must hold exactly width times height
  // entries.
  ASSERT_EQ(b.pixels.size(), size_t(c.width) * size_t(c.height));
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry e = Entry(i);
    EXPECT_TRUE(b.colors[i].red == e.red && b.colors[i].green == e.green &&
                b.colors[i].blue == e.blue)
        << c.name << " entry " << i;
  }
}

TEST(TransparentPictures, CornerIsTheColourThatMustVanish) {
  for (const PictureCase& c : kPictures) {
    if (c.corner < 0) continue;  // drawn opaque
    const Bitmap b = LoadPicture(c.name);
    EXPECT_EQ(At(b, 0, 0), c.corner) << c.name;
  }
}

// Pure blue vanishes wherever it is drawn with transparency; only the overlays may use it.
TEST(TransparentPictures, PureBlueOnlyInTheOverlays) {
  for (const PictureCase& c : kPictures) {
    // Overlays are recognised by their corner colour. Opaque pictures, with corner -1, are not
    // skipped and must be free of pure blue too.
    if (c.corner == art::kPureBlue) continue;
    const Bitmap b = LoadPicture(c.name);
    EXPECT_EQ(std::count(b.pixels.begin(), b.pixels.end(), art::kPureBlue), 0) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Carried, EachPicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // GoogleTest does not accept a dot in a parameter name, so
                           // "ImgBACK.gif" becomes "ImgBACK_gif".
                           std::replace_if(
                               n.begin(), n.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                           return n;
                         });

// The balls: a disc of their own ramp, with the white background only outside it.
TEST(Balls, DiscOfTheirRampOnWhite) {
  struct Case {
    const char* name;
    art::Ramp ramp;
  };
  for (const Case& c :
       {Case{"ImgQUIL.gif", art::kBallBlue}, Case{"ImgREVRS.gif", art::kBallPink}}) {
    const Bitmap b = LoadPicture(c.name);
    int inside = 0, outside = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        // Distances run from the pixel's centre to the point (100, 100), which lies between pixels
        // 99 and 100, so the disc is judged evenly on all sides.
        const float dx = float(x) + 0.5f - 100, dy = float(y) + 0.5f - 100;
        const float r = std::sqrt(dx * dx + dy * dy);
        // The ring from radius 97 to 101 is left unchecked, which gives the rim room for blended
        // edge pixels.
        if (r < 97) inside += c.ramp.Holds(At(b, x, y)) ? 0 : 1;
        if (r > 101) outside += At(b, x, y) == art::kWhite ? 0 : 1;
      }
    }
    EXPECT_EQ(inside, 0) << c.name << ": pixels of the disc outside the ball's ramp";
    EXPECT_EQ(outside, 0) << c.name << ": pixels around the disc that are not white";
  }
}

// Frames: every frame holds something, differs from the others, and its lettering keeps off
// the frame's top and bottom rows (so nothing spills into the next frame).
struct FrameCase {
  const char* name;
  int frameW, frameH;
  int count;
  bool vertical;  // frames stacked downwards (else side by side)
};

// Test output names a case by its name.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

const FrameCase kFrames[] = {
    {"ImgSPEED.gif", 80, 80, 9, false},  {"ImgOVERH.gif", 110, 45, 2, true},
    {"ImgCOM_S.gif", 300, 60, 3, true},  {"ImgCOM_L.gif", 580, 110, 4, true},
    {"ImgCOMENT.gif", 150, 85, 3, true}, {"ImgDemoPlay.gif", 430, 32, 2, true},
};

class EachFrameSheet : public ::testing::TestWithParam<FrameCase> {};

TEST_P(EachFrameSheet, FramesHoldDistinctContentWithinTheirBounds) {
  const FrameCase& c = GetParam();
  const Bitmap b = LoadPicture(c.name);
  std::set<std::vector<uint8_t>> seen;
  for (int n = 0; n < c.count; ++n) {
    // Frame 2 of ImgSPEED.gif starts at (160, 0), frame 2 of ImgCOM_S.gif at (0, 120).
    const int x0 = c.vertical ? 0 : n * c.frameW, y0 = c.vertical ? n * c.frameH : 0;
    std::vector<uint8_t> frame;
    for (int y = y0; y < y0 + c.frameH; ++y) {
      for (int x = x0; x < x0 + c.frameW; ++x) frame.push_back(At(b, x, y));
    }
    // The frame's top left pixel stands for its background; ink there would turn the counts below
    // upside down.
    const uint8_t edge = At(b, x0, y0);
    // More than a fiftieth of the area must differ: for an 80 by 80 frame, over 128 of 6400
    // pixels.
    EXPECT_GT(CountOther(b, x0, y0, c.frameW, c.frameH, edge), c.frameW * c.frameH / 50)
        << c.name << " frame " << n << " is (nearly) empty";
    EXPECT_EQ(CountOther(b, x0, y0, c.frameW, 1, edge), 0) << c.name << " frame " << n;
    // The bottom row is compared with its own first pixel, not with edge, so a background that
    // changes from top to bottom still passes.
    EXPECT_EQ(CountOther(b, x0, y0 + c.frameH - 1, c.frameW, 1, At(b, x0, y0 + c.frameH - 1)), 0)
        << c.name << " frame " << n;
    // insert reports false in second when an equal frame is already in the set, so each frame is
    // compared with all earlier ones.
    EXPECT_TRUE(seen.insert(frame).second) << c.name << " frame " << n << " repeats another";
  }
}

INSTANTIATE_TEST_SUITE_P(Carried, EachFrameSheet, ::testing::ValuesIn(kFrames),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Drops the leading "Img" and the trailing ".gif", 7 characters
                           // together: "ImgSPEED.gif" becomes "SPEED". A name in kFrames must keep
                           // this shape.
                           return n.substr(3, n.size() - 7);
                         });

TEST(SpeedGauge, FrameColoursFollowTheLevel) {
  const Bitmap b = LoadPicture("ImgSPEED.gif");
  for (int n = 0; n <= 8; ++n) {
    // Frames 0 and 7 are yellow, 1 to 6 red and 8 cyan.
    const art::Ramp want = n == 8 ? art::kCyan : (n == 0 || n == 7) ? art::kYellow : art::kRed;
    int inRamp = 0;
    for (int y = 0; y < 80; ++y) {
      for (int x = n * 80; x < n * 80 + 80; ++x) inRamp += want.Holds(At(b, x, y));
    }
    EXPECT_GT(inRamp, 150) << "frame " << n;
  }
}

TEST(OverheatMarks, SecondFrameHoldsMoreThanTheFirst) {
  const Bitmap b = LoadPicture("ImgOVERH.gif");
  const int one = CountOther(b, 0, 0, 110, 45, 0), two = CountOther(b, 0, 45, 110, 45, 0);
  // Half as much again is required, so slight differences in drawing do not count: with 400 pixels
  // in the first frame, the second needs more than 600.
  EXPECT_GT(two, one + one / 2);
}

TEST(TitleBackground, BlackWhereTheGameWritesBlackBack) {
  const Bitmap b = LoadPicture("ImgSETT.gif");
  EXPECT_EQ(CountOther(b, 120, 40, 580, 185, 0), 0) << "headline area";
  // The strip covers rows 452 to 471 and ends directly above the buttons, which start at row 472.
  EXPECT_EQ(CountOther(b, 100, 452, 598, 20, 0), 0) << "key-hint strip A";
}

TEST(TitleBackground, ButtonsAndModeBarAreDrawn) {
  const Bitmap b = LoadPicture("ImgSETT.gif");
  struct Box {
    const char* name;
    int x0, x1, y0, y1;
  };
  // x1 and y1 are exclusive, so neighbouring buttons share a number without sharing a column: PLAY
  // ends at column 299 and DEMO starts at 300.
  const Box boxes[] = {{"PLAY", 100, 300, 472, 528},
                       {"DEMO", 300, 498, 472, 528},
                       {"EXIT", 498, 698, 472, 528},
                       {"mode bar", 225, 575, 543, 573}};
  for (const Box& box : boxes) {
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    std::set<uint8_t> colours;
    for (int y = box.y0; y < box.y1; ++y) {
      for (int x = box.x0; x < box.x1; ++x) colours.insert(At(b, x, y));
    }
    EXPECT_GT(CountOther(b, box.x0, box.y0, w, h, 0), w * h / 2) << box.name;
    // A plain filled box could pass the area check above, so the number of different indexes is
    // tested as well.
    EXPECT_GT(colours.size(), 8u) << box.name << " holds no lettering";
  }
}

// The key-hint strip B, row 1, lies over the bar's word "Mouse" without changing a pixel.
TEST(KeyHints, MouseLabelMatchesTheModeBar) {
  const Bitmap hints = LoadPicture("ImgKEYBOARD.gif"), title = LoadPicture("ImgSETT.gif");
  // The 122 by 20 patch at (598, 20) in the hints is laid over (248, 550) in the title picture,
  // inside the mode bar's box. If either picture moves its label, both offsets here and the
  // drawing must still agree.
  int differ = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 122; ++x)
      differ += At(hints, 598 + x, 20 + y) != At(title, 248 + x, 550 + y);
  }
  EXPECT_EQ(differ, 0);
}

TEST(KeyHints, RowsHoldTheirLabels) {
  const Bitmap b = LoadPicture("ImgKEYBOARD.gif");
  EXPECT_EQ(CountOther(b, 0, 20, 598, 20, 0), 0) << "row 1 of strip A is black";
  // These are the column ranges of the PLAY, DEMO and EXIT boxes less 100, because the strip is
  // drawn starting at column 100; the failure message adds the 100 back.
  const int buttons[3][2] = {{0, 200}, {200, 398}, {398, 598}};
  for (const auto& button : buttons) {
    EXPECT_GT(CountOther(b, button[0], 0, button[1] - button[0], 20, 0), 40)
        << "no hint above the button at " << button[0] + 100;
  }
  // Compares the two labels at the right end, one above the other, pixel by pixel. Over 100 of the
  // 2440 pixels must differ.
  int differ = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 598; x < 720; ++x) differ += At(b, x, y) != At(b, x, y + 20);
  }
  EXPECT_GT(differ, 100) << "\"Keyboard\" and \"Mouse\" look alike";
}

TEST(RankPanel, HeadingAboveABlackRowArea) {
  const Bitmap b = LoadPicture("ImgT_RNK.gif");
  EXPECT_EQ(CountOther(b, 35, 43, 225, 160, 0), 0) << "the five rows must start on black";
  // The pixel at (145, 38), low in the heading area, supplies the background index, so the heading
  // need not stand on black. It must stay clear of lettering for the count to mean anything.
  EXPECT_GT(CountOther(b, 35, 0, 225, 40, At(b, 145, 38)), 200) << "no heading";
}

}  // namespace
}  // namespace qd
