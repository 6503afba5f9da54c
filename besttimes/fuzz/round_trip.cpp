// The parse, validate, format, re-parse round trips of SCORE.txt and ghost file text.
#include "besttimes/fuzz/round_trip.h"

#include <optional>

#include "besttimes/ghost_file.h"
#include "besttimes/ghost_link.h"
#include "besttimes/score_file.h"

namespace qd {

namespace {

// Six lines, each ended by CR LF, with no other line-end bytes.
bool SixCrLfLines(const std::string& text) {
  // Each CR LF pair is counted once and stepped over whole, so an LF met at the top of the loop
  // has no CR before it and fails the text, as does a CR without an LF after it.
  int lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return false;
    if (text[i] != '\r') continue;
    if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
    ++lines;
    ++i;
  }
  // Six pairs alone are not enough: with anything after the sixth, the count is still 6, and only
  // the look at the last two bytes refuses it.
  return lines == 6 && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
}

}  // namespace

// Values that parse but fail ValidateScores go through the round trip too; their verdict only has
// to come out the same the second time.
std::string CheckScoreRoundTrip(std::string_view text) {
  const std::optional<ScoreValues> first = ParseScoreText(text);
  if (!first) return "";
  const int verdict = ValidateScores(*first);
  const std::string formatted = FormatScoreText(*first);
  const std::optional<ScoreValues> second = ParseScoreText(formatted);
  if (!second) return "formatted text does not parse: " + formatted;
  if (!(*second == *first)) return "values changed in the round trip: " + formatted;
  if (ValidateScores(*second) != verdict) return "validity changed in the round trip";
  if (FormatScoreText(*second) != formatted) return "formatting is not stable";
  if (!SixCrLfLines(formatted)) return "formatted text is not six CR LF lines: " + formatted;
  return "";
}

// Refused text passes as long as the parser gave a reason. Accepted text is compared as a ride and
// never byte for byte with the input, because CR LF line ends, for example, are formatted back as
// LF.
std::string CheckGhostRoundTrip(std::string_view text) {
  std::string error;
  const std::optional<GhostRide> first = ParseGhostText(text, error);
  if (!first) return error.empty() ? "refused without a reason" : "";
  const std::string formatted = FormatGhostText(*first);
  std::string again;
  const std::optional<GhostRide> second = ParseGhostText(formatted, again);
  if (!second) return "formatted text does not parse (" + again + "): " + formatted;
  if (!(*second == *first)) return "ride changed in the round trip: " + formatted;
  if (FormatGhostText(*second) != formatted) return "formatting is not stable";
  return "";
}

// Follows the same steps as CheckGhostRoundTrip. Stability is judged between the two encodings,
// not against the link passed in.
std::string CheckGhostLinkRoundTrip(std::string_view text) {
  std::string error;
  const std::optional<GhostRide> first = DecodeGhostLink(text, error);
  if (!first) return error.empty() ? "refused without a reason" : "";
  const std::string encoded = EncodeGhostLink(*first);
  std::string again;
  const std::optional<GhostRide> second = DecodeGhostLink(encoded, again);
  if (!second) return "encoded link does not decode (" + again + "): " + encoded;
  if (!(*second == *first)) return "ride changed in the round trip: " + encoded;
  if (EncodeGhostLink(*second) != encoded) return "encoding is not stable";
  return "";
}

}  // namespace qd
