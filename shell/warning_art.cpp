// Finding the carried picture of a warning.
#include "shell/warning_art.h"

#include "assets/assets.h"

namespace qd {

bool FindWarningArt(const std::string& text, const std::string& caption, bool english,
                    WarningArt& out) {
  for (const WarningPicture& entry : kWarningPictures) {
    if (text != entry.text || caption != entry.caption) continue;
    out.english = entry.english;
    // A picture that does not decode is left empty: the window then cannot be made and the
    // warning still reaches the player another way.
    out.picture = Bitmap{};
    DecodePicture(FindCarried(english ? entry.englishFile : entry.file), out.picture);
    out.okX = kWarningOkX;
    out.okY = kWarningOkY + (english ? kWarningEnglishH : 0);
    out.okW = kWarningOkW;
    out.okH = kWarningOkH;
    return true;
  }
  return false;
}

}  // namespace qd
