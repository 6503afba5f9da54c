// Finding the carried picture of a warning.
#include "shell/warning_art.h"

#include "assets/assets.h"

namespace qd {

bool FindWarningArt(const std::string& text, const std::string& caption, WarningArt& out) {
  for (const WarningPicture& entry : kWarningPictures) {
    if (text != entry.text || caption != entry.caption) continue;
    if (!DecodePicture(FindCarried(entry.file), out.picture)) return false;
    out.okX = kWarningOkX;
    out.okY = kWarningOkY;
    out.okW = kWarningOkW;
    out.okH = kWarningOkH;
    return true;
  }
  return false;
}

}  // namespace qd
