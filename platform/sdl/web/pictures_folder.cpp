// The screenshots' folder in a browser page: there is none the player could open.
#include "platform/sdl/sdl_screenshot.h"

namespace qd {

std::string UserPicturesFolder(std::string& error) {
  error = "a browser page keeps no pictures folder";
  return "";
}

}  // namespace qd
