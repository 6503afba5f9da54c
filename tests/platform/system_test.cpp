// What the system says about the player: the language, from the locale variables (the first
// one set and not empty decides), and the data folder, from the XDG base directories.
#include <gtest/gtest.h>

#include "platform/player_language.h"
#include "platform/user_folders.h"
#include "tests/platform/scoped_env.h"

namespace qd {
namespace {

// Each test walks a table whose rows pair environment values with the answer expected from them.
// For one pass of the loop ScopedEnv objects hold the row's values, and the function under test is
// called while they are alive. In the tables nullptr stands for a variable that is not set and ""
// for one that is set but empty, two states that must lead to the same fallback.
struct LocaleCase {
  const char* name;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  bool japanese;
};

constexpr LocaleCase kCases[] = {
    {"nothing set", nullptr, nullptr, nullptr, false},
    {"LANG Japanese", nullptr, nullptr, "ja_JP.UTF-8", true},
    {"LANG bare ja", nullptr, nullptr, "ja", true},
    {"LANG English", nullptr, nullptr, "en_GB.UTF-8", false},
    {"LANG C", nullptr, nullptr, "C.UTF-8", false},
    {"LC_MESSAGES over LANG", nullptr, "en_US.UTF-8", "ja_JP.UTF-8", false},
    {"LC_MESSAGES Japanese", nullptr, "ja_JP.eucJP", "de_DE.UTF-8", true},
    {"LC_ALL over both", "ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", true},
    {"LC_ALL English over Japanese", "C", "ja_JP.UTF-8", "ja_JP.UTF-8", false},
    {"empty LC_ALL is skipped", "", nullptr, "ja_JP.UTF-8", true},
    {"empty LC_MESSAGES is skipped", "", "", "ja_JP.UTF-8", true},
    {"ja only at the start counts", nullptr, nullptr, "en_JA", false},
};

TEST(PlayerLanguage, FirstSetLocaleVariableDecides) {
  for (const LocaleCase& k : kCases) {
    // All three variables are set up in each pass, even for nullptr, so the locale of the machine
    // running the test cannot decide a row.
    const ScopedEnv all("LC_ALL", k.lcAll);
    const ScopedEnv messages("LC_MESSAGES", k.lcMessages);
    const ScopedEnv lang("LANG", k.lang);
    EXPECT_EQ(PlayerReadsJapanese(), k.japanese) << k.name;
  }
}

struct FolderCase {
  const char* name;
  const char* xdgDataHome;
  const char* home;
  const char* folder;
};

// The result ends in one slash whatever the base looks like: "/data/me" and "/data/me/" give the
// same folder, and a HOME of "/" gives "/.local/share/...", not "//.local/share/...".
constexpr FolderCase kFolderCases[] = {
    {"XDG_DATA_HOME", "/data/me", "/home/me", "/data/me/quillamar-dervosk/"},
    {"XDG_DATA_HOME with a slash", "/data/me/", "/home/me", "/data/me/quillamar-dervosk/"},
    {"HOME without XDG_DATA_HOME", nullptr, "/home/me", "/home/me/.local/share/quillamar-dervosk/"},
    {"empty XDG_DATA_HOME", "", "/home/me", "/home/me/.local/share/quillamar-dervosk/"},
    {"relative XDG_DATA_HOME is ignored", "data", "/home/me",
     "/home/me/.local/share/quillamar-dervosk/"},
    {"HOME of the root", nullptr, "/", "/.local/share/quillamar-dervosk/"},
};

TEST(UserFolders, DataFolderFollowsTheXdgBaseDirectories) {
  for (const FolderCase& k : kFolderCases) {
    const ScopedEnv xdg("XDG_DATA_HOME", k.xdgDataHome);
    const ScopedEnv home("HOME", k.home);
    EXPECT_EQ(UserDataFolder("quillamar-dervosk"), k.folder) << k.name;
  }
}

// Without HOME the player's home comes from the password database, never a relative path.
TEST(UserFolders, DataFolderWithoutHomeIsStillAbsolute) {
  // XDG_DATA_HOME has to be absent too, or it would decide before HOME is looked at.
  const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  const ScopedEnv home("HOME", nullptr);
  const std::string folder = UserDataFolder("quillamar-dervosk");
  // An empty answer is accepted, and front() must not be called on an empty string.
  if (!folder.empty()) {
    EXPECT_EQ(folder.front(), '/') << folder;
    // Only the tail can be compared, since the part before it depends on the account that runs the
    // test.
    EXPECT_NE(folder.find("/.local/share/quillamar-dervosk/"), std::string::npos) << folder;
  }
}

}  // namespace
}  // namespace qd
