// The player's data folder in a browser page: a folder inside the page's lasting store.
#include "platform/user_folders.h"

namespace qd {
namespace {

// saves.js mounts the browser's IndexedDB here and loads it before the program starts.
constexpr const char* kLastingFolder = "/lasting/";

}  // namespace

std::string UserDataFolder(const std::string& name) {
  return kLastingFolder + name + '/';
}

}  // namespace qd
