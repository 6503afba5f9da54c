// The screenshots' folder on Linux: the XDG pictures folder of the player.
#include <cstdlib>

#include "platform/sdl/sdl_screenshot.h"

namespace qd {

std::string UserPicturesFolder(std::string& error) {
  const char* home = std::getenv("HOME");
  const std::string folder = ScreenshotFolder(std::getenv("XDG_PICTURES_DIR"), home,
                                              ReadUserDirs(std::getenv("XDG_CONFIG_HOME"), home));
  if (folder.empty()) error = "no pictures folder (HOME is not set)";
  return folder;
}

}  // namespace qd
