// Ending the program and its warning box on Ctrl+C or Ctrl+Break in a console.
#include "platform/sdl/warning_signals.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

namespace qd {

namespace {

// The box runs in this process, so ending the process ends the box too.
BOOL WINAPI EndNow(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

// A close request from the console: the game ends as when its window is closed. For a closed
// console, logging off or shutting down, the system ends the process once this returns, so it
// waits a little for the game to save and leave.
BOOL WINAPI RequestQuit(DWORD event) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    Sleep(2000);
  return TRUE;
}

// Logging off or shutting down asks the window first; the game ends as on a close.
void SDLCALL OnWindowMessage(void*, void*, unsigned int message, Uint64, Sint64) {
  if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

}  // namespace

void RouteCloseRequestsToQuit() {
  SetConsoleCtrlHandler(RequestQuit, TRUE);
  SDL_SetWindowsMessageHook(OnWindowMessage, nullptr);
}

struct EndOnSignalDuringWarning::Saved {};

EndOnSignalDuringWarning::EndOnSignalDuringWarning() {
  SetConsoleCtrlHandler(EndNow, TRUE);
}

EndOnSignalDuringWarning::~EndOnSignalDuringWarning() {
  SetConsoleCtrlHandler(EndNow, FALSE);
}

}  // namespace qd
