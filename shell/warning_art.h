// The game's warnings as carried pictures: which picture shows which text, and its layout.
#pragma once

#include <string>

#include "platform/warning_art.h"
#include "shell/warnings.h"

namespace qd {

// Every warning picture has this size; its OK button lies at this rectangle.
constexpr int32_t kWarningPictureW = 600;
constexpr int32_t kWarningPictureH = 160;
constexpr int32_t kWarningOkX = 252;
constexpr int32_t kWarningOkY = 118;
constexpr int32_t kWarningOkW = 96;
constexpr int32_t kWarningOkH = 30;

struct WarningPicture {
  const char* text;
  const char* caption;
  const char* file;  // carried file name
};

constexpr WarningPicture kWarningPictures[] = {
    {kWarnSmallScreen, kGameCaption, "WarnSmallScreen.gif"},
    {kWarnDisplayInit, kGameCaption, "WarnDisplayInit.gif"},
    {kWarnSoundTrouble, kGameCaption, "WarnSoundTrouble.gif"},
    {kWarnScoreInit, kGameCaption, "WarnScoreInit.gif"},
    {kWarnScoreRead, kGameCaption, "WarnScoreRead.gif"},
    {kWarnScoreInvalid, kGameCaption, "WarnScoreInvalid.gif"},
    {kWarnScoreSave, kGameCaption, "WarnScoreSave.gif"},
    {kWarnNoSoundDevice, kSoundCaption, "WarnNoSoundDevice.gif"},
};

// The carried picture of a warning, decoded, with its OK button; false for an unknown one.
bool FindWarningArt(const std::string& text, const std::string& caption, WarningArt& out);

}  // namespace qd
