// A warning drawn as a picture, for the game's own warning window.
#pragma once

#include <string>

#include "platform/draw.h"
#include "platform/file_fault.h"

namespace qd {

// The whole warning window's picture, where its OK button lies in it, and the warning's line
// in English (for standard error, and for a message box when the window cannot be made).
struct WarningArt {
  Bitmap picture;  // empty when it could not be decoded
  int32_t okX = 0, okY = 0, okW = 0, okH = 0;
  std::string english;
};

// Finds a warning by its text and caption, its picture with the English line under the text
// when `english` (the line naming the fault the warning met, where it has one); false when the
// warning is unknown.
using WarningArtSource = bool (*)(const std::string& text, const std::string& caption,
                                  FileFault fault, bool english, WarningArt& out);

}  // namespace qd
