// The screenshots' folder on Windows: the player's Pictures folder.
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "platform/sdl/sdl_screenshot.h"
#include "platform/windows/wide.h"

namespace qd {

std::string UserPicturesFolder(std::string& error) {
  wchar_t* pictures = nullptr;
  const HRESULT result =
      SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &pictures);
  std::string folder;
  if (SUCCEEDED(result) && pictures) {
    folder = Narrow(pictures) + "\\quillamar-dervosk\\";
  } else {
    error = "no pictures folder (" + WindowsErrorText(static_cast<unsigned long>(result)) + ")";
  }
  CoTaskMemFree(pictures);
  return folder;
}

}  // namespace qd
