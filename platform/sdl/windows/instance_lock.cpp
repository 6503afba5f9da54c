// The single-instance test on Windows: a named mutex of the player's session.
#include "platform/sdl/instance_lock.h"

#include <windows.h>

#include "platform/windows/wide.h"

namespace qd {

bool PrivateFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) CloseHandle(reinterpret_cast<HANDLE>(fd_));
}

// The path is the mutex's name. The system frees the mutex with the process, so a copy that
// crashed never blocks the next start.
bool InstanceLock::TryAcquire(const std::string& path) {
  if (fd_ >= 0) return true;
  if (path.empty()) return true;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, Widen(path).c_str());
  if (!mutex) return GetLastError() != ERROR_ACCESS_DENIED;  // held by another copy: refused
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return false;
  }
  fd_ = reinterpret_cast<intptr_t>(mutex);
  return true;
}

// The copy that was just started is the one the player is looking at, and Windows lets the
// program in front hand the front to another: it puts the running copy's window there itself.
void InstanceLock::AskHolderToFront(const std::string&, const std::string& caption) {
  // SDL's windows are of its class "SDL_app"; the game's has the game's caption.
  const HWND window = FindWindowW(L"SDL_app", Widen(caption).c_str());
  if (!window) return;
  // Restored from the taskbar, as a player would: a window system that lets only its window
  // manager hand out the keyboard (Wine's on X) gives it to a window coming back to view.
  if (!IsIconic(window)) ShowWindow(window, SW_MINIMIZE);
  ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

bool InstanceLock::TakeFrontRequest() {
  return false;
}

std::string InstanceLock::DefaultPath() {
  // "Local\" is the player's session: another player logged in at the same time plays too.
  return "Local\\quillamar-dervosk.instance";
}

}  // namespace qd
