// The SCORE.txt text: parsing hand-edited files, range checks and the bytes written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "besttimes/score_file.h"

namespace qd {
namespace {

// Default rows with a few marks, so a value read into the wrong place shows.
ScoreValues Sample() {
  ScoreValues v;
  v.speedClass = 3;
  // Columns are total, minutes, tens of seconds, seconds, tenths and hundredths, with the total in
  // hundredths of a second. 12345 is 2 minutes (12000) plus 3.45 seconds (345), hence 2, 0, 3, 4,
  // 5.
  const int32_t rows[5][6] = {{4523, 0, 4, 5, 2, 3},
                              {6000, 1, 0, 0, 0, 0},
                              {12345, 2, 0, 3, 4, 5},
                              {18000, 0, 0, 0, 0, 0},
                              {18000, 0, 0, 0, 0, 0}};
  for (int r = 0; r < 5; ++r)
    for (int f = 0; f < 6; ++f) v.rows[r][f] = rows[r][f];
  return v;
}

// The values of Sample() as text, one string a line: 1 speed class and 5 rows of 6, so 31 values.
// The two must change together. Some tests below also count bytes into the first two lines.
const char* const kSampleLines[6] = {"3",
                                     "4523,0,4,5,2,3",
                                     "6000,1,0,0,0,0",
                                     "12345,2,0,3,4,5",
                                     "18000,0,0,0,0,0",
                                     "18000,0,0,0,0,0"};

std::string Join(const char* sep, const char* end = "") {
  std::string text;
  // Puts sep after each of the first five lines and end after the sixth, so a case can vary the
  // separators and the final line end independently.
  for (int i = 0; i < 6; ++i) text += std::string(kSampleLines[i]) + (i < 5 ? sep : end);
  return text;
}

const std::string kSixLines = Join("\r\n", "\r\n");

// Works on its own copy, so the shared sample stays whole. pos must lie inside the text.
std::string WithByte(std::string text, size_t pos, char byte) {
  text[pos] = byte;
  return text;
}

struct ParseCase {
  const char* name;
  // A std::string and not a C string, because some cases contain NUL bytes that must reach the
  // parser.
  std::string text;
  bool readable;  // true: parses to Sample()
};

// Test output names a case by its name.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

// A comma or one line end separates values, so a doubled comma or a blank line leaves an empty
// value and is refused. Once the 31st value has ended, the rest is ignored: "0 x" at the end is
// read, while "0x" and "0.5" are not, since there the value itself is malformed. In the NUL cases,
// byte 4 is the 5 of 4523 and byte 1 is the carriage return after the speed class.
const ParseCase kParseCases[] = {
    {"sixLinesCrLf", kSixLines, true},
    {"noFinalLineEnd", Join("\r\n"), true},
    {"allOnOneLine", Join(",", "\r\n"), true},
    {"lfOnly", Join("\n", "\n"), true},
    {"crOnly", Join("\r", "\r"), true},
    {"trailingLines", kSixLines + "hello, world\r\n1,2,3\r\n", true},
    {"trailingValuesOnLastLine", Join("\r\n", ",99,abc\r\n"), true},
    {"trailingBinaryAfterLineEnd", kSixLines + std::string("\0\xff\x01", 3), true},
    {"spacesAroundValues",
     " 3 \r\n4523 , 0,4 ,5,\t2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,0 \r\n",
     true},
    {"plusSignAndLeadingZeros",
     "+3\r\n04523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,00\r\n",
     true},
    {"empty", "", false},
    {"onlyLineEnds", "\r\n\r\n\r\n\r\n\r\n\r\n", false},
    {"stopsAfterThirdLine", "3\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n", false},
    {"thirtyValues",
     "3\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0\r\n",
     false},
    {"thirtyValuesNoLineEnd",
     "3\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0",
     false},
    {"nonNumeric",
     "x\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n",
     false},
    {"fraction",
     "3\r\n4523.5,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n",
     false},
    // Whatever separates it, text after the 31st value is ignored.
    {"textAfterLastValue", Join("\r\n", " x\r\n"), true},
    {"tabAndNotesAfterLastValue", Join("\r\n", "\tnotes, 7 more\r\n"), true},
    {"textAfterLastValueNoLineEnd", Join("\r\n", " x"), true},
    {"lastValueRunsIntoText", Join("\r\n", "x\r\n"), false},
    {"lastValueFraction", Join("\r\n", ".5\r\n"), false},
    // A file saved by an editor that marks UTF-8.
    {"byteOrderMark", "\xEF\xBB\xBF" + kSixLines, true},
    {"byteOrderMarkAlone", "\xEF\xBB\xBF", false},
    {"byteOrderMarkTwice", "\xEF\xBB\xBF\xEF\xBB\xBF" + kSixLines, false},
    {"byteOrderMarkNotAtTheStart", "3\r\n\xEF\xBB\xBF" + kSixLines.substr(3), false},
    {"spaceInsideValue",
     "3\r\n45 23,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n",
     false},
    {"emptyField",
     "3\r\n4523,,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n",
     false},
    {"blankLineBetween",
     "3\r\n\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n",
     false},
    {"signAlone",
     "-\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n",
     false},
    {"doubleSign",
     "--3\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n",
     false},
    {"overflow32",
     "2147483648\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n",
     false},
    {"underflow32",
     "-2147483649\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n",
     false},
    {"hugeNumber",
     "3\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n"
     "18000,0,0,0,0,0\r\n99999999999999999999999999,0,0,0,0,0\r\n",
     false},
    {"nulInsideValue", WithByte(kSixLines, 4, '\0'), false},
    {"nulAfterValue", WithByte(kSixLines, 1, '\0'), false},
};

class ParseScoreTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseScoreTextTest, ReadsTheValuesOrRefuses) {
  const ParseCase& c = GetParam();
  const std::optional<ScoreValues> v = ParseScoreText(c.text);
  // Must be fatal on a mismatch, because the comparison below dereferences v.
  ASSERT_EQ(v.has_value(), c.readable);
  if (c.readable) {
    EXPECT_TRUE(*v == Sample()) << FormatScoreText(*v);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ParseScoreTextTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbers that fit 32 bits are read as they stand, whatever field they fill; the range
// check comes after.
struct NumberCase {
  const char* name;
  // Written into the text twice, so each number is tried both alone on its line and before a
  // comma.
  const char* field;
  int32_t value;
};

// Test output names a case by its name.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name;
}

// 18001 is above the largest valid total and is still read here. 70000 would come out as 4464 if
// it passed through 16 bits. The smallest value is written as a subtraction because 2147483648
// does not fit an int.
const NumberCase kNumberCases[] = {
    {"zero", "0", 0},
    {"minusZero", "-0", 0},
    {"negative", "-1", -1},
    {"largest32", "2147483647", 2147483647},
    {"smallest32", "-2147483648", -2147483647 - 1},
    {"beyond16Bits", "70000", 70000},
    {"tabsAround", "\t 18001\t ", 18001},
};

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, ReadsTheFirstValueAndATotal) {
  const NumberCase& c = GetParam();
  // The sample's first seven bytes are 3, the line end and 4523, so substr(7) starts at the comma
  // after the first total. Changing the length of either value in kSampleLines moves this cut.
  std::string text = std::string(c.field) + "\r\n" + c.field + kSixLines.substr(7);
  // text: the field as speed class and as Total of row 1, the rest as in the sample.
  const std::optional<ScoreValues> v = ParseScoreText(text);
  ASSERT_TRUE(v.has_value()) << text;
  EXPECT_EQ(v->speedClass, c.value);
  EXPECT_EQ(v->rows[0][0], c.value);
  // The minutes beside the total and the very last value are checked to show that the replaced
  // fields did not shift the others.
  EXPECT_EQ(v->rows[0][1], 0);
  EXPECT_EQ(v->rows[4][5], 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseNumberTest, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- ValidateScores ----

struct ValidateCase {
  const char* name;
  // Place 25 is 1 + 4 * 6 + 0, the total of the last row; place 30 is the last row's hundredths.
  int place;  // 0 = speed class, 1 + row * 6 + field
  int32_t value;
  int expected;  // kScoresValid or the place reported
};

// Test output names a case by its name.
void PrintTo(const ValidateCase& c, std::ostream* os) {
  *os << c.name;
}

// The limits are tried from both sides: speed class 0 to 7, total 0 to 18000, each digit 0 to 9.
// The places are spread over the rows, so a check that covered only the first row would fail here.
const ValidateCase kValidateCases[] = {
    {"classMinus1", 0, -1, 0},
    {"class0", 0, 0, kScoresValid},
    {"class7", 0, 7, kScoresValid},
    {"class8", 0, 8, 0},
    {"totalMinus1", 1, -1, 1},
    {"total0", 1, 0, kScoresValid},
    {"total999", 7, 999, kScoresValid},
    {"total1000", 7, 1000, kScoresValid},
    {"total18000", 25, 18000, kScoresValid},
    {"total18001", 25, 18001, 25},
    {"totalBeyond16Bits", 13, 70000, 13},
    {"minutesMinus1", 2, -1, 2},
    {"minutes10", 2, 10, 2},
    {"minutes9", 2, 9, kScoresValid},
    {"tenSecondsMinus1", 9, -1, 9},
    {"tenSeconds10", 9, 10, 9},
    {"secondsMinus1", 16, -1, 16},
    {"seconds10", 16, 10, 16},
    {"tenthsMinus1", 23, -1, 23},
    {"tenths10", 23, 10, 23},
    {"hundredthsMinus1", 30, -1, 30},
    {"hundredths10", 30, 10, 30},
    {"hundredths9", 30, 9, kScoresValid},
    {"smallest32", 19, -2147483647 - 1, 19},
};

int32_t& At(ScoreValues& v, int place) {
  // Undoes the numbering of places: 14 gives row 13 / 6 = 2 and field 13 % 6 = 1, the minutes of
  // the third row. Place 0 needs its own branch, since -1 % 6 is -1 and would index before the
  // row. Valid places are 0 to 30.
  return place == 0 ? v.speedClass : v.rows[(place - 1) / 6][(place - 1) % 6];
}

class ValidateScoresTest : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateScoresTest, ChecksEachRange) {
  const ValidateCase& c = GetParam();
  // Starts from a valid sample and changes one value, so a reported place can only be due to that
  // change.
  ScoreValues v = Sample();
  At(v, c.place) = c.value;
  EXPECT_EQ(ValidateScores(v), c.expected);
}

// gtest puts Table/ before the suite name, which keeps these cases apart from the plain tests of
// the same suite name below.
INSTANTIATE_TEST_SUITE_P(Table, ValidateScoresTest, ::testing::ValuesIn(kValidateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValidateScoresTest, ReportsTheFirstFailureInFileOrder) {
  // The order must stay descending. 18001 is out of range for a class, a total and a digit alike,
  // and earlier writes stay in place. After the third write, places 30, 24 and 19 are all bad, and
  // 19 must be the one reported.
  const int places[] = {30, 24, 19, 14, 8, 1, 0};  // filled from the last, first one wins
  ScoreValues v = Sample();
  for (int place : places) {
    At(v, place) = 18001;
    EXPECT_EQ(ValidateScores(v), place);
  }
}

// Validation looks at each value alone. A total that disagrees with its digits, or a fifth row
// faster than the first, still passes.
TEST(ValidateScoresTest, DigitsNeedNotMatchTotalNorRowsBeOrdered) {
  ScoreValues v = Sample();
  v.rows[0][0] = 17000;  // digits say 45.23
  v.rows[4][0] = 1000;   // the last row is the best
  EXPECT_EQ(ValidateScores(v), kScoresValid);
}

// ---- FormatScoreText ----

TEST(FormatScoreTextTest, WritesSixCrLfLines) {
  // Compared byte for byte: carriage returns, no spaces, and a line end after the last row too.
  EXPECT_EQ(FormatScoreText(Sample()), kSixLines);
}

TEST(FormatScoreTextTest, WritesDefaultsAndNegatives) {
  // Relies on a new ScoreValues being all zero; the expected text has zeros in each field that is
  // not set here.
  ScoreValues v;
  for (auto& row : v.rows) row[0] = 18000;
  EXPECT_EQ(FormatScoreText(v),
            "0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n"
            "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n");
  // The formatter does no range check: this class and the -5 below would fail ValidateScores but
  // are written as they are. Row 2, field 3 shows up as the fourth value of the fourth line.
  v.speedClass = -2147483647 - 1;
  v.rows[2][3] = -5;
  EXPECT_EQ(FormatScoreText(v),
            "-2147483648\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,-5,0,0\r\n"
            "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n");
}

TEST(ScoresStateTest, StateToValuesAndBack) {
  auto s = std::make_unique<GameState>();
  // Rows move up by one on the way into the state: the row with total 12345 is rows[2] and lands
  // in BestTimes[3].
  StoreScores(Sample(), *s);
  EXPECT_EQ(s->SpeedClass, 3);
  EXPECT_EQ(s->BestTimes[3].Total, 12345);
  EXPECT_EQ(s->BestTimes[3].Tenths, 4);
  EXPECT_EQ(s->BestTimes[1].Hundredths, 3);
  EXPECT_EQ(s->BestTimes[0].Total, 0);  // slot 0 is never filled from the file
  EXPECT_TRUE(ScoresFromState(*s) == Sample());
  // A value in slot 0 must not leak back: reading the state returns slots 1 to 5 only, so the
  // result still equals the sample.
  s->BestTimes[0].Total = 999;
  EXPECT_TRUE(ScoresFromState(*s) == Sample());
}

}  // namespace
}  // namespace qd
