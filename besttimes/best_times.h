// The best-times file SCORE.txt, the ranking rule and the time digits.
#pragma once

#include <cstdint>
#include <string>

#include "shell/context.h"

namespace qd {

// A time in seconds as hundredths: the exact product seconds x 100, rounded once to the
// nearest (halves to even). The game keeps times in 16 bits; a time that does not fit (a machine
// suspended mid-ride) is held to 0..32767 instead of wrapping into a wrong or negative time that
// would be shown or ranked.
int16_t HundredthsFromSeconds(float seconds);

// Fills the five digit fields of record from t hundredths (0..32767); Total is not written.
void SplitDigits(TimeRecord& record, int32_t t);
// Ranks FinalHundredths into BestTimes 1..5 and sets NewRank (0 = no rank: slot 0 holds it).
void InsertBestTime(GameState& s);

// Reads and validates ScorePath, creating it when missing; ends the program with a warning
// (throws ProgramEnd) when it cannot be read or holds invalid data.
void LoadBestTimes(Context& c);
// The same, reading the times from source while ScorePath stays where they are saved (a
// program folder that cannot be written: its times are read, saves go to the player's own
// folder). A missing source is created at ScorePath with the defaults.
void LoadBestTimesFrom(Context& c, const std::string& source);
// Defaults in memory and in the file; ends the program with a warning when the file
// cannot be written.
void ResetBestTimes(Context& c);
// Writes memory to the file, then a ghost held for these times. A failed save leaves the old
// file whole, says why on standard error and sets bestTimesUnsaved (and bestTimesFault) until
// a later save succeeds.
void SaveBestTimes(Context& c);

}  // namespace qd
