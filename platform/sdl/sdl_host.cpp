// The SDL platform's host services: clock, warning box, cursor, keys, instance, folders.
#include "platform/sdl/sdl_platform.h"

#include <cstdio>

#include "platform/sdl/sdl_warning_window.h"
#include "platform/sdl/warning_signals.h"
#include "platform/system.h"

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

void SdlPlatform::WarningBox(const std::string& text, const std::string& caption) {
  // SIGTERM or SIGINT while the box is up end the program at once, box and all.
  const EndOnSignalDuringWarning endOnSignal;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(),
                               window_.Handle()) != 0) {
    // SDL's box needs X core fonts or a helper program: the line goes to standard error
    // and the warning into a window of the game's own, so that a player who started the
    // game from a menu still learns why it stops.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    WarningArt art;
    if (warningArt_ && warningArt_(text, caption, art)) {
      ShowWarningWindow(art, caption, window_.Handle());
    }
  }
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
  return !instance_.TryAcquire(InstanceLock::DefaultPath());
}

ScreenSize SdlPlatform::DesktopSize() {
  SDL_DisplayMode mode{};
  const int display = window_.Handle() ? SDL_GetWindowDisplayIndex(window_.Handle()) : 0;
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return ScreenSize{};
  return ScreenSize{mode.w, mode.h};
}

std::string SdlPlatform::ProgramDirectory() {
  std::string path = TakeSdlString(SDL_GetBasePath());
  return path.empty() ? "./" : path;
}

std::string SdlPlatform::UserDataDirectory() {
  return TakeSdlString(SDL_GetPrefPath("", UserFolderName()));
}

}  // namespace qd
