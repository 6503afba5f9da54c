// The properties the SCORE.txt and ghost file parsers must keep for any input text.
#pragma once

#include <string>
#include <string_view>

namespace qd {

// Parses text and, when it is accepted, formats the values and parses them again: the values
// and their validity must survive unchanged and formatting must be stable. Returns "" when
// the property holds, else what went wrong.
std::string CheckScoreRoundTrip(std::string_view text);

// The same for the ghost file: an accepted ride formats to text that parses to the same ride,
// and a refused text always says why.
std::string CheckGhostRoundTrip(std::string_view text);

// The same for a ghost link: an accepted link's ride encodes to a link that decodes to the same
// ride, and a refused link always says why.
std::string CheckGhostLinkRoundTrip(std::string_view text);

}  // namespace qd
