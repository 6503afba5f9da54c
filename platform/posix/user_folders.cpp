// The player's data folder on Linux and other POSIX systems, by the XDG base directories.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/user_folders.h"

namespace qd {

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  // A start without HOME (from a service, say) still finds the player's home.
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
}

}  // namespace

std::string UserDataFolder(const std::string& name) {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directories ask.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base = xdg && xdg[0] == '/' ? xdg : "";
  if (base.empty()) {
    const std::string home = HomeFolder();
    if (home.empty()) return "";
    base = home + (home.back() == '/' ? "" : "/") + ".local/share";
  }
  if (base.back() != '/') base += '/';
  return base + name + '/';
}

}  // namespace qd
