// The text of SCORE.txt: parsing, validating and formatting its 31 values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/game_state.h"

namespace qd {

constexpr int kScoreRows = 5;  // ranking slots 1..5
constexpr int kRowValues = 6;  // Total, Minutes, TenSeconds, Seconds, Tenths, Hundredths
constexpr int kScoreValueCount = 1 + kScoreRows * kRowValues;  // 31

// The values of the file as read, before they are checked against their fields.
struct ScoreValues {
  int32_t speedClass = 0;
  int32_t rows[kScoreRows][kRowValues] = {};
};
bool operator==(const ScoreValues& a, const ScoreValues& b);

// The 31 values of the text, or nothing when it cannot be read: a field that is not an
// optionally signed decimal integer fitting 32 bits (spaces and tabs around it allowed), an
// empty field, or text that ends before the 31st value. Fields are separated by commas or
// line ends (CR LF, LF or CR); the 31st value ends also at a blank, and everything after it
// is ignored. A UTF-8 byte-order mark at the start is skipped.
std::optional<ScoreValues> ParseScoreText(std::string_view text);

// Returned by ValidateScores when every value is in range.
constexpr int kScoresValid = -1;
// The place (0..30, file order) of the first value out of range, or kScoresValid. Checks the
// speed class, then each row's Total and its five digits, row by row.
int ValidateScores(const ScoreValues& values);

// The file's text: the speed class on the first line, then one line of six comma-separated
// values per row, each line ended by CR LF.
std::string FormatScoreText(const ScoreValues& values);

// The speed class and ranking slots 1..5 of the state as file values.
ScoreValues ScoresFromState(const GameState& s);
// Puts validated values into the speed class and ranking slots 1..5.
void StoreScores(const ScoreValues& values, GameState& s);

}  // namespace qd
