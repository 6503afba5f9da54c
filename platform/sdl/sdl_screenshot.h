// Screenshots: the back buffer under the game palette, saved as a PNG in the pictures folder.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <thread>

#include "platform/pixels.h"
#include "platform/sdl/sdl_surfaces.h"

namespace qd {

// The folder screenshots go to: $XDG_PICTURES_DIR, else the pictures folder named in the
// user-dirs.dirs text, else $HOME/Pictures; each followed by "quillamar-dervosk/". "" when
// none of them can be found.
std::string ScreenshotFolder(const char* picturesDirEnv, const char* home,
                             const std::string& userDirsText);
// The text of $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs), "" if none.
std::string ReadUserDirs(const char* configHome, const char* home);
// The folder this system keeps the player's screenshots in, ending in a separator; "" when
// there is none, with the reason in error.
std::string UserPicturesFolder(std::string& error);
// A file name for a screenshot taken at that local time: the date and time to the
// millisecond, and "-n" for the n-th file (n > 1) that would otherwise have the same name.
std::string ScreenshotName(const std::tm& local, int32_t millis, int n);

// Saves screenshots one at a time on a worker thread, so a step of the ride waits only for
// the copy of the picture, not for the compression and the disk.
class ScreenshotSaver {
 public:
  ScreenshotSaver();
  ~ScreenshotSaver();
  ScreenshotSaver(const ScreenshotSaver&) = delete;
  ScreenshotSaver& operator=(const ScreenshotSaver&) = delete;

  // Copies the picture with its palette and starts saving it; false when there is nothing to
  // save or the last screenshot is still being saved (said on standard error).
  bool Take(PixelView picture, const uint32_t (&argb)[256]);
  // Waits until the screenshot being saved is on disk (or has failed).
  void Finish();
  // The file the last finished save wrote, "" when it failed (read after Finish).
  const std::string& LastPath() const { return lastPath_; }
  // Where the moment that names a screenshot comes from (nullptr: the system clock); tests
  // fix it to make two screenshots fall on the same millisecond.
  using Clock = std::chrono::system_clock::time_point (*)();
  void SetClock(Clock now) { now_ = now; }

 private:
  void Save(std::tm local, int32_t millis);

  SdlSurfacePtr copy_;  // made at the first screenshot, reused for every later one
  std::thread worker_;
  std::atomic<bool> busy_{false};
  std::string lastPath_;
  Clock now_ = nullptr;
};

}  // namespace qd
