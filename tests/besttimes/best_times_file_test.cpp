// LoadBestTimes, ResetBestTimes and SaveBestTimes on real files in a scratch directory.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "besttimes/best_times.h"
#include "besttimes/score_store.h"
#include "shell/program_end.h"
#include "shell/warnings.h"
#include "tests/support/fake_platform.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

const std::string kDefaults =
    "0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n"
    "18000,0,0,0,0,0\r\n";
const std::string kValid =
    "4\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n17000,0,0,0,0,0\r\n"
    "18000,0,0,0,0,0\r\n";

class BestTimesFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qd_besttimes_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    s_->ScorePath = (dir_ / "SCORE.txt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& text) { std::ofstream(s_->ScorePath, std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(s_->ScorePath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // Runs f and returns the exit code it ended the program with, or -1 when it returned.
  template <typename F>
  int EndCode(F f) {
    try {
      f();
    } catch (const ProgramEnd& end) {
      return end.code;
    }
    return -1;
  }
  std::string Warning(const char* text) const { return std::string(kGameCaption) + "|" + text; }
  bool TempLeft() const { return fs::exists(s_->ScorePath + ".tmp"); }
  void SetSample() {
    s_->SpeedClass = 5;
    for (int i = 1; i <= 5; ++i) {
      s_->BestTimes[i].Total = static_cast<int16_t>(1000 * i + 7);
      SplitDigits(s_->BestTimes[i], 1000 * i + 7);
    }
    s_->BestTimes[0].Total = 1;  // never written
  }

  fs::path dir_;
  std::unique_ptr<GameState> s_ = std::make_unique<GameState>();
  testing::FakePlatform fake_;
  Context c_ = fake_.Bind(*s_);
};

const char kSampleText[] =
    "5\r\n1007,0,1,0,0,7\r\n2007,0,2,0,0,7\r\n3007,0,3,0,0,7\r\n4007,0,4,0,0,7\r\n"
    "5007,0,5,0,0,7\r\n";

TEST_F(BestTimesFileTest, MissingFileIsCreatedWithDefaultsSilently) {
  SetSample();
  EXPECT_EQ(EndCode([&] { LoadBestTimes(c_); }), -1);
  EXPECT_EQ(Read(), kDefaults);
  EXPECT_TRUE(fake_.warnings.empty());
  EXPECT_EQ(s_->SpeedClass, 0);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(s_->BestTimes[i].Total, 18000);
    EXPECT_EQ(s_->BestTimes[i].TenSeconds, 0);
    EXPECT_EQ(s_->BestTimes[i].Hundredths, 0);
  }
  EXPECT_FALSE(TempLeft());
}

TEST_F(BestTimesFileTest, ValidFileLoadsUnchanged) {
  Write(kValid);
  LoadBestTimes(c_);
  EXPECT_TRUE(fake_.warnings.empty());
  EXPECT_EQ(s_->SpeedClass, 4);
  EXPECT_EQ(s_->BestTimes[1].Total, 4523);
  EXPECT_EQ(s_->BestTimes[1].Seconds, 5);
  EXPECT_EQ(s_->BestTimes[3].Total, 12345);
  EXPECT_EQ(s_->BestTimes[3].Hundredths, 5);
  EXPECT_EQ(s_->BestTimes[4].Total, 17000);  // digits are not tied to the total
  EXPECT_EQ(s_->BestTimes[4].Minutes, 0);
  EXPECT_EQ(s_->BestTimes[5].Total, 18000);
  EXPECT_EQ(Read(), kValid);
}

struct BadFileCase {
  const char* name;
  std::string text;
  const char* warning;
};

// Test output names a case by its name.
void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

const BadFileCase kBadFiles[] = {
    {"empty", "", kWarnScoreRead},
    {"stopsAfterThirdLine", "4\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n", kWarnScoreRead},
    {"nonNumeric", "four\r\n" + kValid.substr(3), kWarnScoreRead},
    {"overflow", "4294967296\r\n" + kValid.substr(3), kWarnScoreRead},
    {"class8", "8\r\n" + kValid.substr(3), kWarnScoreInvalid},
    {"classMinus1", "-1\r\n" + kValid.substr(3), kWarnScoreInvalid},
    {"total18001", "4\r\n18001" + kValid.substr(7), kWarnScoreInvalid},
    {"totalBeyond16Bits", "4\r\n65536" + kValid.substr(7), kWarnScoreInvalid},
    {"digit10", kValid.substr(0, kValid.size() - 3) + "10\r\n", kWarnScoreInvalid},
};

class BadFileTest : public BestTimesFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, WarnsEndsAndLeavesTheFile) {
  const BadFileCase& c = GetParam();
  Write(c.text);
  EXPECT_EQ(EndCode([&] { LoadBestTimes(c_); }), 1);
  ASSERT_EQ(fake_.warnings.size(), 1u);
  EXPECT_EQ(fake_.warnings[0], Warning(c.warning));
  EXPECT_EQ(Read(), c.text);
  EXPECT_FALSE(TempLeft());
}

INSTANTIATE_TEST_SUITE_P(Table, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BestTimesFileTest, QuickRankedTimeLoadsAgain) {
  // A ranked total under 1000 is saved and must not make the next start refuse the file.
  Write(kDefaults);
  LoadBestTimes(c_);
  s_->FinalHundredths = 950;
  InsertBestTime(*s_);
  ASSERT_EQ(s_->NewRank, 1);
  SaveBestTimes(c_);
  auto next = std::make_unique<GameState>();
  next->ScorePath = s_->ScorePath;
  Context c2 = fake_.Bind(*next);
  EXPECT_EQ(EndCode([&] { LoadBestTimes(c2); }), -1);
  EXPECT_TRUE(fake_.warnings.empty());
  EXPECT_EQ(next->BestTimes[1].Total, 950);
  EXPECT_EQ(next->BestTimes[1].Seconds, 9);
}

TEST_F(BestTimesFileTest, UnreadableFileGivesTheReadWarning) {
  fs::create_directory(s_->ScorePath);  // SCORE.txt is a directory
  EXPECT_EQ(EndCode([&] { LoadBestTimes(c_); }), 1);
  ASSERT_EQ(fake_.warnings.size(), 1u);
  EXPECT_EQ(fake_.warnings[0], Warning(kWarnScoreRead));
  EXPECT_TRUE(fs::is_directory(s_->ScorePath));
  EXPECT_FALSE(TempLeft());
}

TEST_F(BestTimesFileTest, ResetThatCannotWriteWarnsAndEnds) {
  s_->ScorePath = (dir_ / "missing" / "SCORE.txt").string();
  SetSample();
  EXPECT_EQ(EndCode([&] { LoadBestTimes(c_); }), 1);
  ASSERT_EQ(fake_.warnings.size(), 1u);
  EXPECT_EQ(fake_.warnings[0], Warning(kWarnScoreInit));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  // The defaults stay in memory all the same.
  EXPECT_EQ(s_->SpeedClass, 0);
  EXPECT_EQ(s_->BestTimes[5].Total, 18000);
}

TEST_F(BestTimesFileTest, ResetWritesDefaultsOverMemory) {
  SetSample();
  Write(kValid);
  ResetBestTimes(c_);
  EXPECT_EQ(Read(), kDefaults);
  EXPECT_EQ(s_->SpeedClass, 0);
  EXPECT_EQ(s_->BestTimes[2].Total, 18000);
  EXPECT_EQ(s_->BestTimes[2].TenSeconds, 0);
  EXPECT_EQ(s_->BestTimes[0].Total, 1);  // slot 0 is not a ranking row
}

TEST_F(BestTimesFileTest, SaveWritesTheExactBytes) {
  Write(kValid);
  SetSample();
  SaveBestTimes(c_);
  EXPECT_EQ(Read(), kSampleText);
  EXPECT_TRUE(fake_.warnings.empty());
  EXPECT_FALSE(TempLeft());
}

TEST_F(BestTimesFileTest, SaveCreatesAMissingFile) {
  SetSample();
  SaveBestTimes(c_);
  EXPECT_EQ(Read(), kSampleText);
}

TEST_F(BestTimesFileTest, FailedSaveIsSilentAndKeepsMemory) {
  s_->ScorePath = (dir_ / "missing" / "SCORE.txt").string();
  SetSample();
  EXPECT_EQ(EndCode([&] { SaveBestTimes(c_); }), -1);
  EXPECT_TRUE(fake_.warnings.empty());
  EXPECT_EQ(s_->BestTimes[3].Total, 3007);
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(BestTimesFileTest, SaveThatCannotMakeItsTempFileLeavesTheOldFileWhole) {
  Write(kValid);
  fs::create_directory(s_->ScorePath + ".tmp");  // the temporary file cannot be opened
  SetSample();
  SaveBestTimes(c_);
  EXPECT_EQ(Read(), kValid);
  EXPECT_TRUE(fs::is_directory(s_->ScorePath + ".tmp"));
}

TEST_F(BestTimesFileTest, SaveThatCannotRenameRemovesItsTempFile) {
  fs::create_directory(s_->ScorePath);  // the rename over SCORE.txt fails
  fs::create_directory(fs::path(s_->ScorePath) / "keep");
  SetSample();
  SaveBestTimes(c_);
  EXPECT_TRUE(fs::is_directory(fs::path(s_->ScorePath) / "keep"));
  EXPECT_FALSE(TempLeft());
}

TEST_F(BestTimesFileTest, SaveReplacesAStaleTempFile) {
  Write(kValid);
  std::ofstream(s_->ScorePath + ".tmp", std::ios::binary) << "stale text that is longer\r\n";
  SetSample();
  SaveBestTimes(c_);
  EXPECT_EQ(Read(), kSampleText);
  EXPECT_FALSE(TempLeft());
}

TEST_F(BestTimesFileTest, SavedFileLoadsBackTheSameState) {
  SetSample();
  SaveBestTimes(c_);
  auto back = std::make_unique<GameState>();
  back->ScorePath = s_->ScorePath;
  Context c2 = fake_.Bind(*back);
  LoadBestTimes(c2);
  EXPECT_EQ(back->SpeedClass, 5);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(back->BestTimes[i].Total, s_->BestTimes[i].Total);
    EXPECT_EQ(back->BestTimes[i].TenSeconds, s_->BestTimes[i].TenSeconds);
    EXPECT_EQ(back->BestTimes[i].Hundredths, s_->BestTimes[i].Hundredths);
  }
  EXPECT_EQ(back->BestTimes[0].Total, 0);
}

// ---- the file layer on its own ----

TEST_F(BestTimesFileTest, ReadTextFileKeepsEveryByte) {
  const std::string bytes(
      "a\r\n\0\xff"
      "b",
      6);
  Write(bytes);
  const std::optional<std::string> text = ReadTextFile(s_->ScorePath);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, bytes);
  EXPECT_FALSE(ReadTextFile((dir_ / "none").string()).has_value());
  EXPECT_FALSE(ReadTextFile(dir_.string()).has_value());  // opens, but cannot be read
}

TEST_F(BestTimesFileTest, PathExistsSeesFilesAndDirectories) {
  EXPECT_FALSE(PathExists(s_->ScorePath));
  Write("x");
  EXPECT_TRUE(PathExists(s_->ScorePath));
  EXPECT_TRUE(PathExists(dir_.string()));
  EXPECT_FALSE(PathExists((dir_ / "none" / "x").string()));
}

TEST_F(BestTimesFileTest, ReplaceTextFileReportsSuccessAndFailure) {
  EXPECT_TRUE(ReplaceTextFile(s_->ScorePath, "one"));
  EXPECT_EQ(Read(), "one");
  EXPECT_TRUE(ReplaceTextFile(s_->ScorePath, ""));
  EXPECT_EQ(Read(), "");
  EXPECT_FALSE(ReplaceTextFile((dir_ / "none" / "x").string(), "two"));
  fs::create_directory(dir_ / "d");
  EXPECT_FALSE(ReplaceTextFile((dir_ / "d").string(), "two"));
  EXPECT_FALSE(fs::exists(dir_ / "d.tmp"));
}

}  // namespace
}  // namespace qd
