// FileExists on each system's own files: what stands at a path, a file or a folder, counts;
// a path that cannot be looked at counts as nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

// A scratch folder holding a file "SCORE.txt", a file with a Japanese name and a folder "sub".
class FileExistsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            fs::u8path(std::string("qd-file-exists-") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "sub");
    std::ofstream(root_ / "SCORE.txt") << "x";
    std::ofstream(root_ / fs::u8path("山田.txt")) << "x";
  }
  void TearDown() override { fs::remove_all(root_); }

  // The UTF-8 path of name under the scratch folder ("" is the folder itself).
  std::string Path(const std::string& name) const {
    return name.empty() ? root_.u8string() : (root_ / fs::u8path(name)).u8string();
  }

  fs::path root_;
};

struct ExistsCase {
  const char* name;
  const char* path;  // under the scratch folder
  bool exists;
};

// clang-format off
constexpr ExistsCase kCases[] = {
    {"a file",                       "SCORE.txt",      true},
    {"a file with a non-ASCII name", "山田.txt",       true},
    {"the folder itself",            "",               true},
    {"a folder inside",              "sub",            true},
    {"nothing there",                "GHOST.txt",      false},
    {"below a missing folder",       "none/SCORE.txt", false},
    {"below a file",                 "SCORE.txt/x",    false},
};
// clang-format on

TEST_F(FileExistsTest, SeesFilesAndFoldersAndNothingElse) {
  for (const ExistsCase& k : kCases) {
    EXPECT_EQ(FileExists(Path(k.path)), k.exists) << k.name << ": " << Path(k.path);
  }
}

TEST_F(FileExistsTest, AnEmptyPathIsNothing) {
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FileExistsTest, ARemovedFileIsGone) {
  ASSERT_TRUE(FileExists(Path("SCORE.txt")));
  fs::remove(root_ / "SCORE.txt");
  EXPECT_FALSE(FileExists(Path("SCORE.txt")));
}

}  // namespace
}  // namespace qd
