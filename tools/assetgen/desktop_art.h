// The pictures a desktop needs of the game: its warning windows and its icons.
#pragma once

#include <string>

#include "tools/assetgen/canvas.h"

namespace qd::art {

// One warning window (shell/warning_art.h): caption bar, sign, text, OK button; with a
// non-empty `english`, that line under the text and the button lower by kWarningEnglishH.
Indexed WarningPictureFor(const std::string& text, const std::string& caption,
                          const std::string& english);
// Writes every warning picture of shell/warning_art.h into dir under its carried name.
bool WriteWarningPictures(const std::string& dir);

// The icon sizes written: the sizes of the hicolor theme the desktop asks for most.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
// The browser page's icons, for its manifest (an installed page, a phone's home screen).
constexpr int kPageIconSizes[] = {192, 512};
// Writes <size>.png (RGBA) of the ball on its rails into dir for each size, and all of them
// in one Windows icon, quillamar-dervosk.ico (PNG entries, as Windows Vista and later read).
bool WriteIcons(const std::string& dir);

}  // namespace qd::art
