// Every warning the game can show has two carried pictures for its own window, the text alone
// and the text with its English line, each with its OK button where the window looks for
// clicks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/assets.h"
#include "shell/warning_art.h"

namespace qd {
namespace {

struct Warning {
  const char* text;
  const char* caption;
};

// Every warning of shell/warnings.h, with the caption it is shown under.
constexpr Warning kEveryWarning[] = {
    {kWarnSmallScreen, kGameCaption},  {kWarnDisplayInit, kGameCaption},
    {kWarnSoundTrouble, kGameCaption}, {kWarnScoreInit, kGameCaption},
    {kWarnScoreRead, kGameCaption},    {kWarnScoreInvalid, kGameCaption},
    {kWarnScoreSave, kGameCaption},    {kWarnNoSoundDevice, kSoundCaption}};

uint8_t At(const Bitmap& b, int32_t x, int32_t y) {
  return b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
}

// The colour shown at a point (each picture has its own palette).
uint32_t Rgb(const Bitmap& b, int32_t x, int32_t y) {
  const PaletteEntry& c = b.colors[At(b, x, y)];
  return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

class WarningArtTest : public ::testing::TestWithParam<bool> {};

TEST_P(WarningArtTest, EachWarningShowsItsOwnCarriedPicture) {
  const bool english = GetParam();
  std::set<std::vector<uint8_t>> seen;
  std::set<std::string> lines;
  for (const Warning& w : kEveryWarning) {
    WarningArt art;
    ASSERT_TRUE(FindWarningArt(w.text, w.caption, english, art)) << w.text;
    // The picture is exactly the carried file of its warning and locale.
    const WarningPicture* entry = nullptr;
    for (const WarningPicture& p : kWarningPictures) {
      if (p.text == std::string(w.text)) entry = &p;
    }
    ASSERT_NE(entry, nullptr) << w.text;
    Bitmap carried;
    ASSERT_TRUE(DecodePicture(FindCarried(english ? entry->englishFile : entry->file), carried));
    EXPECT_EQ(art.picture.pixels, carried.pixels) << w.text;
    EXPECT_EQ(art.picture.width, kWarningPictureW) << w.text;
    EXPECT_EQ(art.picture.height, kWarningPictureH + (english ? kWarningEnglishH : 0)) << w.text;
    EXPECT_TRUE(seen.insert(art.picture.pixels).second) << w.text << " shares another's picture";
    // Every warning has its own English line (standard error gets it in either locale's
    // lookup; the platform decides whether to show it).
    EXPECT_FALSE(art.english.empty()) << w.text;
    EXPECT_TRUE(lines.insert(art.english).second) << w.text << " shares another's English line";
    // The button lies inside the picture and is drawn (not the plain panel colour).
    ASSERT_LE(art.okX + art.okW, art.picture.width);
    ASSERT_LE(art.okY + art.okH, art.picture.height);
    EXPECT_NE(At(art.picture, art.okX + art.okW / 2, art.okY + art.okH / 2),
              At(art.picture, art.okX - 20, art.okY + art.okH / 2))
        << w.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, WarningArtTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithEnglish" : "JapaneseAlone";
                         });

// The picture with the English line shows the Japanese text exactly as the picture without it
// does: only the line and the lowered button are added.
TEST(WarningArt, EnglishPictureKeepsTheJapaneseTextAsItIs) {
  constexpr int32_t kTextBottom = 108;  // below the text, above the English line
  for (const Warning& w : kEveryWarning) {
    WarningArt alone, withEnglish;
    ASSERT_TRUE(FindWarningArt(w.text, w.caption, false, alone));
    ASSERT_TRUE(FindWarningArt(w.text, w.caption, true, withEnglish));
    const Bitmap& a = alone.picture;
    const Bitmap& b = withEnglish.picture;
    ASSERT_EQ(a.width, b.width);
    int32_t differing = 0;
    for (int32_t y = 0; y < kTextBottom; ++y) {
      for (int32_t x = 0; x < a.width; ++x) differing += Rgb(a, x, y) != Rgb(b, x, y);
    }
    EXPECT_EQ(differing, 0) << w.text;
    EXPECT_EQ(withEnglish.okY, alone.okY + kWarningEnglishH) << w.text;
    EXPECT_EQ(withEnglish.okX, alone.okX) << w.text;
  }
}

TEST(WarningArt, UnknownTextOrCaptionHasNone) {
  WarningArt art;
  EXPECT_FALSE(FindWarningArt("something else", kGameCaption, true, art));
  EXPECT_FALSE(FindWarningArt(kWarnScoreRead, kSoundCaption, false, art));
}

}  // namespace
}  // namespace qd
