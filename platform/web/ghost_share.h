// The page's ways for a ghost to come and go: the share link of the stored best ride, and a
// rival from a link or a dropped file, checked here and handed to the game as a dropped file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/ghost_state.h"

namespace qd {

// The link text (the fragment after "#ghost=") of the ghost file at path; "" with the reason
// in error when there is no best ride stored or its file is refused.
std::string ShareLinkText(const std::string& ghostPath, std::string& error);

// Someone else's ghost, as a link's text (fromLink) or a file's bytes, through the same decoder,
// parser and caps as the game's own ghost file. A good one is written as ghost text to
// stagePath, for the game to load as a dropped file, and returned; a bad one writes nothing
// and leaves one line in line (for the page's notice).
std::optional<GhostRide> StageRival(std::string_view data, bool fromLink,
                                    const std::string& stagePath, std::string& line);

// A ride's time as the page writes it: 0′44″20.
std::string PageTime(int32_t hundredths);

}  // namespace qd
