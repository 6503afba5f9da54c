// Tests of the set-up: the speed class from the load time, the step intervals, the cue,
// a second activation, and where the best times are kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/assets.h"
#include "besttimes/best_times.h"
#include "shell/notice_art.h"
#include "shell/opening_art.h"
#include "shell/program_end.h"
#include "shell/speed_model.h"
#include "tests/shell/installed_copy_case.h"
#include "tests/shell/shell_world.h"

namespace qd::testing {
namespace {

struct IntervalRow {
  int32_t speedClass, step, min, recover, start;
};

TEST(SpeedModel, IntervalsFollowTheSpeedClass) {
  constexpr IntervalRow kTable[] = {
      {1, 5, 70, 85, 100},   {2, 10, 60, 90, 120},  {3, 15, 50, 95, 140}, {4, 20, 40, 100, 160},
      {5, 25, 30, 105, 180}, {6, 30, 20, 110, 200}, {7, 35, 10, 115, 220}};
  for (const IntervalRow& row : kTable) {
    GameState s;
    s.SpeedClass = row.speedClass;
    SetStepIntervals(s);
    EXPECT_EQ(s.IntervalStep, row.step) << "class " << row.speedClass;
    EXPECT_EQ(s.MinInterval, row.min) << "class " << row.speedClass;
    EXPECT_EQ(s.RecoverInterval, row.recover) << "class " << row.speedClass;
    EXPECT_EQ(s.StartInterval, row.start) << "class " << row.speedClass;
    EXPECT_EQ(s.StepInterval, row.start) << "class " << row.speedClass;
  }
}

struct LoadCase {
  const char* name;
  double loadMs;
  int32_t speedClass;
};

// Test output names a case by its name.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class MeasuredClass : public ::testing::TestWithParam<LoadCase> {};

TEST_P(MeasuredClass, ComesFromTheLoadTimeAndIsSaved) {
  ShellWorld w;
  GameState& s = w.s();
  w.LoadTakes(GetParam().loadMs);
  w.CloseWhenIdle();
  ASSERT_EQ(w.Run(), 0);
  EXPECT_EQ(s.SpeedClass, GetParam().speedClass);
  GameState expected;
  expected.SpeedClass = GetParam().speedClass;
  SetStepIntervals(expected);
  EXPECT_EQ(s.StartInterval, expected.StartInterval);
  EXPECT_EQ(s.StepInterval, expected.StartInterval);
  EXPECT_EQ(s.MinInterval, expected.MinInterval);
  EXPECT_EQ(w.ReadFile(w.programDir + "SCORE.txt"),
            std::to_string(GetParam().speedClass) + "\r\n" +
                "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n"
                "18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n");
}

INSTANTIATE_TEST_SUITE_P(LoadTimes, MeasuredClass,
                         ::testing::Values(LoadCase{"instant", 0, 1}, LoadCase{"one_s", 1000, 1},
                                           LoadCase{"two_s", 2000, 2},
                                           LoadCase{"eleven_s", 11000, 6},
                                           LoadCase{"twelve_s", 12000, 7},
                                           LoadCase{"thirty_s", 30000, 7},
                                           LoadCase{"clock_backwards", -3000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetUp, AStoredClassStaysAndTheFileIsNotWritten) {
  ShellWorld w;
  GameState& s = w.s();
  // The 31 values on one line: a rewrite would give six lines.
  const std::string stored =
      "3,4523,0,4,5,2,3,18000,0,0,0,0,0,18000,0,0,0,0,0,18000,0,0,0,0,0,18000,0,0,0,0,0\r\n";
  w.WriteFile(w.programDir + "SCORE.txt", stored);
  w.LoadTakes(30000);
  w.CloseWhenIdle();
  ASSERT_EQ(w.Run(), 0);
  EXPECT_EQ(s.SpeedClass, 3);
  EXPECT_EQ(s.IntervalStep, 15);
  EXPECT_EQ(s.MinInterval, 50);
  EXPECT_EQ(s.RecoverInterval, 95);
  EXPECT_EQ(s.StartInterval, 140);
  EXPECT_EQ(w.ReadFile(w.programDir + "SCORE.txt"), stored);
  EXPECT_EQ(s.BestTimes[1].Total, 4523);
}

struct OpeningCase {
  const char* name;
  bool readsJapanese;
  const char* file;
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
  *os << c.name;
}

class OpeningPicture : public ::testing::TestWithParam<OpeningCase> {};

// The opening picture asks the player to wait in Japanese; a player whose system speaks
// another language gets the English line under it, as the warnings do.
TEST_P(OpeningPicture, AsksToWaitInThePlayersLanguage) {
  ShellWorld w;
  w.fake.readsJapanese = GetParam().readsJapanese;
  // The opening surface as the game made it, taken on the title before the shutdown frees it.
  std::vector<uint8_t> seen;
  int32_t seenW = 0;
  int32_t seenH = 0;
  w.fake.onIdle = [&] {
    const PixelView v = w.fake.View(w.s().SurfOPENING);
    seenW = v.width;
    seenH = v.height;
    for (int y = 0; y < v.height; ++y) {
      seen.insert(seen.end(), v.pixels + y * v.pitch, v.pixels + y * v.pitch + v.width);
    }
    w.fake.PushClose();
  };
  ASSERT_EQ(w.Run(), 0);
  Bitmap want;
  ASSERT_TRUE(DecodePicture(FindCarried(GetParam().file), want));
  ASSERT_EQ(seenW, want.width);
  ASSERT_EQ(seenH, want.height);
  int differing = 0;
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      const PaletteEntry& a = w.s().GamePalette[seen[static_cast<size_t>(y * seenW + x)]];
      const PaletteEntry& b = want.colors[want.pixels[static_cast<size_t>(y * want.width + x)]];
      if (a.red != b.red || a.green != b.green || a.blue != b.blue) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, OpeningPicture,
                         ::testing::Values(OpeningCase{"japanese", true, kOpeningFile},
                                           OpeningCase{"other", false, kOpeningEnglishFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// The English picture is the Japanese one with a line added under the request: everything
// above it is the same, and the line is there.
TEST(OpeningPicture, TheEnglishLineIsAddedUnderTheJapaneseOne) {
  Bitmap japanese;
  Bitmap english;
  ASSERT_TRUE(DecodePicture(FindCarried(kOpeningFile), japanese));
  ASSERT_TRUE(DecodePicture(FindCarried(kOpeningEnglishFile), english));
  ASSERT_EQ(japanese.width, english.width);
  ASSERT_EQ(japanese.height, english.height);
  int firstRow = -1;
  for (int y = 0; y < japanese.height && firstRow < 0; ++y) {
    for (int x = 0; x < japanese.width; ++x) {
      const size_t i = static_cast<size_t>(y * japanese.width + x);
      const PaletteEntry& a = japanese.colors[japanese.pixels[i]];
      const PaletteEntry& b = english.colors[english.pixels[i]];
      if (a.red != b.red || a.green != b.green || a.blue != b.blue) {
        firstRow = y;
        break;
      }
    }
  }
  EXPECT_GE(firstRow, 346) << "the English picture differs above its line";
  EXPECT_LT(firstRow, 380) << "the English picture has no line";
}

struct CueCase {
  const char* name;
  double loadMs;
  bool cue;
};

// Test output names a case by its name.
void PrintTo(const CueCase& c, std::ostream* os) {
  *os << c.name;
}

class SetUpCue : public ::testing::TestWithParam<CueCase> {};

TEST_P(SetUpCue, PlaysOnlyAfterTheDelayAndLeavesThePendingFlag) {
  ShellWorld w;
  GameState& s = w.s();
  w.LoadTakes(GetParam().loadMs);
  w.CloseWhenIdle();
  ASSERT_EQ(w.Run(), 0);
  const std::vector<std::string> expected =
      GetParam().cue ? std::vector<std::string>{CallText("dsPlay", {s.SndOpening}),
                                                CallText("dsPlay", {s.SndCue})}
                     : std::vector<std::string>{CallText("dsPlay", {s.SndOpening})};
  EXPECT_EQ(w.fake.CallsStartingWith("dsPlay"), expected);
  EXPECT_EQ(s.TitleCuePending, kTrue);
  if (GetParam().cue) {
    EXPECT_GT(w.IndexOf(expected[1]), w.IndexOf("ShowCursor 1"));
  }
}

INSTANTIATE_TEST_SUITE_P(LoadTimes, SetUpCue,
                         ::testing::Values(CueCase{"quick_silent", 1000, false},
                                           CueCase{"at_delay_silent", 6900, false},
                                           CueCase{"slow_cue", 7000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetUp, ASecondActivationDoesNothing) {
  ShellWorld w;
  GameState& s = w.s();
  Form_Load(w.c);
  Form_Activate(w.c, w.form);
  const auto calls = w.fake.calls;
  const auto frame = w.fake.LastFrame();
  s.Scene = 2;  // what a running game might hold
  Form_Activate(w.c, w.form);
  EXPECT_EQ(w.fake.calls, calls);
  EXPECT_EQ(w.fake.LastFrame(), frame);
  EXPECT_EQ(s.Scene, 2);
  EXPECT_EQ(w.form.ActivateCount, 2);
}

TEST(SetUp, PaletteComesFromTheMainFormsColourTable) {
  ShellWorld w;
  Form_Load(w.c);
  Form_Activate(w.c, w.form);
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& p = w.s().GamePalette[i];
    EXPECT_EQ(p.red, w.form.ColorTable[i][2]) << i;
    EXPECT_EQ(p.green, w.form.ColorTable[i][1]) << i;
    EXPECT_EQ(p.blue, w.form.ColorTable[i][0]) << i;
    EXPECT_EQ(w.fake.CurrentPalette()[i].red, p.red) << i;
  }
  EXPECT_EQ(w.s().GamePalette[255].red, 255);  // the carried table: 0 black, 255 white
  EXPECT_EQ(w.s().GamePalette[0].green, 0);
}

struct DirCase {
  const char* name;
  const char* programDir;  // nullptr: the fresh writable folder; else a path inside it
  bool isFile;             // that path is a file
  bool installed;          // a copy built for installing
  bool usesUserDir;
};

// Test output names a case by its name.
void PrintTo(const DirCase& c, std::ostream* os) {
  *os << c.name;
}

class AppDirChoice : public ::testing::TestWithParam<DirCase> {};

TEST_P(AppDirChoice, KeepsTheBestTimesWhereTheyCanBeSaved) {
  const DirCase& k = GetParam();
  ShellWorld w;
  GameState& s = w.s();
  if (k.programDir) {
    const std::string inside = w.programDir + k.programDir;
    if (k.isFile) w.WriteFile(inside, "not a folder");
    w.fake.programDirectory = inside + "/";
  }
  w.fake.installedCopy = k.installed;
  ::testing::internal::CaptureStderr();
  Form_Load(w.c);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // A portable copy that falls back to the player's folder says where, once; an installed
  // copy is expected there and says nothing.
  const bool fellBack = k.usesUserDir && !k.installed;
  EXPECT_EQ(w.c.timesInDataFolder, fellBack);
  if (fellBack) {
    EXPECT_EQ(said, "quillamar-dervosk: " + w.fake.programDirectory +
                        " takes no saves; the best times are kept in " + w.userDir + "\n");
  } else {
    EXPECT_EQ(said, "");
  }
  const std::string expected = k.usesUserDir ? w.userDir : w.programDir;
  EXPECT_EQ(s.AppDir, expected);
  EXPECT_EQ(s.ScorePath, expected + "SCORE.txt");
  EXPECT_FALSE(w.ReadFile(s.ScorePath).empty());  // created there with the defaults
  EXPECT_EQ(s.Scene, -1);
  EXPECT_EQ(s.TitleCuePending, kTrue);
  EXPECT_GT(s.Track[0].Size, 0);  // both tables are built
  EXPECT_GT(s.ApproachPath[19].Size, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dirs, AppDirChoice,
    ::testing::Values(DirCase{"writable_program_dir", nullptr, false, false, false},
                      DirCase{"missing_program_dir", "missing/qd", false, false, true},
                      DirCase{"program_dir_is_a_file", "hostname", true, false, true},
                      // Built for installing: the player's folder even where the
                      // program's could be written (by the superuser, say).
                      DirCase{"installed_writable_program_dir", nullptr, false, true, true},
                      DirCase{"installed_missing_program_dir", "missing/qd", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The notice's rectangle of an 800-wide picture.
std::vector<uint8_t> NoticeArea(const uint8_t* pixels, int32_t pitch) {
  std::vector<uint8_t> area;
  for (int32_t y = kNoticeY; y < kNoticeY + kNoticeH; ++y) {
    area.insert(area.end(), pixels + y * pitch + kNoticeX,
                pixels + y * pitch + kNoticeX + kNoticeW);
  }
  return area;
}

// A portable copy that keeps its times in the player's folder shows a notice under the mode
// bar of its title screens (it is drawn into the title background); one that saves beside
// itself shows the background as it is.
TEST(FormActivate, ATitleNoticeTellsAPortableCopyThatFellBack) {
  std::vector<uint8_t> background[2];
  for (const bool fellBack : {false, true}) {
    SCOPED_TRACE(fellBack ? "fell back" : "own folder");
    ShellWorld w;
    if (fellBack) w.fake.programDirectory = w.programDir + "missing/qd/";
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(w.Run(), ShellWorld::kIdle);  // waiting on the first title screen
    ::testing::internal::GetCapturedStderr();
    const PixelView sett = w.fake.View(w.s().SurfSETT);
    background[fellBack] = NoticeArea(sett.pixels, sett.pitch);
    // The first title screen shows the background's notice area as it is.
    EXPECT_EQ(NoticeArea(w.fake.LastFrame().data(), 800), background[fellBack]);
  }
  size_t differing = 0;
  for (size_t i = 0; i < background[0].size(); ++i)
    differing += background[0][i] != background[1][i];
  EXPECT_GT(differing, 200u) << "no notice drawn";
}

// A program folder that carries its own SCORE.txt and takes no saves (an installed copy): its
// times are read; saves go to the player's folder, and the next start reads the player's file.
TEST_P(InstalledCopy, ItsTimesAreReadAndSavedInTheUserFolder) {
  ShellWorld w;
  std::string installed = "5\r\n4523,0,4,5,2,3\r\n";
  for (int r = 0; r < 4; ++r) installed += "18000,0,0,0,0,0\r\n";
  w.WriteFile(w.programDir + "SCORE.txt", installed);
  GetParam().refuse(w);
  GameState& s = w.s();
  Form_Load(w.c);
  EXPECT_TRUE(w.fake.warnings.empty());
  EXPECT_EQ(s.AppDir, w.userDir);
  EXPECT_EQ(s.ScorePath, w.userDir + "SCORE.txt");
  EXPECT_EQ(s.SpeedClass, 5);
  EXPECT_EQ(s.BestTimes[1].Total, 4523);
  EXPECT_EQ(w.ReadFile(s.ScorePath), "");  // nothing written until there is something to save

  s.FinalHundredths = 4000;
  InsertBestTime(s);
  ASSERT_EQ(s.NewRank, 1);
  SaveBestTimes(w.c);
  EXPECT_EQ(w.ReadFile(w.programDir + "SCORE.txt"), installed);
  EXPECT_EQ(w.ReadFile(s.ScorePath).substr(0, 19), "5\r\n4000,0,4,0,0,0\r\n");

  auto next = std::make_unique<GameState>();
  Context c2 = w.fake.Bind(*next);
  Form_Load(c2);
  EXPECT_EQ(next->ScorePath, w.userDir + "SCORE.txt");
  EXPECT_EQ(next->BestTimes[1].Total, 4000);
  EXPECT_EQ(next->BestTimes[2].Total, 4523);
  if (GetParam().mend) GetParam().mend(w);
}

// A copy built for installing, whose folder the system's installer owns.
INSTANTIATE_TEST_SUITE_P(Built, InstalledCopy,
                         ::testing::Values(RefusingFolder{
                             "installed_build", [](ShellWorld& w) { w.fake.installedCopy = true; },
                             nullptr}),
                         RefusingFolderName);

// A writable program folder with a write-protected SCORE.txt keeps the file where it is: the
// player protected those times.
TEST(FormLoad, AWriteProtectedFileInAWritableFolderStaysTheOneUsed) {
  ShellWorld w;
  std::string kept = "5\r\n4523,0,4,5,2,3\r\n";
  for (int r = 0; r < 4; ++r) kept += "18000,0,0,0,0,0\r\n";
  const std::string path = w.programDir + "SCORE.txt";
  w.WriteFile(path, kept);
  SetWriteProtected(path, true);
  Form_Load(w.c);
  EXPECT_EQ(w.s().ScorePath, path);
  EXPECT_EQ(w.s().BestTimes[1].Total, 4523);
  w.s().FinalHundredths = 4000;  // a new best time, so a save would change the file
  InsertBestTime(w.s());
  SaveBestTimes(w.c);              // fails without a warning box; the time stays unsaved
  SetWriteProtected(path, false);  // so the folder can be removed
  EXPECT_EQ(w.ReadFile(path), kept);
  EXPECT_EQ(w.ReadFile(w.userDir + "SCORE.txt"), "");
  EXPECT_TRUE(w.c.bestTimesUnsaved);
  EXPECT_TRUE(w.fake.warnings.empty());
}

// The player's data folder is made by the first save into it; a start that saves nothing
// there (a portable copy in a writable folder) leaves it unmade.
TEST(FormLoad, TheDataFolderIsMadeByTheFirstSaveOnly) {
  for (const bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "installed" : "portable");
    ShellWorld w;
    const std::string data = w.userDir + "share/quillamar-dervosk/";
    w.fake.userDataDirectory = data;
    w.fake.installedCopy = installed;
    Form_Load(w.c);
    EXPECT_EQ(std::filesystem::is_directory(data), installed);
    if (!installed) continue;
    EXPECT_TRUE(w.fake.warnings.empty());
    EXPECT_EQ(w.s().ScorePath, data + "SCORE.txt");
    EXPECT_FALSE(w.ReadFile(data + "SCORE.txt").empty());
    EXPECT_TRUE(w.ReadFile(w.programDir + "SCORE.txt").empty());
  }
}

TEST(FormLoad, AddsTheSeparatorWhenTheDirectoryHasNone) {
  ShellWorld w;
  std::string bare = w.programDir;
  bare.pop_back();
  w.fake.programDirectory = bare;
  Form_Load(w.c);
  EXPECT_EQ(w.s().AppDir, w.programDir);
  EXPECT_EQ(w.s().ScorePath, w.programDir + "SCORE.txt");
}

}  // namespace
}  // namespace qd::testing
