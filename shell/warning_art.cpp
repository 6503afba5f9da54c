// Finding the carried picture of a warning.
#include "shell/warning_art.h"

#include "assets/assets.h"

namespace qd {

namespace {

// The line naming the fault for this warning, or nullptr when it has none.
const WarningFaultLine* FaultLine(const std::string& text, FileFault fault) {
  for (const WarningFaultLine& line : kWarningFaultLines) {
    if (text == line.text && fault == line.fault) return &line;
  }
  return nullptr;
}

}  // namespace

bool FindWarningArt(const std::string& text, const std::string& caption, FileFault fault,
                    bool english, WarningArt& out) {
  for (const WarningPicture& entry : kWarningPictures) {
    if (text != entry.text || caption != entry.caption) continue;
    const WarningFaultLine* line = caption == kGameCaption ? FaultLine(text, fault) : nullptr;
    out.english = line ? line->english : entry.english;
    const char* englishFile = line ? line->englishFile : entry.englishFile;
    // A picture that does not decode is left empty: the window then cannot be made and the
    // warning still reaches the player another way.
    out.picture = Bitmap{};
    DecodePicture(FindCarried(english ? englishFile : entry.file), out.picture);
    out.okX = kWarningOkX;
    out.okY = kWarningOkY + (english ? kWarningEnglishH : 0);
    out.okW = kWarningOkW;
    out.okH = kWarningOkH;
    return true;
  }
  return false;
}

}  // namespace qd
