// The file store on Windows: UTF-8 names with non-ASCII folders, whole replacement, the
// read-only attribute, and the leftovers of a save that was cut short.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "besttimes/score_store.h"
#include "platform/system.h"
#include "platform/windows/save_faults.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

// A fresh folder with a Japanese name, as under C:\Users\山田\ on Japanese systems.
class WindowsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            fs::u8path(std::string("qd-store-") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-山田");
    fs::remove_all(root_);
    fs::create_directories(root_);
    dir_ = root_.u8string() + "\\";
    path_ = dir_ + "SCORE.txt";
  }
  void TearDown() override {
    SetFileAttributesW(fs::u8path(path_).c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(root_);
  }
  // Every name in the folder but the one given.
  std::vector<std::string> Others(const std::string& keep) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) {
      const std::string name = entry.path().filename().u8string();
      if (name != keep) names.push_back(name);
    }
    return names;
  }

  fs::path root_;
  std::string dir_;
  std::string path_;
};

TEST_F(WindowsStore, SavesAndReadsBackTheExactBytesUnderANonAsciiFolder) {
  const std::string text = "1\r\n2\r\nＡＢＣ\r\n";
  ASSERT_TRUE(FolderTakesSaves(dir_));
  ASSERT_TRUE(ReplaceTextFile(path_, text));
  EXPECT_TRUE(FileExists(path_));
  EXPECT_EQ(ReadTextFile(path_), text);
  EXPECT_TRUE(Others("SCORE.txt").empty());
}

TEST_F(WindowsStore, ReplacesTheWholeOldFileAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(ReplaceTextFile(path_, std::string(500, 'x')));
  ASSERT_TRUE(ReplaceTextFile(path_, "short"));
  EXPECT_EQ(ReadTextFile(path_), "short");
  EXPECT_TRUE(Others("SCORE.txt").empty());
}

TEST_F(WindowsStore, KeepsAReadOnlyFileAsItIs) {
  ASSERT_TRUE(ReplaceTextFile(path_, "old"));
  ASSERT_TRUE(SetFileAttributesW(fs::u8path(path_).c_str(), FILE_ATTRIBUTE_READONLY));
  FileFault fault = FileFault::kUnknown;
  EXPECT_FALSE(ReplaceTextFile(path_, "new", &fault));
  EXPECT_EQ(fault, FileFault::kReadOnlyFile);
  EXPECT_EQ(ReadTextFile(path_), "old");
  EXPECT_TRUE(Others("SCORE.txt").empty());
}

// What the system's error names, at the file or at its folder.
TEST(WindowsSaveFaults, EachErrorNamesItsFault) {
  struct Case {
    const char* name;
    DWORD error;
    bool atFolder;
    FileFault fault;
  };
  const Case cases[] = {
      {"AccessDeniedAtTheFile", ERROR_ACCESS_DENIED, false, FileFault::kReadOnlyFile},
      {"AccessDeniedAtTheFolder", ERROR_ACCESS_DENIED, true, FileFault::kReadOnlyFolder},
      {"WriteProtectedMedium", ERROR_WRITE_PROTECT, false, FileFault::kReadOnlyFolder},
      {"DiskFull", ERROR_DISK_FULL, false, FileFault::kDiskFull},
      {"HandleDiskFull", ERROR_HANDLE_DISK_FULL, false, FileFault::kDiskFull},
      {"HandleDiskFullAtTheFolder", ERROR_HANDLE_DISK_FULL, true, FileFault::kDiskFull},
      {"HeldByAnotherProgram", ERROR_SHARING_VIOLATION, false, FileFault::kUnknown},
      {"PathNotFound", ERROR_PATH_NOT_FOUND, true, FileFault::kUnknown},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(FileFaultFromWindowsError(k.error, k.atFolder), k.fault) << k.name;
  }
}

TEST_F(WindowsStore, RefusesAFolderStandingAtTheName) {
  fs::create_directory(fs::u8path(path_));
  EXPECT_FALSE(ReplaceTextFile(path_, "new"));
  EXPECT_FALSE(ReadTextFile(path_).has_value());
}

// A folder that cannot take a file (here a path through a plain file, which refuses even an
// administrator, as Program Files refuses a player): the probe says so, and a save there fails,
// saying why, and leaves everything as it was.
TEST_F(WindowsStore, AFolderThatCannotTakeAFileRefusesTheSave) {
  std::ofstream(fs::u8path(dir_ + "plain"), std::ios::binary) << "x";
  const std::string inside = dir_ + "plain\\";
  EXPECT_FALSE(FolderTakesSaves(inside));
  errno = 0;
  EXPECT_FALSE(ReplaceTextFile(inside + "SCORE.txt", "new"));
  EXPECT_NE(errno, 0);
  EXPECT_EQ(Others("SCORE.txt"), std::vector<std::string>{"plain"});
  EXPECT_EQ(ReadTextFile(dir_ + "plain"), "x");
}

TEST_F(WindowsStore, RefusesAFileLargerThanAScoreFileCanBe) {
  std::ofstream(fs::u8path(path_), std::ios::binary) << std::string(kMaxTextFileBytes + 1, '1');
  EXPECT_FALSE(ReadTextFile(path_).has_value());
}

TEST_F(WindowsStore, ASaveMakesItsMissingFolders) {
  EXPECT_FALSE(FolderTakesSaves(dir_ + "missing\\"));
  ASSERT_TRUE(ReplaceTextFile(dir_ + "missing\\deeper\\SCORE.txt", "x"));
  EXPECT_EQ(ReadTextFile(dir_ + "missing\\deeper\\SCORE.txt"), "x");
}

// A save cut short leaves its temporary file beside SCORE.txt; the next start removes it and
// nothing else.
TEST_F(WindowsStore, RemovesOnlyTheLeftoversOfAnEarlierSave) {
  for (const char* name : {".SCORE.txt.a1B2c3", ".SCORE.txt.abc12", ".SCORE.txt.abc1234",
                           "SCORE.txt.abcdef", ".OTHER.txt.abcdef"}) {
    std::ofstream(root_ / name) << "x";
  }
  ASSERT_TRUE(ReplaceTextFile(path_, "kept"));
  RemoveLeftoverTemps(path_);
  auto left = Others("SCORE.txt");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".OTHER.txt.abcdef", ".SCORE.txt.abc12",
                                            ".SCORE.txt.abc1234", "SCORE.txt.abcdef"}));
  EXPECT_EQ(ReadTextFile(path_), "kept");
}

// The two texts the saving child writes in turn; any file read between kills is one of them.
const std::string kFirstText(300, 'A');
const std::string kSecondText(700, 'B');

// The child of the next test: saves the two texts in turn until it is killed.
TEST(WindowsStoreChild, SavesUntilKilled) {
  const wchar_t* wide = _wgetenv(L"QD_STORE_CHILD_PATH");
  if (!wide) GTEST_SKIP() << "only started by AKillDuringASaveLeavesAWholeFile";
  const std::string path = fs::path(wide).u8string();
  for (unsigned n = 0;; ++n) ReplaceTextFile(path, n % 2 ? kFirstText : kSecondText);
}

// A process killed at any moment of a save leaves the old file or the new one, whole; the
// next start removes the temporary file it may have left.
TEST_F(WindowsStore, AKillDuringASaveLeavesAWholeFile) {
  ASSERT_TRUE(ReplaceTextFile(path_, kFirstText));
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=WindowsStoreChild.SavesUntilKilled";
  SetEnvironmentVariableW(L"QD_STORE_CHILD_PATH", fs::u8path(path_).c_str());
  // The child's own report of its test would only clutter this one's.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE quiet =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  for (int round = 0; round < 8; ++round) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = quiet;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &child));
    // Killed only once it is saving: after its first save has landed.
    const std::string before = ReadTextFile(path_).value_or("");
    for (int wait = 0; wait < 2000 && ReadTextFile(path_).value_or("") == before; ++wait) Sleep(5);
    Sleep(static_cast<DWORD>(round * 3));
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    const std::optional<std::string> text = ReadTextFile(path_);
    ASSERT_TRUE(text.has_value()) << "round " << round;
    EXPECT_TRUE(*text == kFirstText || *text == kSecondText)
        << "round " << round << ": " << text->size() << " bytes";
    RemoveLeftoverTemps(path_);
    EXPECT_TRUE(Others("SCORE.txt").empty()) << "round " << round;
  }
  CloseHandle(quiet);
  SetEnvironmentVariableW(L"QD_STORE_CHILD_PATH", nullptr);
}

}  // namespace
}  // namespace qd
