// The ghost file's text: parsing with a reason for every refusal, and formatting.
#include "besttimes/ghost_file.h"

#include <charconv>

namespace qd {

namespace {

constexpr std::string_view kMagic = "QDGHOST";

// Words of one line, split at single spaces; an empty word (two spaces) is an error.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  // The last word is the one with no space after it, and taking it sets done_. After a trailing
  // space, as in "5 ", the first call gives "5" with done_ still false, and the second finds an
  // empty word and gives nothing.
  std::optional<std::string_view> Next() {
    if (done_) return std::nullopt;
    const size_t space = rest_.find(' ');
    const std::string_view word = rest_.substr(0, space);
    if (space == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(space + 1);
    }
    if (word.empty()) return std::nullopt;
    return word;
  }
  // Becomes true once the last word has been taken, so callers ask after their final Next() to
  // refuse extra words or a trailing space.
  bool AtEnd() const { return done_; }

 private:
  std::string_view rest_;
  bool done_ = false;
};

// A plain decimal number 0..max (no sign, no spaces), or nothing.
std::optional<int32_t> Number(std::optional<std::string_view> word, int32_t max) {
  // Nine digits at most make 999999999, which fits in 32 bits. Leading zeros count towards the
  // nine, so "007" is 7 but ten zeros are refused.
  if (!word || word->size() > 9) return std::nullopt;
  int32_t v = 0;
  const char* end = word->data() + word->size();
  const auto r = std::from_chars(word->data(), end, v);
  // The r.ptr test refuses a word that only starts with digits, such as "12x".
  if (r.ec != std::errc() || r.ptr != end || v < 0 || v > max) return std::nullopt;
  return v;
}

// The next line without its end, advancing text past it; nothing when text is used up.
std::optional<std::string_view> NextLine(std::string_view& text) {
  // Nothing means the text is used up, while a blank line comes back as an empty view;
  // ParseGhostText tells a cut file from a bad step by this.
  if (text.empty()) return std::nullopt;
  const size_t lf = text.find('\n');
  std::string_view line = text.substr(0, lf);
  text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The word is consumed even when it does not match, so a failed call cannot be retried with
// another name.
bool Keyword(Words& w, std::string_view name) {
  const std::optional<std::string_view> word = w.Next();
  return word && *word == name;
}

struct Header {
  int32_t version, total, outward, steps;
};

std::optional<Header> ParseHeader(std::string_view line, std::string& error) {
  Words w(line);
  if (!Keyword(w, kMagic) || !Keyword(w, "version")) {
    error = "not a ghost file";
    return std::nullopt;
  }
  const std::optional<int32_t> version = Number(w.Next(), 999999);
  if (!version || *version < 1) {
    error = "bad version";
    return std::nullopt;
  }
  // Checked before the remaining fields so that a file of another version is refused by its number
  // and not as a bad header.
  if (*version != kGhostFormatVersion && *version != kGhostFirstVersion) {
    error = "version " + std::to_string(*version) + " is not one this game reads";
    return std::nullopt;
  }
  Header h{};
  std::optional<int32_t> total, outward, steps;
  // A wrong keyword leaves its number empty, and the single test below then refuses the header.
  // That test looks at the three optionals before it dereferences them.
  if (Keyword(w, "total")) total = Number(w.Next(), 32767);
  if (Keyword(w, "outward")) outward = Number(w.Next(), 32767);
  // The cap also bounds the memory ParseGhostText reserves from this count before it has read any
  // step.
  if (Keyword(w, "steps")) steps = Number(w.Next(), kGhostStepCapacity);
  if (!total || !outward || !steps || !w.AtEnd() || *outward > *total || *steps < 1) {
    error = "bad header";
    return std::nullopt;
  }
  h.version = *version;
  h.total = *total;
  h.outward = *outward;
  h.steps = *steps;
  return h;
}

// Without the gauge, level and overheats keep the defaults of GhostStep. The ranges passed to
// Number are what make the narrowing casts here fit.
std::optional<GhostStep> ParseStep(std::string_view line, bool withGauge) {
  Words w(line);
  const std::optional<int32_t> ms = Number(w.Next(), kMaxGhostMs);
  const std::optional<std::string_view> run = w.Next();
  const std::optional<int32_t> pos = Number(w.Next(), kTrackPoints - 1);
  if (!ms || !run || !pos) return std::nullopt;
  GhostStep step;
  if (withGauge) {
    const std::optional<int32_t> level = Number(w.Next(), kGhostTopLevel);
    const std::optional<int32_t> overheats = Number(w.Next(), kGhostMostOverheats);
    if (!level || !overheats) return std::nullopt;
    step.level = static_cast<int8_t>(*level);
    step.overheats = static_cast<int8_t>(*overheats);
  }
  // Refuses a version 1 line that carries gauge numbers, since those words are still unread here.
  if (!w.AtEnd()) return std::nullopt;
  step.ms = *ms;
  step.pos = static_cast<int16_t>(*pos);
  if (*run == "out") {
    step.run = kGhostOut;
  } else if (*run == "back") {
    step.run = kGhostBack;
  } else {
    return std::nullopt;
  }
  return step;
}

}  // namespace

std::optional<GhostRide> ParseGhostText(std::string_view text, std::string& error) {
  // Must come before the header is read: NextLine gives nothing only for empty text, so its result
  // can be dereferenced below without a test.
  if (text.empty()) {
    error = "empty";
    return std::nullopt;
  }
  if (text.size() > kMaxGhostFileBytes) {
    error = "larger than 64 KiB";
    return std::nullopt;
  }
  const std::optional<Header> header = ParseHeader(*NextLine(text), error);
  if (!header) return std::nullopt;
  GhostRide ride;
  ride.total = header->total;
  ride.outward = header->outward;
  ride.replayable = header->version == kGhostFormatVersion;
  ride.steps.reserve(static_cast<size_t>(header->steps));
  for (int32_t i = 0; i < header->steps; ++i) {
    const std::optional<std::string_view> line = NextLine(text);
    if (!line) {
      error = "cut short after " + std::to_string(i) + " of " + std::to_string(header->steps) +
              " steps";
      return std::nullopt;
    }
    const std::optional<GhostStep> step = ParseStep(*line, ride.replayable);
    if (!step) {
      error = "bad step on line " + std::to_string(i + 2);
      return std::nullopt;
    }
    // Equal times are accepted; only a step earlier than the one before is refused. Comparing run
    // keeps outward steps first, which needs kGhostOut to order below kGhostBack.
    if (!ride.steps.empty() &&
        (step->ms < ride.steps.back().ms || step->run < ride.steps.back().run)) {
      error = "steps out of order on line " + std::to_string(i + 2);
      return std::nullopt;
    }
    // Overheats of a ride are never taken back; a replay plays a cue for each new one.
    if (!ride.steps.empty() && step->overheats < ride.steps.back().overheats) {
      error = "overheat marks go down on line " + std::to_string(i + 2);
      return std::nullopt;
    }
    ride.steps.push_back(*step);
  }
  // Even one blank line after the last step is refused, because its line end is still left in
  // text.
  if (!text.empty()) {
    error = "text after the last step";
    return std::nullopt;
  }
  return ride;
}

// Checks nothing itself: a ride without steps would be written as "steps 0", which ParseGhostText
// refuses as a bad header.
std::string FormatGhostText(const GhostRide& ride) {
  const int version = ride.replayable ? kGhostFormatVersion : kGhostFirstVersion;
  std::string text = std::string(kMagic) + " version " + std::to_string(version) + " total " +
                     std::to_string(ride.total) + " outward " + std::to_string(ride.outward) +
                     " steps " + std::to_string(ride.steps.size()) + "\n";
  for (const GhostStep& step : ride.steps) {
    text += std::to_string(step.ms);
    text += step.run == kGhostOut ? " out " : " back ";
    text += std::to_string(step.pos);
    if (ride.replayable) {
      text += ' ';
      text += std::to_string(step.level);
      text += ' ';
      text += std::to_string(step.overheats);
    }
    text += '\n';
  }
  return text;
}

// Only the end is trimmed, so "ghost on \r\n" is read but a leading space is not. The caller has
// to tell nothing apart from false, which is a stored "ghost off".
std::optional<bool> ParseGhostChoice(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  if (text == "ghost on") return true;
  if (text == "ghost off") return false;
  return std::nullopt;
}

std::string FormatGhostChoice(bool shown) {
  return shown ? "ghost on\n" : "ghost off\n";
}

}  // namespace qd
