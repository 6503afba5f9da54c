// The ghost file and the ghost choice file beside SCORE.txt: loading at start-up, saving a new
// best ride and the player's choice.
#pragma once

#include <string>

#include "shell/context.h"

namespace qd {

constexpr const char* kGhostFile = "GHOST.txt";
constexpr const char* kGhostChoiceFile = "GHOSTOPT.txt";

// The two files' paths: in AppDir, beside SCORE.txt.
std::string GhostPath(const GameState& s);
std::string GhostChoicePath(const GameState& s);

// Reads the choice (on when missing or unreadable) and the best ride, then the rival named by
// rivalFile if any. A ghost file that cannot be read or parsed gives no ghost and one line on
// standard error; it is left as it is.
void LoadGhost(Context& c);
// Loads someone else's ghost file as the rival, through the same checks and limits as
// GHOST.txt. A file that cannot be read or parsed gives one line on standard error and leaves
// everything as it was (a rival already loaded stays). Nothing is ever written.
bool LoadRival(Context& c, const std::string& path);
// After a goal that took first place, once its times were saved or failed to: the ride just
// recorded becomes the ghost in memory, and in the file (replaced whole or not at all, as
// SCORE.txt is) only when the best times are saved; otherwise it is held until they are.
void SaveGhost(Context& c);
// Writes a held ghost (one whose best times are now saved). A failure keeps it held, to be
// tried again with the times, and says why on standard error.
void SaveHeldGhost(Context& c);
// Writes the player's choice; reports nothing.
void SaveGhostChoice(Context& c);

}  // namespace qd
