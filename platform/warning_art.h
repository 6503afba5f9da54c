// A warning drawn as a picture, for the window that shows it when no message box can.
#pragma once

#include <string>

#include "platform/draw.h"

namespace qd {

// The whole warning window's picture and where its OK button lies in it.
struct WarningArt {
  Bitmap picture;
  int32_t okX = 0, okY = 0, okW = 0, okH = 0;
};

// Finds the picture of a warning by its text and caption; false when there is none.
using WarningArtSource = bool (*)(const std::string& text, const std::string& caption,
                                  WarningArt& out);

}  // namespace qd
