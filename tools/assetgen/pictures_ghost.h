// The ghost's picture (ImgGHOST): its ball, difference glyphs and title mark.
#pragma once

#include <string>

#include "tools/assetgen/canvas.h"

namespace qd::art {

Indexed GhostPicture();  // kGhostPictureW x kGhostPictureH, on the transparent white
bool WriteGhostPictures(const std::string& dir);

}  // namespace qd::art
