// The ghost file: its parser and format, loading bad files without touching them, and saving
// by the same rules as SCORE.txt.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "besttimes/ghost_file.h"
#include "besttimes/ghost_store.h"
#include "tests/support/fake_platform.h"
#include "tests/support/world_support.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

// The first line gives the step count; each later line holds time, run, position, level and
// overheat marks, in the order SampleRide() fills them. The save tests compare files with this
// text byte for byte, so each space and the last line end count.
const std::string kSample =
    "QDGHOST version 2 total 4523 outward 2100 steps 4\n"
    "0 out 2 1 0\n"
    "120 out 3 2 1\n"
    "2100 back 273 0 1\n"
    "2220 back 272 1 2\n";

// The ride kSample describes, built by hand so that parser and formatter are each held to
// something they did not make. Change the two together. The closing true is replayable.
GhostRide SampleRide() {
  return GhostRide{4523,
                   2100,
                   {{0, kGhostOut, 2, 1, 0},
                    {120, kGhostOut, 3, 2, 1},
                    {2100, kGhostBack, 273, 0, 1},
                    {2220, kGhostBack, 272, 1, 2}},
                   true};
}

// A file of the first version: where the ball was, without the gauge.
const std::string kFirstVersionSample =
    "QDGHOST version 1 total 4523 outward 2100 steps 4\n"
    "0 out 2\n"
    "120 out 3\n"
    "2100 back 273\n"
    "2220 back 272\n";

// What a version 1 text must parse to: the same times, runs and positions, with both gauge values
// zero because the text has no columns for them.
GhostRide FirstVersionRide() {
  GhostRide ride = SampleRide();
  ride.replayable = false;
  for (GhostStep& step : ride.steps) step.level = step.overheats = 0;
  return ride;
}

// Parsing and formatting are each compared with a fixed value, so a mistake made the same way in
// both directions cannot cancel out.
TEST(GhostText, ParsesAndFormatsTheSameRide) {
  std::string error;
  const std::optional<GhostRide> ride = ParseGhostText(kSample, error);
  ASSERT_TRUE(ride) << error;
  EXPECT_EQ(*ride, SampleRide());
  EXPECT_TRUE(ride->replayable);
  EXPECT_EQ(FormatGhostText(*ride), kSample);
}

// The header's version settles replayable. FormatGhostText gets nothing but the ride, so the
// version it writes has to follow from the ride itself.
TEST(GhostText, AFirstVersionFileIsARideToRaceButNotToReplay) {
  std::string error;
  const std::optional<GhostRide> ride = ParseGhostText(kFirstVersionSample, error);
  ASSERT_TRUE(ride) << error;
  EXPECT_EQ(*ride, FirstVersionRide());
  EXPECT_FALSE(ride->replayable);
  // Written again as it came: a first-version ride does not pretend to have a gauge.
  EXPECT_EQ(FormatGhostText(*ride), kFirstVersionSample);
}

TEST(GhostText, AcceptsCrLfAndAMissingLastLineEnd) {
  for (const std::string& sample : {kSample, kFirstVersionSample}) {
    std::string crlf;
    // Both arms must be strings for the conditional to compile, hence the one-character string for
    // an ordinary byte.
    for (char ch : sample) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    std::string error;
    EXPECT_TRUE(ParseGhostText(crlf, error)) << error;
    // Takes off just the final line end; the last step keeps all its digits and must still count
    // as complete.
    EXPECT_TRUE(ParseGhostText(sample.substr(0, sample.size() - 1), error)) << error;
  }
}

// One malformed text. The same table feeds the parser tests and the store tests, so a new row is
// tried both in memory and as a file on disk.
struct BadText {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  std::string text;
  const char* reason;  // part of the error it gives
};

// Lets gtest show a case by its name when it prints the parameter.
std::ostream& operator<<(std::ostream& out, const BadText& b) {
  return out << b.name;
}

// Promises two steps, so a row below can supply too few, too many or exactly two. It must stay
// above kBadTexts, which is built from it when the program starts.
const std::string kHeader = "QDGHOST version 2 total 4523 outward 2100 steps 2\n";
const std::string kFirstHeader = "QDGHOST version 1 total 4523 outward 2100 steps 2\n";

// The reason shows which check answers first. TooLarge holds a complete two-step ride followed by
// 65536 line ends, and must be refused for its size, not for what comes after the last step.
// CutShortMidLine ends in half a word and counts as a bad step, while a text ending after a whole
// line is cut short. Level 8, position 277 and a third overheat mark are each refused.
const BadText kBadTexts[] = {
    {"Empty", "", "empty"},
    {"NotAGhostFile", "4\r\n4523,0,4,5,2,3\r\n", "not a ghost file"},
    {"FutureVersion", "QDGHOST version 3 total 4523 outward 2100 steps 1\n0 out 2 1 0\n",
     "version 3"},
    {"VersionZero", "QDGHOST version 0 total 4523 outward 2100 steps 1\n0 out 2\n", "version"},
    {"OutwardAfterTotal", "QDGHOST version 2 total 100 outward 2100 steps 1\n0 out 2 1 0\n",
     "header"},
    {"NoSteps", "QDGHOST version 2 total 4523 outward 2100 steps 0\n", "header"},
    {"TooManySteps", "QDGHOST version 2 total 4523 outward 2100 steps 555\n", "header"},
    {"NegativeTotal", "QDGHOST version 2 total -5 outward 0 steps 1\n0 out 2 1 0\n", "header"},
    {"CutShortAfterTheHeader", kHeader, "cut short"},
    {"CutShortMidLine", kHeader + "0 out 2 1 0\n120 ou", "bad step"},
    {"CutShortOneLine", kHeader + "0 out 2 1 0\n", "cut short"},
    {"TimeGoesBack", kHeader + "120 out 2 1 0\n100 out 3 1 0\n", "out of order"},
    {"OutwardAfterReturn", kHeader + "0 back 2 1 0\n120 out 3 1 0\n", "out of order"},
    {"PositionOffTheTrack", kHeader + "0 out 2 1 0\n120 out 277 1 0\n", "bad step"},
    {"UnknownRun", kHeader + "0 out 2 1 0\n120 up 3 1 0\n", "bad step"},
    {"DoubleSpace", kHeader + "0 out 2 1 0\n120  out 3 1 0\n", "bad step"},
    {"ExtraLine", kHeader + "0 out 2 1 0\n120 out 3 1 0\n240 out 4 1 0\n", "after the last step"},
    {"TooLarge", kHeader + "0 out 2 1 0\n120 out 3 1 0\n" + std::string(64 * 1024, '\n'), "64 KiB"},
    {"LevelAboveTheGauge", kHeader + "0 out 2 1 0\n120 out 3 8 0\n", "bad step"},
    {"NegativeLevel", kHeader + "0 out 2 -1 0\n120 out 3 1 0\n", "bad step"},
    {"ThreeOverheatMarks", kHeader + "0 out 2 1 0\n120 out 3 4 3\n", "bad step"},
    {"OverheatMarksGoDown", kHeader + "0 out 2 4 2\n120 out 3 4 1\n", "overheat marks go down"},
    {"SecondVersionWithoutTheGauge", kHeader + "0 out 2\n120 out 3\n", "bad step"},
    {"SecondVersionWithHalfTheGauge", kHeader + "0 out 2 1\n120 out 3 1\n", "bad step"},
    {"FirstVersionWithAGauge", kFirstHeader + "0 out 2 1 0\n120 out 3 1 0\n", "bad step"},
    {"FirstVersionCutShort", kFirstHeader + "0 out 2\n", "cut short"},
    {"FirstVersionOutOfOrder", kFirstHeader + "120 out 2\n100 out 3\n", "out of order"},
};

class GhostTextBad : public ::testing::TestWithParam<BadText> {};

TEST_P(GhostTextBad, GivesNoRideAndSaysWhy) {
  std::string error;
  // An empty result alone is not enough: the error must contain the row's reason. The words around
  // it are free to change.
  EXPECT_FALSE(ParseGhostText(GetParam().text, error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Kinds, GhostTextBad, ::testing::ValuesIn(kBadTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// A text that is neither choice gives nullopt, not false, so a caller can tell a damaged file from
// a player who turned the ghost off.
TEST(GhostChoiceText, OnOffAndNothingElse) {
  EXPECT_EQ(ParseGhostChoice(FormatGhostChoice(true)), std::optional<bool>(true));
  EXPECT_EQ(ParseGhostChoice(FormatGhostChoice(false)), std::optional<bool>(false));
  EXPECT_EQ(ParseGhostChoice("ghost off\r\n"), std::optional<bool>(false));
  EXPECT_EQ(ParseGhostChoice("ghost maybe\n"), std::nullopt);
  EXPECT_EQ(ParseGhostChoice(""), std::nullopt);
}

// Symbolic links need a privilege on Windows that a plain user lacks: the cases that plant
// them are skipped where none can be made.
constexpr const char* kNoLinks = "this system makes no symbolic links for this user";

bool MadeLink(const fs::path& target, const fs::path& link) {
  // The error_code form keeps a refusal from throwing; the caller gets false and skips its test.
  std::error_code ec;
  fs::create_symlink(target, link, ec);
  return !ec;
}

// Gives each test its own folder as AppDir, so files left by one cannot reach another. Several
// tests add names straight onto dir_, which therefore has to end with a separator.
class GhostStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::MakeTempDir("qd_ghost");
    s_->AppDir = dir_;
  }
  void TearDown() override { testing::RemoveDirTree(dir_); }

  std::string Path() const { return GhostPath(*s_); }
  void Write(const std::string& path, const std::string& text) const {
    // Binary mode keeps line ends as given. The unnamed stream closes at the end of the statement,
    // so the whole text is on disk before the next step reads it.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Loads and returns what went to standard error.
  std::string Load() {
    ::testing::internal::CaptureStderr();
    // The capture has to surround this call alone: a message printed before it or after it would
    // not be in the returned text.
    LoadGhost(c_);
    return ::testing::internal::GetCapturedStderr();
  }
  // A finished ride in the recording, as the goal scene leaves it.
  void RecordSample() { ghost_->recording = SampleRide(); }
  bool TempLeft() const {
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // The ghost file itself does not begin with the dot and is not counted.
      if (name.rfind(".GHOST", 0) == 0) return true;
    }
    return false;
  }

  testing::FakePlatform fake_;
  std::unique_ptr<GameState> s_ = std::make_unique<GameState>();
  std::unique_ptr<Ghost> ghost_ = std::make_unique<Ghost>();
  // Built from *s_ and ghost_, so it must be declared after them. It holds a plain pointer to the
  // ghost: a test that replaces ghost_ must set c_.ghost again before the next call.
  Context c_{*s_, fake_, fake_, fake_, ghost_.get()};
  std::string dir_;
};

TEST_F(GhostStoreTest, NoFilesMeanNoGhostShownByDefaultAndNothingSaid) {
  EXPECT_EQ(Load(), "");
  EXPECT_FALSE(ghost_->haveBest);
  EXPECT_TRUE(ghost_->shown);
  // Loading must not create the file it failed to find.
  EXPECT_FALSE(fs::exists(Path()));
}

TEST_F(GhostStoreTest, SaveThenLoadRoundTripsExactly) {
  RecordSample();
  SaveGhost(c_);
  EXPECT_EQ(testing::ReadFileBytes(Path()), kSample);
  // A fresh Ghost ensures that the ride checked below came from the file and not from what the
  // save left in memory.
  ghost_ = std::make_unique<Ghost>();
  c_.ghost = ghost_.get();
  EXPECT_EQ(Load(), "");
  ASSERT_TRUE(ghost_->haveBest);
  EXPECT_EQ(ghost_->best, SampleRide());
  EXPECT_FALSE(TempLeft());
}

TEST_F(GhostStoreTest, AFirstVersionFileIsRacedButNotOfferedForReplayAndKept) {
  Write(Path(), kFirstVersionSample);
  EXPECT_EQ(Load(), "");
  ASSERT_TRUE(ghost_->haveBest);
  EXPECT_EQ(ghost_->best, FirstVersionRide());
  EXPECT_FALSE(ghost_->best.replayable);
  // Loading does not rewrite an old file in the newer form; only a save changes it.
  EXPECT_EQ(testing::ReadFileBytes(Path()), kFirstVersionSample);
  // A new best ride replaces it with one that keeps the gauge.
  RecordSample();
  SaveGhost(c_);
  EXPECT_EQ(testing::ReadFileBytes(Path()), kSample);
  // Read without another load, so SaveGhost must put the new ride into best as well as into the
  // file.
  EXPECT_TRUE(ghost_->best.replayable);
}

// GhostStoreTest is already a gtest Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class GhostStoreBad : public GhostStoreTest, public ::testing::WithParamInterface<BadText> {};

// Every kind of bad file: no ghost, one line on standard error, the file as it was; the next
// best ride replaces it.
TEST_P(GhostStoreBad, IsIgnoredUntouchedUntilANewBestReplacesIt) {
  Write(Path(), GetParam().text);
  const std::string said = Load();
  EXPECT_FALSE(ghost_->haveBest);
  // Counting line ends holds the message to one line. The zero-byte row expects it too: an empty
  // file is a bad file, not a missing one.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(Path()), std::string::npos) << said;
  EXPECT_EQ(testing::ReadFileBytes(Path()), GetParam().text);
  RecordSample();
  SaveGhost(c_);
  EXPECT_EQ(testing::ReadFileBytes(Path()), kSample);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GhostStoreBad, ::testing::ValuesIn(kBadTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GhostStoreTest, ADirectoryInPlaceOfTheFileIsIgnoredAndKept) {
  fs::create_directory(Path());
  EXPECT_NE(Load().find("ignored"), std::string::npos);
  EXPECT_FALSE(ghost_->haveBest);
  EXPECT_TRUE(fs::is_directory(Path()));
}

TEST_F(GhostStoreTest, SaveWritesThroughALinkAndKeepsIt) {
  fs::create_directory(fs::path(dir_) / "keep-synced");
  const std::string target = dir_ + "keep-synced/ghost.txt";
  Write(target, "old");
  // A relative target is resolved from the link's own folder, dir_, so it reaches the file written
  // above whatever the working directory is.
  if (!MadeLink("keep-synced/ghost.txt", Path())) GTEST_SKIP() << kNoLinks;
  RecordSample();
  SaveGhost(c_);
  // Renaming a finished temp file over the link would replace the link itself. The save has to
  // find the target first and replace that.
  EXPECT_TRUE(fs::is_symlink(Path()));
  EXPECT_EQ(testing::ReadFileBytes(target), kSample);
  EXPECT_FALSE(TempLeft());
}

TEST_F(GhostStoreTest, AWriteProtectedFileIsNotReplaced) {
  Write(Path(), "kept");
  // On POSIX systems a rename needs write permission on the folder, not on the file it replaces,
  // so this mode alone would not stop one. The save must look at the file's own mode.
  ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
  RecordSample();
  SaveGhost(c_);
  EXPECT_EQ(testing::ReadFileBytes(Path()), "kept");
  EXPECT_FALSE(TempLeft());
  ::chmod(Path().c_str(), 0644);  // Windows removes no read-only file
}

TEST_F(GhostStoreTest, SaveNeverWritesThroughALinkPlantedAtATempName) {
  const std::string victim = dir_ + "keep-victim";
  Write(victim, "victim");
  // Both names have the shape of a save's temp file, with six characters at the end. The save must
  // still succeed under another name.
  for (const char* name : {".GHOST.txt.aaaaaa", ".GHOST.txt.zzzzzz"}) {
    if (!MadeLink(victim, fs::path(dir_) / name)) GTEST_SKIP() << kNoLinks;
  }
  RecordSample();
  SaveGhost(c_);
  EXPECT_EQ(testing::ReadFileBytes(Path()), kSample);
  EXPECT_EQ(testing::ReadFileBytes(victim), "victim");
  Load();  // leftovers are cleared at the start, but never a link
  EXPECT_TRUE(fs::is_symlink(fs::path(dir_) / ".GHOST.txt.aaaaaa"));
  EXPECT_EQ(testing::ReadFileBytes(victim), "victim");
}

TEST_F(GhostStoreTest, ALeftoverTempFileOfACrashedSaveIsRemovedAtStart) {
  // A half-written header under a temp name. Load must remove it without a message and still take
  // the ride from the real file.
  const std::string leftover = dir_ + ".GHOST.txt.Q7xk2p";
  Write(leftover, "QDGHOST version 2 tot");
  Write(Path(), kSample);
  EXPECT_EQ(Load(), "");
  EXPECT_TRUE(ghost_->haveBest);
  EXPECT_FALSE(fs::exists(leftover));
}

TEST_F(GhostStoreTest, ARecordingThatOverflowedIsNeverSaved) {
  RecordSample();
  // The recording still holds a good ride, so the flag alone must stop the save, both on disk and
  // in best.
  ghost_->recordingFull = true;
  SaveGhost(c_);
  EXPECT_FALSE(fs::exists(Path()));
  EXPECT_FALSE(ghost_->haveBest);
}

TEST_F(GhostStoreTest, TheChoiceSurvivesAndABadChoiceMeansOn) {
  ghost_->shown = false;
  SaveGhostChoice(c_);
  EXPECT_EQ(testing::ReadFileBytes(GhostChoicePath(*s_)), "ghost off\n");
  // Set to the opposite of what the file says, so the false below can only come from loading.
  ghost_->shown = true;
  EXPECT_EQ(Load(), "");
  EXPECT_FALSE(ghost_->shown);
  Write(GhostChoicePath(*s_), "ghost perhaps\n");
  EXPECT_NE(Load().find("ignored"), std::string::npos);
  // shown was false after the load before, so true here means a bad choice file resets it to on
  // and does not leave it as it was.
  EXPECT_TRUE(ghost_->shown);
  EXPECT_EQ(testing::ReadFileBytes(GhostChoicePath(*s_)), "ghost perhaps\n");
}

}  // namespace
}  // namespace qd
