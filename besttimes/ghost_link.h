// A ghost in the compact form a link carries: binary steps as deltas, written in base64url.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shell/ghost_state.h"

namespace qd {

// Longer texts are refused unread: a full ride takes under 2 KB.
constexpr size_t kMaxGhostLinkChars = 8 * 1024;

// The ride as link text (base64url, no padding): a version byte (2 with the gauge, 1 without),
// the round-trip and outward times and the step count, then per step the milliseconds since the
// step before and one byte of run, level, overheat marks and how the position moved (one on, one
// back, the same, or given in full), all numbers as unsigned LEB128.
std::string EncodeGhostLink(const GhostRide& ride);

// The ride of a link's text, or nothing with the reason in error. Whatever it decodes to passes
// every check and limit of the ghost file, so a link is no less checked than GHOST.txt.
std::optional<GhostRide> DecodeGhostLink(std::string_view text, std::string& error);

}  // namespace qd
