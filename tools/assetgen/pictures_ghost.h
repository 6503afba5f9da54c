// The ghost's picture (ImgGHOST): its ball, difference glyphs and title mark; and the title's
// notice of where the best times are kept (ImgNOTICE).
#pragma once

#include <string>

#include "tools/assetgen/canvas.h"

namespace qd::art {

Indexed GhostPicture();   // kGhostPictureW x kGhostPictureH, on the transparent white
Indexed NoticePicture();  // kNoticeW x kNoticeH, on the transparent white
// Writes ImgGHOST.gif and ImgNOTICE.gif.
bool WriteGhostPictures(const std::string& dir);

}  // namespace qd::art
