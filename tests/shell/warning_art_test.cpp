// Every warning the game can show has two carried pictures for its own window, the text alone
// and the text with its English line, each with its OK button where the window looks for
// clicks.
#include <gtest/gtest.h>

#include <ostream>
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
    ASSERT_TRUE(FindWarningArt(w.text, w.caption, FileFault::kUnknown, english, art)) << w.text;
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
    ASSERT_TRUE(FindWarningArt(w.text, w.caption, FileFault::kUnknown, false, alone));
    ASSERT_TRUE(FindWarningArt(w.text, w.caption, FileFault::kUnknown, true, withEnglish));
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
  EXPECT_FALSE(FindWarningArt("something else", kGameCaption, FileFault::kUnknown, true, art));
  EXPECT_FALSE(FindWarningArt(kWarnScoreRead, kSoundCaption, FileFault::kUnknown, false, art));
}

// A failed save's warning in English names what the save met; a fault it has no line for (or
// none known) keeps the general line. The Japanese picture is the same whatever the fault.
struct FaultCase {
  const char* name;
  const char* text;
  FileFault fault;
  const char* englishFile;  // the carried picture the English window shows
  const char* saying;       // what its line says ("" for the general line)
};

const FaultCase kFaultCases[] = {
    {"SaveReadOnlyFile", kWarnScoreSave, FileFault::kReadOnlyFile, "WarnScoreSaveFileEn.gif",
     "SCORE.txt is read-only"},
    {"SaveReadOnlyFolder", kWarnScoreSave, FileFault::kReadOnlyFolder, "WarnScoreSaveFolderEn.gif",
     "folder is read-only"},
    {"SaveDiskFull", kWarnScoreSave, FileFault::kDiskFull, "WarnScoreSaveDiskEn.gif",
     "disk is full"},
    {"SaveUnknown", kWarnScoreSave, FileFault::kUnknown, "WarnScoreSaveEn.gif", ""},
    {"InitReadOnlyFolder", kWarnScoreInit, FileFault::kReadOnlyFolder, "WarnScoreInitFolderEn.gif",
     "folder is read-only"},
    {"InitDiskFull", kWarnScoreInit, FileFault::kDiskFull, "WarnScoreInitDiskEn.gif",
     "disk is full"},
    // A missing file cannot be read-only: the general line.
    {"InitReadOnlyFile", kWarnScoreInit, FileFault::kReadOnlyFile, "WarnScoreInitEn.gif", ""},
    {"InitUnknown", kWarnScoreInit, FileFault::kUnknown, "WarnScoreInitEn.gif", ""},
    // Warnings that are not about a save have no such lines.
    {"ReadDiskFull", kWarnScoreRead, FileFault::kDiskFull, "WarnScoreReadEn.gif", ""},
};

void PrintTo(const FaultCase& k, std::ostream* os) {
  *os << k.name;
}

class WarningFaultArt : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WarningFaultArt, TheEnglishLineNamesTheFaultMet) {
  const FaultCase& k = GetParam();
  WarningArt general, named, japanese, japaneseGeneral;
  ASSERT_TRUE(FindWarningArt(k.text, kGameCaption, FileFault::kUnknown, true, general));
  ASSERT_TRUE(FindWarningArt(k.text, kGameCaption, k.fault, true, named));
  Bitmap carried;
  ASSERT_TRUE(DecodePicture(FindCarried(k.englishFile), carried)) << k.englishFile;
  EXPECT_EQ(named.picture.pixels, carried.pixels);
  EXPECT_EQ(named.picture.height, kWarningPictureH + kWarningEnglishH);
  EXPECT_EQ(named.okY, general.okY);
  if (*k.saying == '\0') {
    EXPECT_EQ(named.english, general.english);
  } else {
    EXPECT_NE(named.english.find(k.saying), std::string::npos) << named.english;
    EXPECT_NE(named.picture.pixels, general.picture.pixels);
  }
  // The Japanese text stays as it is, alone and above the English line.
  ASSERT_TRUE(FindWarningArt(k.text, kGameCaption, k.fault, false, japanese));
  ASSERT_TRUE(FindWarningArt(k.text, kGameCaption, FileFault::kUnknown, false, japaneseGeneral));
  EXPECT_EQ(japanese.picture.pixels, japaneseGeneral.picture.pixels);
  constexpr int32_t kTextBottom = 108;
  int32_t differing = 0;
  for (int32_t y = 0; y < kTextBottom; ++y) {
    for (int32_t x = 0; x < kWarningPictureW; ++x) {
      differing += Rgb(japanese.picture, x, y) != Rgb(named.picture, x, y);
    }
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, WarningFaultArt, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every line naming a fault is its own, and none repeats a warning's general line.
TEST(WarningArt, FaultLinesAreEachTheirOwn) {
  std::set<std::string> lines;
  for (const WarningPicture& w : kWarningPictures) lines.insert(w.english);
  for (const WarningFaultLine& f : kWarningFaultLines) {
    EXPECT_TRUE(lines.insert(f.english).second) << f.english;
  }
}

}  // namespace
}  // namespace qd
