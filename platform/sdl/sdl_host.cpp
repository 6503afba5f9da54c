// The SDL platform's host services: clock, warning box, cursor, keys, instance, folders.
#include "platform/sdl/sdl_platform.h"

#include <cstdio>

#include "platform/player_language.h"
#include "platform/sdl/sdl_warning_window.h"
#include "platform/sdl/system_screen.h"
#include "platform/sdl/warning_signals.h"
#include "platform/system.h"
#include "platform/user_folders.h"
#include "shell/warnings.h"

namespace qd {
namespace {

// The program's start, taken when the program is loaded.
const int64_t kProgramStartNs = MonotonicNs();

std::string TakeSdlString(char* text) {
  if (!text) return "";
  std::string result(text);
  SDL_free(text);
  return result;
}

}  // namespace

double SdlPlatform::Clock() {
  return static_cast<double>(MonotonicNs() - kProgramStartNs) * 1e-9;
}

void SdlPlatform::WarningBox(const std::string& text, const std::string& caption, FileFault fault) {
  // SIGTERM or SIGINT while the box is up end the program at once, box and all.
  const EndOnSignalDuringWarning endOnSignal;
  const bool english = !ReadsJapanese();
  WarningArt art;
  const bool known = warningArt_ && warningArt_(text, caption, fault, english, art);
  if (!english) art.english.clear();
  // The line also goes to standard error, for a player who started the game from a terminal.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  if (!art.english.empty()) std::fprintf(stderr, "%s: %s\n", caption.c_str(), art.english.c_str());
  // The game's own window needs no fonts: SDL's box draws the Japanese text as garbage on a
  // desktop without Japanese X core fonts. SDL's box is left for when no window can be made.
  if (known && ShowWarningWindow(art, caption, window_.Handle(), &pads_)) return;
  const std::string boxText = art.english.empty() ? text : text + "\n\n" + art.english;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), boxText.c_str(),
                           window_.Handle());
}

int32_t SdlPlatform::ShowCursor(bool show) {
  const int32_t count = cursor_.Change(show);
  SDL_ShowCursor(cursor_.Visible() ? SDL_ENABLE : SDL_DISABLE);
  return count;
}

void SdlPlatform::SetCursorPos(int32_t x, int32_t y) {
  SDL_WarpMouseGlobal(x, y);
}

bool SdlPlatform::EscHeld() {
  // SDL_PumpEvents only moves the window system's events into SDL's queue (nothing is taken
  // out of it) and updates the key state on the way, so the state read here is the key as
  // it is now, like an asynchronous key test, while every event still reaches the next pump.
  SDL_PumpEvents();
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  return keys[SDL_SCANCODE_ESCAPE] != 0;
}

bool SdlPlatform::AnotherInstanceRunning() {
  const std::string path = InstanceLock::DefaultPath();
  if (instance_.TryAcquire(path)) return false;
  // The player who starts the game again is looking for it: the running copy comes forward.
  InstanceLock::AskHolderToFront(path, kGameCaption);
  return true;
}

ScreenSize SdlPlatform::DesktopSize() {
  SDL_DisplayMode mode{};
  const int display = window_.Handle() ? SDL_GetWindowDisplayIndex(window_.Handle()) : 0;
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return ScreenSize{};
  return ScreenForGame(ScreenSize{mode.w, mode.h});
}

std::string SdlPlatform::ProgramDirectory() {
  std::string path = TakeSdlString(SDL_GetBasePath());
  return path.empty() ? "./" : path;
}

std::string SdlPlatform::UserDataDirectory() {
  return UserDataFolder(UserFolderName());
}

bool SdlPlatform::ReadsJapanese() {
  return PlayerReadsJapanese();
}

bool SdlPlatform::InstalledCopy() {
  // A build made for installing (the build option QD_INSTALLED_BUILD), or a copy that an
  // installer marked so: the Windows installer lays down the same program as the portable zip
  // and writes the mark beside it, which a portable copy never carries.
  return QD_INSTALLED_BUILD != 0 || FileExists(ProgramDirectory() + kInstalledMark);
}

}  // namespace qd
