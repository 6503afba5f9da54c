// The text of the ghost file (the best ride's steps) and of the ghost choice file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shell/ghost_state.h"

namespace qd {

// Version 2 keeps each step's gauge (a replayable ride); version 1 files, without it, are still
// read and raced.
constexpr int kGhostFormatVersion = 2;
constexpr int kGhostFirstVersion = 1;
// Larger files are refused unread; a full recording takes under 8 KiB.
constexpr size_t kMaxGhostFileBytes = 64 * 1024;
// No step is timed later than the longest time a ride can have (327.67 s) allows.
constexpr int32_t kMaxGhostMs = 327670;

// The ride of a ghost file, or nothing with the reason in error: the header
// "QDGHOST version V total T outward O steps N" and then exactly N lines: in version 2
// "MS out|back POS LEVEL OVERHEATS" (a replayable ride), in version 1 "MS out|back POS".
// Times never go back, every outward step comes before every return step, positions are on the
// track, levels 0..7, overheat marks 0..2 and never fewer than the step before. Lines end in LF
// or CR LF; the last line end may be missing.
std::optional<GhostRide> ParseGhostText(std::string_view text, std::string& error);

// The file's text for a ride: the header and one line per step, each ended by LF; version 2
// for a replayable ride, version 1 (without the gauge) for one read from a version 1 file.
std::string FormatGhostText(const GhostRide& ride);

// The ghost choice file: "ghost on" or "ghost off" on one line. Anything else is nothing.
std::optional<bool> ParseGhostChoice(std::string_view text);
std::string FormatGhostChoice(bool shown);

}  // namespace qd
