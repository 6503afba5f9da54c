// The game's warnings as carried pictures: which picture shows which text, and its layout.
#pragma once

#include <string>

#include "platform/warning_art.h"
#include "shell/warnings.h"

namespace qd {

// Every warning picture has this size; its OK button lies at this rectangle. The picture with
// the English line is taller by kWarningEnglishH, the line and the button lower by as much.
constexpr int32_t kWarningPictureW = 600;
constexpr int32_t kWarningPictureH = 160;
constexpr int32_t kWarningEnglishH = 26;
constexpr int32_t kWarningOkX = 252;
constexpr int32_t kWarningOkY = 118;
constexpr int32_t kWarningOkW = 96;
constexpr int32_t kWarningOkH = 30;

struct WarningPicture {
  const char* text;
  const char* caption;
  const char* english;      // the line for players who do not read Japanese
  const char* file;         // carried file name: the text alone
  const char* englishFile;  // carried file name: the text with the English line under it
};

constexpr WarningPicture kWarningPictures[] = {
    {kWarnSmallScreen, kGameCaption,
     "The screen is smaller than 800×600. Set it to 800×600 or more and start again.",
     "WarnSmallScreen.gif", "WarnSmallScreenEn.gif"},
    {kWarnDisplayInit, kGameCaption,
     "The game window could not be opened. Check the desktop session, or try --window.",
     "WarnDisplayInit.gif", "WarnDisplayInitEn.gif"},
    {kWarnSoundTrouble, kGameCaption,
     "The game's sounds could not be made. Check the sound system, then start again.",
     "WarnSoundTrouble.gif", "WarnSoundTroubleEn.gif"},
    {kWarnScoreInit, kGameCaption,
     "SCORE.txt could not be created. Make its folder writable or free some disk space.",
     "WarnScoreInit.gif", "WarnScoreInitEn.gif"},
    {kWarnScoreRead, kGameCaption,
     "SCORE.txt could not be read. Correct the file or delete it to start a new ranking.",
     "WarnScoreRead.gif", "WarnScoreReadEn.gif"},
    {kWarnScoreInvalid, kGameCaption,
     "SCORE.txt holds a value out of range. Correct the file or delete it.", "WarnScoreInvalid.gif",
     "WarnScoreInvalidEn.gif"},
    {kWarnScoreSave, kGameCaption,
     "The best times could not be saved. Make SCORE.txt's folder writable or free disk space.",
     "WarnScoreSave.gif", "WarnScoreSaveEn.gif"},
    {kWarnNoSoundDevice, kSoundCaption,
     "No sound device could be opened. The game goes on without sound.", "WarnNoSoundDevice.gif",
     "WarnNoSoundDeviceEn.gif"},
};

// A warning about a failed save in English names the fault it met, so the player knows what
// to mend; the Japanese text and its picture stay the warning's own. A fault without a line
// here keeps the warning's general line.
struct WarningFaultLine {
  const char* text;  // the warning (its caption is the game's)
  FileFault fault;
  const char* english;
  const char* englishFile;  // carried file name: the text with this English line under it
};

constexpr WarningFaultLine kWarningFaultLines[] = {
    {kWarnScoreInit, FileFault::kReadOnlyFolder,
     "SCORE.txt could not be created: its folder is read-only. Make the folder writable.",
     "WarnScoreInitFolderEn.gif"},
    {kWarnScoreInit, FileFault::kDiskFull,
     "SCORE.txt could not be created: the disk is full. Free some disk space.",
     "WarnScoreInitDiskEn.gif"},
    {kWarnScoreSave, FileFault::kReadOnlyFile,
     "The best times could not be saved: SCORE.txt is read-only. Make the file writable.",
     "WarnScoreSaveFileEn.gif"},
    {kWarnScoreSave, FileFault::kReadOnlyFolder,
     "The best times could not be saved: SCORE.txt's folder is read-only. Make it writable.",
     "WarnScoreSaveFolderEn.gif"},
    {kWarnScoreSave, FileFault::kDiskFull,
     "The best times could not be saved: the disk is full. Free some disk space.",
     "WarnScoreSaveDiskEn.gif"},
};

// The carried picture of a warning (with the English line when `english`, the one naming
// `fault` where the warning has one), decoded, with its OK button and its English line; false
// for an unknown warning.
bool FindWarningArt(const std::string& text, const std::string& caption, FileFault fault,
                    bool english, WarningArt& out);

}  // namespace qd
