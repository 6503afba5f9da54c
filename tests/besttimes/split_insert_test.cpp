// SplitDigits and InsertBestTime: the digits of a time and the ranking rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "besttimes/best_times.h"

namespace qd {
namespace {

// Checks SplitDigits, which breaks a time in hundredths of a second into five digit fields, and
// InsertBestTime, which ranks a finished time among five stored rows. Two tables drive
// parameterised tests: a row gives the input and the expected result, and the test body makes the
// call on a record or game state of its own. A loop over 0 to 32767 covers the times between the
// first table's rows. The insertion test fills its rows through SplitDigits, so a failure there
// can show up in both halves.
struct Digits {
  int16_t minutes, tenSeconds, seconds, tenths, hundredths;
};

// Total is left out of the comparison, because SplitDigits does not write it; the tests check it
// on its own.
bool operator==(const Digits& a, const TimeRecord& r) {
  return a.minutes == r.Minutes && a.tenSeconds == r.TenSeconds && a.seconds == r.Seconds &&
         a.tenths == r.Tenths && a.hundredths == r.Hundredths;
}

struct SplitCase {
  const char* name;
  int32_t t;
  Digits digits;
};

// Test output names a case by its name.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

// Worked row: 12345 is 2 minutes (12000) with 345 left, which gives 0 tens of seconds, 3 seconds,
// 4 tenths and 5 hundredths. The pairs 999 and 1000, 5999 and 6000 sit on either side of a carry.
const SplitCase kSplitCases[] = {
    {"zero", 0, {0, 0, 0, 0, 0}},
    {"t4523", 4523, {0, 4, 5, 2, 3}},
    {"t5999", 5999, {0, 5, 9, 9, 9}},
    {"oneMinute", 6000, {1, 0, 0, 0, 0}},
    {"t12345", 12345, {2, 0, 3, 4, 5}},
    {"threeMinutes", 18000, {3, 0, 0, 0, 0}},
    {"largest", 32767, {5, 2, 7, 6, 7}},
    {"t999", 999, {0, 0, 9, 9, 9}},
    {"t1000", 1000, {0, 1, 0, 0, 0}},
    // Out of the callers' range: clamped so that no field is negative or overflows.
    {"negativeClampsToZero", -1, {0, 0, 0, 0, 0}},
    {"veryNegativeClampsToZero", -2147483647 - 1, {0, 0, 0, 0, 0}},
    {"tooLargeClampsToLargest", 2147483647, {5, 2, 7, 6, 7}},
};

class SplitDigitsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitDigitsTest, FillsTheFiveDigitFieldsAndLeavesTotal) {
  const SplitCase& c = GetParam();
  TimeRecord r;
  r.Total = 1234;
  // No digit can be -7, so a field that SplitDigits failed to write shows up even where the
  // expected digit is 0.
  r.Minutes = r.TenSeconds = r.Seconds = r.Tenths = r.Hundredths = -7;
  SplitDigits(r, c.t);
  EXPECT_TRUE(c.digits == r) << r.Minutes << " " << r.TenSeconds << " " << r.Seconds << " "
                             << r.Tenths << " " << r.Hundredths;
  EXPECT_EQ(r.Total, 1234);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitDigitsTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitDigitsTest, DigitsRebuildEveryTimeOfTheDomain) {
  for (int32_t t = 0; t <= 32767; ++t) {
    TimeRecord r;
    SplitDigits(r, t);
    ASSERT_EQ(
        r.Minutes * 6000 + r.TenSeconds * 1000 + r.Seconds * 100 + r.Tenths * 10 + r.Hundredths, t);
    // The sum alone does not prove the split: 4523 would also come out of 45 seconds, 2 tenths and
    // 3 hundredths. The upper limits rule such records out.
    ASSERT_LE(r.TenSeconds, 5) << t;
    ASSERT_LE(r.Seconds, 9) << t;
    ASSERT_LE(r.Tenths, 9) << t;
    ASSERT_LE(r.Hundredths, 9) << t;
  }
}

// ---- InsertBestTime ----

struct InsertCase {
  const char* name;
  int16_t totals[5];  // slots 1..5 before
  int32_t time;       // FinalHundredths
  int16_t newRank;
  int16_t after[5];  // Totals of slots 1..5 after
};

// Test output names a case by its name.
void PrintTo(const InsertCase& c, std::ostream* os) {
  *os << c.name;
}

// Three minutes in hundredths, 3 * 6000, the total that fills the rows of the default cases.
constexpr int16_t D = 18000;

// A time takes the first row that is strictly greater. With 3000 against 1000 to 5000, row 3 is
// equal and stays, row 4 (4000) gives way and moves to row 5, and the old 5000 drops out.
const InsertCase kInsertCases[] = {
    {"defaultsAnyTimeRanksFirst", {D, D, D, D, D}, 4523, 1, {4523, D, D, D, D}},
    {"defaultsTimeJustBelow", {D, D, D, D, D}, 17999, 1, {17999, D, D, D, D}},
    {"defaultsEqualTimeNoRank", {D, D, D, D, D}, 18000, 0, {D, D, D, D, D}},
    {"defaultsSlowerNoRank", {D, D, D, D, D}, 20000, 0, {D, D, D, D, D}},
    {"firstPushesAllDown", {1000, 2000, 3000, 4000, 5000}, 900, 1, {900, 1000, 2000, 3000, 4000}},
    {"equalToRow3RanksFourth",
     {1000, 2000, 3000, 4000, 5000},
     3000,
     4,
     {1000, 2000, 3000, 3000, 4000}},
    {"rankFiveReplacesRowFive",
     {1000, 2000, 3000, 4000, 5000},
     4000,
     5,
     {1000, 2000, 3000, 4000, 4000}},
    {"rankFiveJustBelow", {1000, 2000, 3000, 4000, 5000}, 4999, 5, {1000, 2000, 3000, 4000, 4999}},
    {"equalToRowFiveNoRank",
     {1000, 2000, 3000, 4000, 5000},
     5000,
     0,
     {1000, 2000, 3000, 4000, 5000}},
    {"zeroRanks", {1000, 2000, 3000, 4000, 5000}, 0, 1, {0, 1000, 2000, 3000, 4000}},
    // Rows are never sorted: the first row greater than the time decides.
    {"unsortedFirstGreaterRowDecides",
     {3000, 1000, 5000, 2000, 4000},
     2500,
     1,
     {2500, 3000, 1000, 5000, 2000}},
    {"unsortedLaterRow", {1000, 3000, 2000, 5000, 4000}, 2500, 2, {1000, 2500, 3000, 2000, 5000}},
};

class InsertBestTimeTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertBestTimeTest, RanksAndMovesWholeRows) {
  const InsertCase& c = GetParam();
  auto s = std::make_unique<GameState>();
  for (int i = 1; i <= 5; ++i) {
    s->BestTimes[i].Total = c.totals[i - 1];
    SplitDigits(s->BestTimes[i], c.totals[i - 1]);
    // The digit no longer matches the total on purpose: it carries the old slot number, so the
    // checks below can tell a moved record from one whose Total alone was copied.
    s->BestTimes[i].Hundredths = static_cast<int16_t>(i);  // marks the record as a whole
  }
  s->BestTimes[0].Total = 2222;  // the split time of the ride
  SplitDigits(s->BestTimes[0], 2222);
  TimeRecord before[6];
  for (int i = 0; i < 6; ++i) before[i] = s->BestTimes[i];
  // A value no case expects, so a rank of 0 has to be written by the call.
  s->NewRank = 9;
  s->FinalHundredths = c.time;

  InsertBestTime(*s);

  EXPECT_EQ(s->NewRank, c.newRank);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(s->BestTimes[i].Total, c.after[i - 1]) << "slot " << i;
  TimeRecord expected;
  SplitDigits(expected, c.time);
  // With rank 0 this is slot 0: a time that misses the table is still stored there, over the split
  // time.
  const TimeRecord& slot = s->BestTimes[c.newRank];
  EXPECT_EQ(slot.Total, c.time);
  EXPECT_TRUE((Digits{expected.Minutes, expected.TenSeconds, expected.Seconds, expected.Tenths,
                      expected.Hundredths} == slot));
  // The checks below expect slot 0 unchanged, which holds only for a time that took a rank.
  if (c.newRank == 0) return;
  // Slot 0 keeps the split time; the rows behind the rank moved down whole; those before it
  // are untouched.
  EXPECT_EQ(s->BestTimes[0].Total, before[0].Total);
  EXPECT_EQ(s->BestTimes[0].Seconds, before[0].Seconds);
  for (int i = 1; i < c.newRank; ++i) EXPECT_EQ(s->BestTimes[i].Hundredths, before[i].Hundredths);
  for (int i = c.newRank + 1; i <= 5; ++i) {
    EXPECT_EQ(s->BestTimes[i].Hundredths, before[i - 1].Hundredths) << "slot " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, InsertBestTimeTest, ::testing::ValuesIn(kInsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd
