// Tests of the set-up that need POSIX folder modes: a read-only program folder, and the
// player's data folder made for the player alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/shell/installed_copy_case.h"
#include "tests/shell/shell_world.h"

namespace qd::testing {
namespace {

// A program folder whose mode takes the writes away, which stops even the superuser here.
INSTANTIATE_TEST_SUITE_P(Modes, InstalledCopy,
                         ::testing::Values(RefusingFolder{
                             "read_only_folder",
                             [](ShellWorld& w) {
                               ASSERT_EQ(::chmod(w.programDir.c_str(), 0555), 0);
                             },
                             [](ShellWorld& w) { ::chmod(w.programDir.c_str(), 0755); }}),
                         RefusingFolderName);

// The player's data folder, made by the first save, is for the player alone.
TEST(FormLoad, TheDataFolderIsThePlayersAlone) {
  ShellWorld w;
  const std::string data = w.userDir + "share/quillamar-dervosk/";
  w.fake.userDataDirectory = data;
  w.fake.installedCopy = true;
  Form_Load(w.c);
  struct stat st {};
  ASSERT_EQ(::stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace qd::testing
