// The player's data folder on Windows: %APPDATA%\<name>\ (the roaming application data).
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "platform/user_folders.h"
#include "platform/windows/wide.h"

namespace qd {

std::string UserDataFolder(const std::string& name) {
  wchar_t* appData = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &appData)) && appData)
    folder = Narrow(appData) + "\\" + name + "\\";
  CoTaskMemFree(appData);
  return folder;
}

}  // namespace qd
