// The player's language from the locale variables: the first one set and not empty decides.
#include <gtest/gtest.h>

#include "platform/player_language.h"
#include "tests/platform/scoped_env.h"

namespace qd {
namespace {

// Asks PlayerReadsJapanese once for each row of a table, with the three locale variables set as
// that row says, and compares the answer. The guards put the previous values back at the end of
// each pass, so no row sees another's settings.
struct LocaleCase {
  const char* name;
  // In all three variables null means unset and "" means set but empty; either way the rows expect
  // the next variable to decide.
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
    // Null rows need their guard too: a value inherited from the shell running the tests could
    // otherwise decide.
    const ScopedEnv all("LC_ALL", k.lcAll);
    const ScopedEnv messages("LC_MESSAGES", k.lcMessages);
    const ScopedEnv lang("LANG", k.lang);
    EXPECT_EQ(PlayerReadsJapanese(), k.japanese) << k.name;
  }
}

}  // namespace
}  // namespace qd
