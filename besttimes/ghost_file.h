// The text of the ghost file (the best ride's steps) and of the ghost choice file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shell/ghost_state.h"

namespace qd {

constexpr int kGhostFormatVersion = 1;
// Larger files are refused unread; a full recording takes under 8 KiB.
constexpr size_t kMaxGhostFileBytes = 64 * 1024;
// No step is timed later than the longest time a ride can have (327.67 s) allows.
constexpr int32_t kMaxGhostMs = 327670;

// The ride of a ghost file, or nothing with the reason in error: the header
// "QDGHOST version V total T outward O steps N" and then exactly N lines "MS out|back POS",
// times never going back, every outward step before every return step, positions on the
// track. Lines end in LF or CR LF; the last line end may be missing.
std::optional<GhostRide> ParseGhostText(std::string_view text, std::string& error);

// The file's text for a ride: the header and one line per step, each ended by LF.
std::string FormatGhostText(const GhostRide& ride);

// The ghost choice file: "ghost on" or "ghost off" on one line. Anything else is nothing.
std::optional<bool> ParseGhostChoice(std::string_view text);
std::string FormatGhostChoice(bool shown);

}  // namespace qd
