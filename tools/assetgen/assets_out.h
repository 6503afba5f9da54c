// Making every asset in memory, writing them into a folder, and the contact sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace qd::art {

// Every picture of the game, by its file name without extension.
struct PictureSet {
  Indexed palette, opening, openingEnglish, back, derv, sub, quil, revrs, sett, sheis, trnk, stime,
      ltime, speed, overh, coms, coml, coment, demoplay, keyboard;
};

PictureSet MakePictures();

// Writes the 25 carried files, the warning pictures and icons/ into dir; false when one
// cannot be written.
bool WriteAssets(const std::string& dir);

// Writes PNGs of composed screens into dir.
bool WritePreview(const std::string& dir);

}  // namespace qd::art
