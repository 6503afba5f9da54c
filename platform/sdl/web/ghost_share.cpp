// What the page calls for sharing the best ride and taking a rival (web/ghost_share.js): the
// link of the stored GHOST.txt, and a rival's link or file checked, kept in the page's memory
// and handed to the game as a file dropped on its window, which is how the desktop gets one.
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "platform/system.h"
#include "platform/user_folders.h"
#include "platform/web/ghost_share.h"

namespace {

// Outside the lasting store: a rival is never kept.
constexpr const char* kRivalStagePath = "/tmp/quillamar-dervosk-rival/GHOST.txt";

// The last answer's text, read by the page right after the call.
std::string lastText;
std::string lastLine;

}  // namespace

// The link text of the stored best ride, or "" with the reason in qd_ghost_share_line().
extern "C" EMSCRIPTEN_KEEPALIVE const char* qd_share_link() {
  lastLine.clear();
  lastText = qd::ShareLinkText(qd::UserDataFolder(qd::UserFolderName()) + "GHOST.txt", lastLine);
  return lastText.c_str();
}

// Takes size bytes at data (a link's text when fromLink) as the rival. With drop, a good one
// reaches the running game as a dropped file; without, the page starts the game with
// --ghost qd_rival_path(). 1 when good; qd_ghost_share_line() then reads "rival 0′44″20",
// otherwise the refusal.
extern "C" EMSCRIPTEN_KEEPALIVE int qd_take_rival(const char* data, int size, int fromLink,
                                                  int drop) {
  lastLine.clear();
  const std::string_view bytes(data, size > 0 ? static_cast<size_t>(size) : 0);
  if (!qd::StageRival(bytes, fromLink != 0, kRivalStagePath, lastLine)) return 0;
  if (drop == 0) return 1;
  SDL_Event event{};
  event.type = SDL_DROPFILE;
  event.drop.timestamp = SDL_GetTicks();
  event.drop.file = SDL_strdup(kRivalStagePath);
  if (event.drop.file != nullptr && SDL_PushEvent(&event) == 1) return 1;
  SDL_free(event.drop.file);
  lastLine = "The game cannot take a rival now.";
  return 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* qd_ghost_share_line() {
  return lastLine.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* qd_rival_path() {
  return kRivalStagePath;
}
