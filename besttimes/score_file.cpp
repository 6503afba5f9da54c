// Parsing, validating and formatting the text of SCORE.txt.
#include "besttimes/score_file.h"

#include <algorithm>

namespace qd {

namespace {

constexpr int32_t kMinSpeedClass = 0;
constexpr int32_t kMaxSpeedClass = 7;
// The ranking stores any time, so a total under 1000 is accepted too: refusing it would make
// the next start refuse the file after a quick ranked time.
constexpr int32_t kMinTotal = 0;
constexpr int32_t kMaxTotal = 18000;
constexpr int32_t kMinDigit = 0;
constexpr int32_t kMaxDigit = 9;

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t';
}

bool IsFieldEnd(char ch) {
  return ch == ',' || ch == '\r' || ch == '\n';
}

// Anything that can separate the last value from text after it.
bool EndsLastValue(char ch) {
  return IsFieldEnd(ch) || IsBlank(ch) || ch == '\v' || ch == '\f';
}

// Where the field starting at pos ends: at the next comma or line end, and for the last value
// also at the first blank after it, so that notes after it on its line are ignored.
size_t FieldEnd(std::string_view text, size_t pos, bool last) {
  size_t end = pos;
  if (last) {
    while (end < text.size() && IsBlank(text[end])) ++end;
    while (end < text.size() && !EndsLastValue(text[end])) ++end;
  } else {
    while (end < text.size() && !IsFieldEnd(text[end])) ++end;
  }
  return end;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One field as a 32-bit integer: blanks, an optional sign, at least one digit, blanks.
std::optional<int32_t> ParseField(std::string_view field) {
  size_t pos = 0;
  size_t end = field.size();
  while (pos < end && IsBlank(field[pos])) ++pos;
  while (end > pos && IsBlank(field[end - 1])) --end;
  bool negative = false;
  if (pos < end && (field[pos] == '-' || field[pos] == '+')) {
    negative = field[pos] == '-';
    ++pos;
  }
  if (pos == end) return std::nullopt;
  constexpr int64_t kLimit = int64_t{1} << 31;  // magnitude of INT32_MIN
  int64_t magnitude = 0;
  for (; pos < end; ++pos) {
    const char ch = field[pos];
    if (ch < '0' || ch > '9') return std::nullopt;
    magnitude = magnitude * 10 + (ch - '0');
    if (magnitude > kLimit) return std::nullopt;
  }
  if (!negative && magnitude == kLimit) return std::nullopt;
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// The start of the next field after the separator at sep; past the end when there is none.
size_t NextField(std::string_view text, size_t sep) {
  if (sep >= text.size()) return text.size() + 1;
  if (text[sep] == '\r' && sep + 1 < text.size() && text[sep + 1] == '\n') return sep + 2;
  return sep + 1;
}

int32_t& ValueAt(ScoreValues& values, int n) {
  return n == 0 ? values.speedClass : values.rows[(n - 1) / kRowValues][(n - 1) % kRowValues];
}

}  // namespace

bool operator==(const ScoreValues& a, const ScoreValues& b) {
  if (a.speedClass != b.speedClass) return false;
  for (int r = 0; r < kScoreRows; ++r) {
    if (!std::equal(a.rows[r], a.rows[r] + kRowValues, b.rows[r])) return false;
  }
  return true;
}

std::optional<ScoreValues> ParseScoreText(std::string_view text) {
  // A file saved by an editor that marks UTF-8 text begins with a byte-order mark.
  if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
    text.remove_prefix(kUtf8ByteOrderMark.size());
  }
  ScoreValues values;
  size_t pos = 0;
  for (int n = 0; n < kScoreValueCount; ++n) {
    if (pos > text.size()) return std::nullopt;  // the text ended before this value
    const size_t end = FieldEnd(text, pos, n == kScoreValueCount - 1);
    const std::optional<int32_t> value = ParseField(text.substr(pos, end - pos));
    if (!value) return std::nullopt;
    ValueAt(values, n) = *value;
    pos = NextField(text, end);
  }
  return values;
}

int ValidateScores(const ScoreValues& values) {
  if (values.speedClass < kMinSpeedClass || values.speedClass > kMaxSpeedClass) return 0;
  for (int r = 0; r < kScoreRows; ++r) {
    const int first = 1 + r * kRowValues;
    const int32_t total = values.rows[r][0];
    if (total < kMinTotal || total > kMaxTotal) return first;
    for (int f = 1; f < kRowValues; ++f) {
      const int32_t digit = values.rows[r][f];
      if (digit < kMinDigit || digit > kMaxDigit) return first + f;
    }
  }
  return kScoresValid;
}

std::string FormatScoreText(const ScoreValues& values) {
  std::string text = std::to_string(values.speedClass) + "\r\n";
  for (const auto& row : values.rows) {
    for (int f = 0; f < kRowValues; ++f) {
      if (f > 0) text += ',';
      text += std::to_string(row[f]);
    }
    text += "\r\n";
  }
  return text;
}

ScoreValues ScoresFromState(const GameState& s) {
  ScoreValues values;
  values.speedClass = s.SpeedClass;
  for (int r = 0; r < kScoreRows; ++r) {
    const TimeRecord& t = s.BestTimes[r + 1];
    const int32_t row[kRowValues] = {t.Total,   t.Minutes, t.TenSeconds,
                                     t.Seconds, t.Tenths,  t.Hundredths};
    std::copy(row, row + kRowValues, values.rows[r]);
  }
  return values;
}

void StoreScores(const ScoreValues& values, GameState& s) {
  s.SpeedClass = values.speedClass;
  for (int r = 0; r < kScoreRows; ++r) {
    const int32_t* row = values.rows[r];
    TimeRecord& t = s.BestTimes[r + 1];
    t.Total = static_cast<int16_t>(row[0]);
    t.Minutes = static_cast<int16_t>(row[1]);
    t.TenSeconds = static_cast<int16_t>(row[2]);
    t.Seconds = static_cast<int16_t>(row[3]);
    t.Tenths = static_cast<int16_t>(row[4]);
    t.Hundredths = static_cast<int16_t>(row[5]);
  }
}

}  // namespace qd
