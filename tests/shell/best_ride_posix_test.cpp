// A new best ride whose time cannot be saved: its time and its ghost are kept, tried again and
// lost together, so that SCORE.txt and GHOST.txt agree on the best ride at the next start.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <cerrno>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "besttimes/best_times.h"
#include "besttimes/ghost_file.h"
#include "besttimes/score_store.h"
#include "scenes/scenes.h"
#include "shell/program_end.h"
#include "shell/warnings.h"
#include "tests/shell/shell_world.h"

namespace qd::testing {
namespace {

constexpr int32_t kOldBest = 4600;
constexpr int32_t kNewBest = 4523;  // the goal's 45.23 s

// What stops the saves: the file's write bits, a folder that refuses new files (the temporary
// file cannot be made), or a disk that takes no more bytes.
struct Cause {
  const char* name;
  FileFault fault;  // what the warning must name
  void (*apply)(ShellWorld& w, bool on);
};

ssize_t FullDiskWrite(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

int ReadOnlyFolderOpen(const char*, int, mode_t) {
  errno = EACCES;
  return -1;
}

const Cause kCauses[] = {
    {"ReadOnlyFile", FileFault::kReadOnlyFile,
     [](ShellWorld& w, bool on) { SetWriteProtected(w.s().ScorePath, on); }},
    {"ReadOnlyFolder", FileFault::kReadOnlyFolder,
     [](ShellWorld&, bool on) { SaveCallsInUse().open = on ? ReadOnlyFolderOpen : nullptr; }},
    {"FullDisk", FileFault::kDiskFull,
     [](ShellWorld&, bool on) { SaveCallsInUse().write = on ? FullDiskWrite : nullptr; }},
};

// How the game ends after the goal: the window closed while the goal screen comes up (the
// goal scene's own pump runs the shutdown), or later, from the title.
enum class Quit { AtTheGoalScreen, FromTheTitle };

struct BestRideCase {
  const Cause* cause;
  Quit quit;
  bool mendedBeforeQuit;  // the player mends the cause before the game ends
};

std::string NameOf(const BestRideCase& k) {
  return std::string(k.cause->name) +
         (k.quit == Quit::AtTheGoalScreen ? "_QuitAtGoal" : "_QuitFromTitle") +
         (k.mendedBeforeQuit ? "_Mended" : "_StillFailing");
}

std::string CaseName(const ::testing::TestParamInfo<BestRideCase>& info) {
  return NameOf(info.param);
}

void PrintTo(const BestRideCase& k, std::ostream* os) {
  *os << NameOf(k);
}

std::vector<BestRideCase> AllCases() {
  std::vector<BestRideCase> cases;
  for (const Cause& cause : kCauses) {
    for (const Quit quit : {Quit::AtTheGoalScreen, Quit::FromTheTitle}) {
      for (const bool mended : {false, true}) cases.push_back({&cause, quit, mended});
    }
  }
  return cases;
}

// A short ride with both runs, as the recorder leaves it.
GhostRide RideOf(int32_t total) {
  return GhostRide{
      total,
      2100,
      {{0, kGhostOut, 2}, {120, kGhostOut, 3}, {2100, kGhostBack, 273}, {2220, kGhostBack, 272}}};
}

std::string ScoreText(int32_t best) {
  TimeRecord digits;
  SplitDigits(digits, best);
  std::string text = "5\r\n" + std::to_string(best) + "," + std::to_string(digits.Minutes) + "," +
                     std::to_string(digits.TenSeconds) + "," + std::to_string(digits.Seconds) +
                     "," + std::to_string(digits.Tenths) + "," + std::to_string(digits.Hundredths) +
                     "\r\n";
  for (int r = 0; r < 4; ++r) text += "18000,0,0,0,0,0\r\n";
  return text;
}

class BestRideAndGhost : public ::testing::TestWithParam<BestRideCase> {
 protected:
  void TearDown() override {
    SaveCallsInUse() = SaveCalls{nullptr, nullptr, nullptr};
    SetWriteProtected(w.programDir + "SCORE.txt", false);  // so the folder can be removed
  }

  // Runs the game from a start with an old best ride and its ghost up to the goal of a new
  // first place, with the cause in force from the goal on, and on until the game ends.
  void RideToTheGoalAndQuit() {
    const BestRideCase& k = GetParam();
    w.WriteFile(w.programDir + "SCORE.txt", ScoreText(kOldBest));
    w.WriteFile(w.programDir + "GHOST.txt", FormatGhostText(RideOf(kOldBest)));
    w.c.ghost = ghost.get();
    ASSERT_EQ(w.Run(), ShellWorld::kIdle);  // set up, waiting on the title screen
    ASSERT_TRUE(ghost->haveBest);
    ASSERT_EQ(ghost->best.total, kOldBest);

    GameState& s = w.s();
    k.cause->apply(w, true);
    ghost->recording = RideOf(0);  // the goal gives it its total
    s.Scene = 2;
    s.RideSeconds = kNewBest / 100.0f;
    if (k.quit == Quit::AtTheGoalScreen) {
      // The player mends the cause (or not) just before the close is handled.
      w.fake.onPump = [&] {
        if (k.mendedBeforeQuit) k.cause->apply(w, false);
      };
      w.fake.PushClose();
      EXPECT_EQ(EndCode([&] { ShowGoal(w.c); }), 0);
      return;
    }
    ShowGoal(w.c);
    ASSERT_EQ(s.NewRank, 1);
    // Until the game ends the new best ride is raced and ranked, in memory only.
    EXPECT_TRUE(w.c.bestTimesUnsaved);
    EXPECT_EQ(ghost->best.total, kNewBest);
    EXPECT_EQ(FormatGhostText(RideOf(kOldBest)), w.ReadFile(w.programDir + "GHOST.txt"))
        << "the ghost was written before its time";
    if (k.mendedBeforeQuit) k.cause->apply(w, false);
    w.fake.PushClose();
    EXPECT_EQ(EndCode([&] { w.fake.PumpEvents(); }), 0);
  }

  template <typename F>
  static int EndCode(F run) {
    try {
      run();
    } catch (const ProgramEnd& end) {
      return end.code;
    }
    return -1;
  }

  ShellWorld w;
  std::unique_ptr<Ghost> ghost = std::make_unique<Ghost>();
};

TEST_P(BestRideAndGhost, AgreeAtTheNextStart) {
  const BestRideCase& k = GetParam();
  RideToTheGoalAndQuit();
  if (HasFatalFailure()) return;
  GetParam().cause->apply(w, false);

  // The player's warning at the end names the cause, only when the last try failed too.
  if (k.mendedBeforeQuit) {
    EXPECT_TRUE(w.fake.warnings.empty());
  } else {
    EXPECT_EQ(w.fake.warnings,
              std::vector<std::string>{std::string(kGameCaption) + "|" + kWarnScoreSave});
    EXPECT_EQ(w.fake.warningFaults, std::vector<FileFault>{k.cause->fault});
  }

  auto next = std::make_unique<GameState>();
  auto nextGhost = std::make_unique<Ghost>();
  Context c2 = w.fake.Bind(*next);
  c2.ghost = nextGhost.get();
  Form_Load(c2);
  ASSERT_TRUE(nextGhost->haveBest);
  EXPECT_EQ(nextGhost->best.total, next->BestTimes[1].Total) << "the two files disagree";
  EXPECT_EQ(next->BestTimes[1].Total, k.mendedBeforeQuit ? kNewBest : kOldBest);
}

INSTANTIATE_TEST_SUITE_P(Causes, BestRideAndGhost, ::testing::ValuesIn(AllCases()), CaseName);

// The time is saved but GHOST.txt itself refuses the ride: the ghost stays held and the end of
// the game tries it again, so a ghost file mended meanwhile gets it.
TEST(BestRideGhostFile, AGhostTheFileRefusedIsTriedAgainAtTheEnd) {
  ShellWorld w;
  const std::string ghostPath = w.programDir + "GHOST.txt";
  w.WriteFile(w.programDir + "SCORE.txt", ScoreText(kOldBest));
  w.WriteFile(ghostPath, FormatGhostText(RideOf(kOldBest)));
  auto ghost = std::make_unique<Ghost>();
  w.c.ghost = ghost.get();
  ASSERT_EQ(w.Run(), ShellWorld::kIdle);
  SetWriteProtected(ghostPath, true);
  ghost->recording = RideOf(0);
  w.s().Scene = 2;
  w.s().RideSeconds = kNewBest / 100.0f;
  ::testing::internal::CaptureStderr();
  ShowGoal(w.c);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot save the best ride's ghost to " + ghostPath), std::string::npos)
      << said;
  EXPECT_FALSE(w.c.bestTimesUnsaved);
  EXPECT_TRUE(ghost->bestUnsaved);
  SetWriteProtected(ghostPath, false);
  w.fake.PushClose();
  try {
    w.fake.PumpEvents();
  } catch (const ProgramEnd&) {
  }
  EXPECT_FALSE(ghost->bestUnsaved);
  EXPECT_EQ(w.ReadFile(ghostPath), FormatGhostText(RideOf(kNewBest)));
  EXPECT_TRUE(w.fake.warnings.empty());
}

}  // namespace
}  // namespace qd::testing
