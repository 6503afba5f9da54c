// The best-times file procedures, the ranking rule and the time digits.
#include "besttimes/best_times.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "besttimes/ghost_store.h"
#include "besttimes/score_file.h"
#include "besttimes/score_store.h"
#include "platform/system.h"
#include "shell/program_end.h"
#include "shell/warnings.h"

namespace qd {

namespace {

constexpr int16_t kDefaultTotal = 18000;
constexpr int32_t kMaxTime = 32767;

[[noreturn]] void EndWithWarning(Context& c, const char* text,
                                 FileFault fault = FileFault::kUnknown) {
  c.host.WarningBox(text, kGameCaption, fault);
  throw ProgramEnd{1};
}

}  // namespace

int16_t HundredthsFromSeconds(float seconds) {
  // A float has 24 significant bits and 100 needs 7, so the product is exact in a double; a
  // float product would be rounded before the hundredths are (12.345 s would give 1234).
  const double hundredths = std::nearbyint(static_cast<double>(seconds) * 100.0);  // half even
  if (!(hundredths >= 0.0)) return 0;  // negative or not a number
  if (hundredths > 32767.0) return 32767;
  return static_cast<int16_t>(hundredths);
}

void SplitDigits(TimeRecord& record, int32_t t) {
  // Callers pass 0..32767; anything else is clamped so every digit field fits and none is
  // negative.
  t = std::clamp(t, int32_t{0}, kMaxTime);
  record.Minutes = static_cast<int16_t>(t / 6000);
  const int32_t r = t % 6000;
  record.TenSeconds = static_cast<int16_t>(r / 1000);
  const int32_t u = r % 1000;
  record.Seconds = static_cast<int16_t>(u / 100);
  const int32_t v = u % 100;
  record.Tenths = static_cast<int16_t>(v / 10);
  record.Hundredths = static_cast<int16_t>(v % 10);
}

void InsertBestTime(GameState& s) {
  s.NewRank = 0;
  for (int i = 1; i < kBestTimeSlots; ++i) {
    if (s.FinalHundredths < s.BestTimes[i].Total) {
      s.NewRank = static_cast<int16_t>(i);
      for (int j = kBestTimeSlots - 1; j > i; --j) s.BestTimes[j] = s.BestTimes[j - 1];
      break;
    }
  }
  TimeRecord& slot = s.BestTimes[s.NewRank];
  slot.Total = static_cast<int16_t>(s.FinalHundredths);
  SplitDigits(slot, s.FinalHundredths);
}

void LoadBestTimes(Context& c) {
  LoadBestTimesFrom(c, c.s.ScorePath);
}

void LoadBestTimesFrom(Context& c, const std::string& source) {
  GameState& s = c.s;
  // A save cut off by a crash may have left its temporary file; it is not needed any more.
  RemoveLeftoverTemps(s.ScorePath);
  if (!FileExists(source)) {
    ResetBestTimes(c);
    return;
  }
  std::optional<ScoreValues> values;
  if (const std::optional<std::string> text = ReadTextFile(source)) {
    values = ParseScoreText(*text);
  }
  if (!values) EndWithWarning(c, kWarnScoreRead);
  if (ValidateScores(*values) != kScoresValid) EndWithWarning(c, kWarnScoreInvalid);
  StoreScores(*values, s);
}

void ResetBestTimes(Context& c) {
  GameState& s = c.s;
  for (int i = 1; i < kBestTimeSlots; ++i) {
    s.BestTimes[i] = TimeRecord{};
    s.BestTimes[i].Total = kDefaultTotal;
  }
  s.SpeedClass = 0;
  FileFault fault = FileFault::kUnknown;
  if (!ReplaceTextFile(s.ScorePath, FormatScoreText(ScoresFromState(s)), &fault)) {
    EndWithWarning(c, kWarnScoreInit, fault);
  }
}

// A failed save would otherwise lose a new best time without a word at the next start: it is
// said on standard error, memory keeps the times, and the next save or the end of the game
// tries again (the old file stays whole meanwhile). The ghost of a new best ride is held
// with them and written right after them, never before.
void SaveBestTimes(Context& c) {
  GameState& s = c.s;
  FileFault fault = FileFault::kUnknown;
  if (ReplaceTextFile(s.ScorePath, FormatScoreText(ScoresFromState(s)), &fault)) {
    c.bestTimesUnsaved = false;
    SaveHeldGhost(c);
    return;
  }
  const int error = errno;
  c.bestTimesUnsaved = true;
  c.bestTimesFault = fault;
  std::fprintf(stderr, "quillamar-dervosk: cannot save the best times to %s: %s\n",
               s.ScorePath.c_str(), std::strerror(error));
}

}  // namespace qd
