// LoadBestTimes, ResetBestTimes and SaveBestTimes on real files in a scratch directory.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "besttimes/best_times.h"
#include "besttimes/score_store.h"
#include "shell/program_end.h"
#include "shell/warnings.h"
#include "tests/support/child_run.h"
#include "tests/support/fake_platform.h"
#include "tests/support/world_support.h"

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
  void TearDown() override {
    SaveCallsInUse() = SaveCalls{nullptr, nullptr, nullptr};
    fs::remove_all(dir_);
  }

  void Write(const std::string& text) { std::ofstream(s_->ScorePath, std::ios::binary) << text; }
  std::string Read() const { return testing::ReadFileBytes(s_->ScorePath); }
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
  // Whether anything but SCORE.txt (and what the test put there) is in the folder.
  bool TempLeft() const {
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "SCORE.txt" && name.rfind("keep", 0) != 0) return true;
    }
    return false;
  }
  mode_t Mode(const std::string& path) const {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
  }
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

// A missing folder is made (the player's data folder at the first save); a file standing
// where the folder belongs cannot be passed.
TEST_F(BestTimesFileTest, ResetThatCannotWriteWarnsAndEnds) {
  std::ofstream(dir_ / "blocking") << "a file, not a folder";
  s_->ScorePath = (dir_ / "blocking" / "missing" / "SCORE.txt").string();
  SetSample();
  EXPECT_EQ(EndCode([&] { LoadBestTimes(c_); }), 1);
  ASSERT_EQ(fake_.warnings.size(), 1u);
  EXPECT_EQ(fake_.warnings[0], Warning(kWarnScoreInit));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "blocking"));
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

TEST_F(BestTimesFileTest, FailedSaveShowsNoBoxAndKeepsMemory) {
  std::ofstream(dir_ / "blocking") << "a file, not a folder";
  s_->ScorePath = (dir_ / "blocking" / "SCORE.txt").string();
  SetSample();
  EXPECT_EQ(EndCode([&] { SaveBestTimes(c_); }), -1);
  EXPECT_TRUE(fake_.warnings.empty());
  EXPECT_EQ(s_->BestTimes[3].Total, 3007);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "blocking"));
}

// The first save into a folder that is not there yet makes it, and its parents, for the
// player alone.
TEST_F(BestTimesFileTest, SaveMakesTheMissingFolders) {
  s_->ScorePath = (dir_ / "share" / "quillamar-dervosk" / "SCORE.txt").string();
  SetSample();
  SaveBestTimes(c_);
  EXPECT_TRUE(fs::is_regular_file(s_->ScorePath));
  for (const fs::path& folder : {dir_ / "share", dir_ / "share" / "quillamar-dervosk"}) {
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
  }
}

TEST_F(BestTimesFileTest, SaveNeverWritesThroughALinkPlantedAtATempName) {
  Write(kValid);
  const std::string victim = (dir_ / "keep-victim").string();
  std::ofstream(victim, std::ios::binary) << "victim";
  fs::create_symlink(victim, s_->ScorePath + ".tmp");  // the name an earlier build used
  for (const char* name : {".SCORE.txt.aaaaaa", ".SCORE.txt.zzzzzz"}) {
    fs::create_symlink(victim, dir_ / name);
  }
  SetSample();
  SaveBestTimes(c_);
  EXPECT_EQ(Read(), kSampleText);
  EXPECT_EQ(testing::ReadFileBytes(victim), "victim");
  EXPECT_TRUE(fs::is_symlink(s_->ScorePath + ".tmp"));
  LoadBestTimes(c_);  // leftovers are cleared at the start, but never a link
  EXPECT_TRUE(fs::is_symlink(dir_ / ".SCORE.txt.aaaaaa"));
  EXPECT_EQ(testing::ReadFileBytes(victim), "victim");
}

TEST_F(BestTimesFileTest, SaveThatCannotRenameRemovesItsTempFile) {
  fs::create_directory(s_->ScorePath);  // the rename over SCORE.txt fails
  fs::create_directory(fs::path(s_->ScorePath) / "keep");
  SetSample();
  SaveBestTimes(c_);
  EXPECT_TRUE(fs::is_directory(fs::path(s_->ScorePath) / "keep"));
  EXPECT_FALSE(TempLeft());
}

TEST_F(BestTimesFileTest, ATempFileLeftByACrashDoesNotDisturbTheNextStart) {
  Write(kValid);
  const std::string leftover = (dir_ / ".SCORE.txt.Q7xk2p").string();
  std::ofstream(leftover, std::ios::binary) << "4\r\n4523,0,4";  // cut off mid-save
  std::ofstream((dir_ / "keep.SCORE.txt.Q7xk2p").string()) << "not ours";
  std::ofstream((dir_ / ".SCORE.txt.longer-name").string()) << "not ours";
  EXPECT_EQ(EndCode([&] { LoadBestTimes(c_); }), -1);
  EXPECT_TRUE(fake_.warnings.empty());
  EXPECT_EQ(s_->BestTimes[1].Total, 4523);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(dir_ / "keep.SCORE.txt.Q7xk2p"));
  EXPECT_TRUE(fs::exists(dir_ / ".SCORE.txt.longer-name"));
  fs::remove(dir_ / ".SCORE.txt.longer-name");
  SetSample();
  SaveBestTimes(c_);
  EXPECT_EQ(Read(), kSampleText);
  EXPECT_FALSE(TempLeft());
}

// Players keep their times on a synced folder through a link: the save goes to the link's
// target, and the link stays a link.
TEST_F(BestTimesFileTest, SaveWritesThroughALinkAndKeepsIt) {
  fs::create_directory(dir_ / "keep-synced");
  const std::string target = (dir_ / "keep-synced" / "times.txt").string();
  std::ofstream(target, std::ios::binary) << kValid;
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  fs::create_symlink("keep-synced/times.txt", s_->ScorePath);  // relative, as ln -s makes it
  LoadBestTimes(c_);
  EXPECT_EQ(s_->BestTimes[1].Total, 4523);
  SetSample();
  SaveBestTimes(c_);
  EXPECT_TRUE(fs::is_symlink(s_->ScorePath));
  EXPECT_EQ(testing::ReadFileBytes(target), kSampleText);
  EXPECT_EQ(Mode(target) & 07777, 0640u);  // the permission bits stay as they were
  EXPECT_FALSE(TempLeft());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "keep-synced"), fs::directory_iterator()),
            1);
}

TEST_F(BestTimesFileTest, ALinkToAMissingFileIsCreatedThroughTheLink) {
  fs::create_directory(dir_ / "keep-synced");
  const std::string target = (dir_ / "keep-synced" / "times.txt").string();
  fs::create_symlink(target, s_->ScorePath);
  LoadBestTimes(c_);
  EXPECT_TRUE(fs::is_symlink(s_->ScorePath));
  EXPECT_EQ(testing::ReadFileBytes(target), kDefaults);
}

// A write-protected SCORE.txt is not replaced, also when the game runs as the superuser: the
// save fails as any failed save does, silently, with memory keeping the new values.
TEST_F(BestTimesFileTest, AWriteProtectedFileIsNotReplaced) {
  for (mode_t mode : {0444, 0400, 0000}) {
    fs::remove(s_->ScorePath);
    Write(kValid);
    ASSERT_EQ(::chmod(s_->ScorePath.c_str(), mode), 0);
    SetSample();
    EXPECT_EQ(EndCode([&] { SaveBestTimes(c_); }), -1);
    EXPECT_TRUE(fake_.warnings.empty());
    EXPECT_EQ(s_->BestTimes[3].Total, 3007);
    ASSERT_EQ(::chmod(s_->ScorePath.c_str(), 0644), 0);
    EXPECT_EQ(Read(), kValid) << std::oct << mode;
    EXPECT_FALSE(TempLeft());
  }
}

// Temporary names for the save, drawn in turn from a fixed list.
const char* const* tempNames = nullptr;
int tempNamesGiven = 0;
int tempNameCount = 0;
std::string NextTempName() {
  return tempNames[tempNamesGiven++ % tempNameCount];
}

// The save's temporary file is created new under a name from its source: a file already at
// the first name stays as it is and the save takes the next name; links planted at every name
// it could take are never followed, and the save then fails leaving everything as it was.
TEST_F(BestTimesFileTest, TheTemporaryFileNeverTakesAnExistingName) {
  static const char* const kTwo[] = {"taken1", "free22"};
  tempNames = kTwo;
  tempNameCount = 2;
  tempNamesGiven = 0;
  SaveCallsInUse().tempName = NextTempName;
  Write(kValid);
  const fs::path taken = dir_ / ".SCORE.txt.taken1";
  std::ofstream(taken, std::ios::binary) << "someone else's";
  SetSample();
  SaveBestTimes(c_);
  EXPECT_EQ(Read(), kSampleText);
  EXPECT_EQ(testing::ReadFileBytes(taken.string()), "someone else's");
  EXPECT_EQ(tempNamesGiven, 2) << "the save did not go on to the next name";
  EXPECT_FALSE(fs::exists(dir_ / ".SCORE.txt.free22"));
  EXPECT_FALSE(c_.bestTimesUnsaved);

  // Links at every name: two to a file, one to a file that does not exist yet.
  static const char* const kLinked[] = {"link01", "link02", "link03"};
  tempNames = kLinked;
  tempNameCount = 3;
  tempNamesGiven = 0;
  fs::remove(taken);
  Write(kValid);
  const std::string victim = (dir_ / "keep-victim").string();
  std::ofstream(victim, std::ios::binary) << "victim";
  fs::create_symlink(victim, dir_ / ".SCORE.txt.link01");
  fs::create_symlink(victim, dir_ / ".SCORE.txt.link02");
  fs::create_symlink(dir_ / "keep-missing", dir_ / ".SCORE.txt.link03");
  ::testing::internal::CaptureStderr();
  SaveBestTimes(c_);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot save the best times"), std::string::npos) << said;
  EXPECT_EQ(Read(), kValid);
  EXPECT_EQ(testing::ReadFileBytes(victim), "victim");
  EXPECT_FALSE(fs::exists(dir_ / "keep-missing"));
  for (const char* name : kLinked) {
    EXPECT_TRUE(fs::is_symlink(dir_ / (".SCORE.txt." + std::string(name)))) << name;
  }
  EXPECT_TRUE(c_.bestTimesUnsaved);
}

// A save that fails says why on standard error, keeps the times in memory as unsaved and
// leaves the old file whole; the next save, once the cause is gone, writes them. The folder
// case runs as an ordinary user, since the superuser writes into any folder.
TEST_F(BestTimesFileTest, AFailedSaveSaysWhyAndTheNextSaveWritesTheTimes) {
  struct Case {
    const char* name;
    int error;        // the reason the line must give
    FileFault fault;  // what the end-of-game warning would name
    void (*breakIt)(const std::string& dir);
    void (*mendIt)(const std::string& dir);
  };
  const Case cases[] = {
      {"ReadOnlyFile", EACCES, FileFault::kReadOnlyFile,
       [](const std::string& dir) { ::chmod((dir + "/SCORE.txt").c_str(), 0444); },
       [](const std::string& dir) { ::chmod((dir + "/SCORE.txt").c_str(), 0644); }},
      {"ReadOnlyFolder", EACCES, FileFault::kReadOnlyFolder,
       [](const std::string& dir) { ::chmod(dir.c_str(), 0555); },
       [](const std::string& dir) { ::chmod(dir.c_str(), 0755); }},
      {"FullDisk", ENOSPC, FileFault::kDiskFull,
       [](const std::string&) {
         SaveCallsInUse().write = [](int, const void*, size_t) -> ssize_t {
           errno = ENOSPC;
           return -1;
         };
       },
       [](const std::string&) { SaveCallsInUse().write = nullptr; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Write(kValid);
    ASSERT_EQ(::chown(dir_.c_str(), testing::PlayerUid(), testing::PlayerUid()), 0);
    ASSERT_EQ(::chown(s_->ScorePath.c_str(), testing::PlayerUid(), testing::PlayerUid()), 0);
    const std::string errors = (dir_.parent_path() / (dir_.filename().string() + ".err")).string();
    const testing::ChildEnd end = testing::RunAsPlayer(
        [&] {
          const std::string dir = dir_.string();
          SetSample();
          k.breakIt(dir);
          SaveBestTimes(c_);
          int failed = 0;
          if (!c_.bestTimesUnsaved) failed |= 1;
          if (Read() != kValid) failed |= 2;
          if (s_->BestTimes[3].Total != 3007) failed |= 4;
          if (c_.bestTimesFault != k.fault) failed |= 128;
          k.mendIt(dir);
          if (TempLeft()) failed |= 8;
          SaveBestTimes(c_);
          if (Read() != kSampleText) failed |= 16;
          if (c_.bestTimesUnsaved) failed |= 32;
          if (!fake_.warnings.empty()) failed |= 64;
          return failed;
        },
        std::chrono::seconds(10), errors);
    EXPECT_TRUE(end.exited && end.status == 0)
        << end.Describe() << " (1 not unsaved, 2 old file changed, 4 memory lost, 8 temp "
        << "left, 16 retry not written, 32 still unsaved, 64 a warning box, 128 wrong fault)";
    const std::string said = testing::ReadFileBytes(errors);
    ::unlink(errors.c_str());
    EXPECT_EQ(said, "quillamar-dervosk: cannot save the best times to " + s_->ScorePath + ": " +
                        std::strerror(k.error) + "\n");
    fs::remove(s_->ScorePath);
  }
}

// SCORE.txt that is not a small regular file gets the read warning at once, without waiting
// for a writer or reading without end.
TEST_F(BestTimesFileTest, OddFilesGiveTheReadWarningAtOnce) {
  struct Odd {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Odd kOdd[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"link_to_dev_zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"over_64_KiB",
       [](const std::string& p) {
         std::ofstream(p, std::ios::binary) << kValid << std::string(64 * 1024, ' ');
       }},
      {"sparse_4_GiB",
       [](const std::string& p) {
         std::ofstream(p, std::ios::binary) << kValid;
         fs::resize_file(p, std::uintmax_t{4} << 30);
       }},
  };
  for (const Odd& odd : kOdd) {
    fs::remove(s_->ScorePath);
    odd.make(s_->ScorePath);
    fake_.warnings.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(EndCode([&] { LoadBestTimes(c_); }), 1) << odd.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << odd.name;
    ASSERT_EQ(fake_.warnings.size(), 1u) << odd.name;
    EXPECT_EQ(fake_.warnings[0], Warning(kWarnScoreRead)) << odd.name;
  }
  fs::remove(s_->ScorePath);
}

TEST_F(BestTimesFileTest, AFileWithAByteOrderMarkAndNotesLoads) {
  Write("\xEF\xBB\xBF" + kValid.substr(0, kValid.size() - 2) + "\tmy best week\r\n");
  EXPECT_EQ(EndCode([&] { LoadBestTimes(c_); }), -1);
  EXPECT_TRUE(fake_.warnings.empty());
  EXPECT_EQ(s_->SpeedClass, 4);
  EXPECT_EQ(s_->BestTimes[5].Total, 18000);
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

TEST_F(BestTimesFileTest, ReplaceTextFileReportsSuccessAndFailure) {
  EXPECT_TRUE(ReplaceTextFile(s_->ScorePath, "one"));
  EXPECT_EQ(Read(), "one");
  EXPECT_TRUE(ReplaceTextFile(s_->ScorePath, ""));
  EXPECT_EQ(Read(), "");
  std::ofstream(dir_ / "keep-file") << "a file, not a folder";
  EXPECT_FALSE(ReplaceTextFile((dir_ / "keep-file" / "x").string(), "two"));
  fs::create_directory(dir_ / "keep-d");
  EXPECT_FALSE(ReplaceTextFile((dir_ / "keep-d").string(), "two"));
  EXPECT_FALSE(TempLeft());
}

TEST_F(BestTimesFileTest, ResolveLinksFollowsChainsAndStopsAtLoops) {
  fs::create_symlink("b", dir_ / "a");
  fs::create_symlink(dir_ / "c", dir_ / "b");
  EXPECT_EQ(ResolveLinks((dir_ / "a").string()), (dir_ / "c").string());
  EXPECT_EQ(ResolveLinks((dir_ / "plain").string()), (dir_ / "plain").string());
  fs::create_symlink("loop2", dir_ / "loop1");
  fs::create_symlink("loop1", dir_ / "loop2");
  EXPECT_FALSE(ResolveLinks((dir_ / "loop1").string()).has_value());
  EXPECT_FALSE(ReplaceTextFile((dir_ / "loop1").string(), "x"));
}

}  // namespace
}  // namespace qd
