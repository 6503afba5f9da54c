// Every warning the game can show has a carried picture for its own window, with its OK
// button where the window looks for clicks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/warning_art.h"

namespace qd {
namespace {

struct Warning {
  const char* text;
  const char* caption;
};

TEST(WarningArt, EveryWarningHasItsOwnPicture) {
  const Warning warnings[] = {
      {kWarnSmallScreen, kGameCaption},  {kWarnDisplayInit, kGameCaption},
      {kWarnSoundTrouble, kGameCaption}, {kWarnScoreInit, kGameCaption},
      {kWarnScoreRead, kGameCaption},    {kWarnScoreInvalid, kGameCaption},
      {kWarnScoreSave, kGameCaption},    {kWarnNoSoundDevice, kSoundCaption}};
  std::set<std::vector<uint8_t>> seen;
  for (const Warning& w : warnings) {
    WarningArt art;
    ASSERT_TRUE(FindWarningArt(w.text, w.caption, art)) << w.text;
    EXPECT_EQ(art.picture.width, kWarningPictureW) << w.text;
    EXPECT_EQ(art.picture.height, kWarningPictureH) << w.text;
    EXPECT_TRUE(seen.insert(art.picture.pixels).second) << w.text << " shares another's picture";
    // The button lies inside the picture and is drawn (not the plain panel colour).
    ASSERT_LE(art.okX + art.okW, art.picture.width);
    ASSERT_LE(art.okY + art.okH, art.picture.height);
    const auto at = [&](int x, int y) {
      return art.picture.pixels[size_t(y) * art.picture.width + x];
    };
    EXPECT_NE(at(art.okX + art.okW / 2, art.okY + art.okH / 2),
              at(art.okX - 20, art.okY + art.okH / 2))
        << w.text;
  }
}

TEST(WarningArt, UnknownTextOrCaptionHasNone) {
  WarningArt art;
  EXPECT_FALSE(FindWarningArt("something else", kGameCaption, art));
  EXPECT_FALSE(FindWarningArt(kWarnScoreRead, kSoundCaption, art));
}

}  // namespace
}  // namespace qd
