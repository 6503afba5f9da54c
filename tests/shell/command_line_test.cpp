// The command line: each option and each bad argument, what it asks for and what it prints.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace qd {
namespace {

// Feeds argument lists, without the program's name, to ParseCommandLine and checks the action it
// chooses and the values that go with it. One table covers the general options and bad arguments,
// and a second covers the forms of --ghost, whose value may be a word of its own. The remaining
// tests check the texts printed for bad usage, version and help, and that one parse leaves nothing
// behind for the next.
struct Case {
  const char* name;
  std::vector<std::string> args;
  CommandAction action;
  bool windowed;
  const char* error;  // BadUsage only
};

// Several rows fix which argument wins. Options are taken from left to right, and the first help
// request or bad option settles the result: --help --bogus gives Help, while --bogus --help gives
// BadUsage. A stray argument is reported just when the options raise nothing themselves, so extra
// --help is Help and extra --bogus complains about --bogus. After a double dash, even --window
// counts as a stray argument. The error texts are matched in full, so the wording and quotes
// count.
const Case kCases[] = {
    {"NoArguments", {}, CommandAction::Run, false, ""},
    {"Window", {"--window"}, CommandAction::Run, true, ""},
    {"Fullscreen", {"--fullscreen"}, CommandAction::Run, false, ""},
    {"LastOfWindowAndFullscreenCounts",
     {"--window", "--fullscreen"},
     CommandAction::Run,
     false,
     ""},
    {"FullscreenThenWindow", {"--fullscreen", "--window"}, CommandAction::Run, true, ""},
    {"UnambiguousAbbreviation", {"--win"}, CommandAction::Run, true, ""},
    {"DoubleDashAlone", {"--"}, CommandAction::Run, false, ""},
    {"Help", {"--help"}, CommandAction::Help, false, ""},
    {"ShortHelp", {"-h"}, CommandAction::Help, false, ""},
    {"Version", {"--version"}, CommandAction::Version, false, ""},
    {"ShortVersion", {"-V"}, CommandAction::Version, false, ""},
    {"HelpBeforeABadOptionWins", {"--help", "--bogus"}, CommandAction::Help, false, ""},
    {"HelpAfterAStrayArgument", {"extra", "--help"}, CommandAction::Help, false, ""},
    {"UnknownOption", {"--bogus"}, CommandAction::BadUsage, false, "unrecognized option '--bogus'"},
    {"BadOptionBeforeHelp",
     {"--bogus", "--help"},
     CommandAction::BadUsage,
     false,
     "unrecognized option '--bogus'"},
    {"UnknownShortOption", {"-x"}, CommandAction::BadUsage, false, "invalid option -- 'x'"},
    {"StrayArgumentBeforeABadOption",
     {"extra", "--bogus"},
     CommandAction::BadUsage,
     false,
     "unrecognized option '--bogus'"},
    {"StrayArgumentBeforeAnOptionWithAValue",
     {"extra", "--window=yes"},
     CommandAction::BadUsage,
     false,
     "option '--window' doesn't allow an argument"},
    {"StrayArgumentBeforeABadShortOption",
     {"extra", "-q"},
     CommandAction::BadUsage,
     false,
     "invalid option -- 'q'"},
    {"OptionWithAValue",
     {"--window=yes"},
     CommandAction::BadUsage,
     false,
     "option '--window' doesn't allow an argument"},
    {"StrayArgument", {"level2"}, CommandAction::BadUsage, false, "unexpected argument 'level2'"},
    {"StrayArgumentAfterAnOption",
     {"--window", "SCORE.txt"},
     CommandAction::BadUsage,
     false,
     "unexpected argument 'SCORE.txt'"},
    {"ArgumentAfterDoubleDash",
     {"--", "--window"},
     CommandAction::BadUsage,
     false,
     "unexpected argument '--window'"},
    {"SingleDash", {"-"}, CommandAction::BadUsage, false, "unexpected argument '-'"},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class CommandLineTable : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTable, ParsesAsExpected) {
  const Case& c = GetParam();
  const CommandLine parsed = ParseCommandLine(c.args);
  EXPECT_EQ(parsed.action, c.action);
  // The windowed flag has a meaning just when the game is to run. The Help, Version and BadUsage
  // rows hold a value for it that is not compared.
  if (c.action == CommandAction::Run) {
    EXPECT_EQ(parsed.windowed, c.windowed);
  }
  if (c.action == CommandAction::BadUsage) {
    // The parsed error is compared with the row's text by content. Rows with another action skip
    // this, so their error column is not tested.
    EXPECT_EQ(parsed.error, c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(Args, CommandLineTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // GoogleTest builds the test's name from this, so a row's name must be
                           // unique and use just letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// --ghost names a rival's file, in each way GNU tools take an option's value.
TEST(CommandLineGhost, TakesTheFileInEachSpelling) {
  // The option needs a value, so the word after it is taken whatever it looks like: in --ghost
  // --window the file is named --window. In --gh x.txt --window the value is already taken, so
  // --window is read as an option again. When --ghost is given twice, the later file replaces the
  // earlier one.
  const struct {
    const char* name;
    std::vector<std::string> args;
    CommandAction action;
    const char* rival;
    const char* error;
  } cases[] = {
      {"None", {}, CommandAction::Run, "", ""},
      {"Separate", {"--ghost", "friend/GHOST.txt"}, CommandAction::Run, "friend/GHOST.txt", ""},
      {"Joined", {"--ghost=a b.txt"}, CommandAction::Run, "a b.txt", ""},
      {"Abbreviated", {"--gh", "x.txt", "--window"}, CommandAction::Run, "x.txt", ""},
      {"LastCounts", {"--ghost=a", "--ghost=b"}, CommandAction::Run, "b", ""},
      {"FileNamedLikeAnOption", {"--ghost", "--window"}, CommandAction::Run, "--window", ""},
      {"Missing",
       {"--ghost"},
       CommandAction::BadUsage,
       "",
       "option '--ghost' requires an argument"},
  };
  // The rows share one test, so the case's name goes into each message; a row that fails does not
  // stop the rest. Unlike the table above, the error is compared here for Run rows too.
  for (const auto& c : cases) {
    const CommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action) << c.name;
    EXPECT_EQ(parsed.rivalFile, c.rival) << c.name;
    EXPECT_EQ(parsed.error, c.error) << c.name;
  }
}

TEST(CommandLineText, BadUsageIsTheReasonAndTheHint) {
  const CommandLine parsed = ParseCommandLine({"--bogus"});
  // The text is built from the parse result: the program's name, the stored reason, then the hint,
  // with each line ended by a newline.
  EXPECT_EQ(BadUsageText(parsed),
            "quillamar-dervosk: unrecognized option '--bogus'\n"
            "Try 'quillamar-dervosk --help' for more information.\n");
}

TEST(CommandLineText, VersionComesFromTheProject) {
  // The expected version comes from a macro set outside this code, so a new release needs no edit
  // here. The first piece is made a std::string so that + joins text; two plain literals cannot be
  // added.
  EXPECT_EQ(VersionText(),
            std::string("Quillamar Dervosk (quillamar-dervosk) ") + QD_EXPECTED_VERSION + "\n");
}

TEST(CommandLineText, HelpNamesEveryOptionAndWhereTheTimesAre) {
  const std::string help = HelpText();
  // Searching backwards from position 0 can match at the very start and nowhere else, so this
  // checks a prefix. The help text is printed if it fails.
  EXPECT_EQ(help.rfind("Usage: quillamar-dervosk [OPTION]...\n", 0), 0u) << help;
  // The texts are looked for anywhere after that, so the help can be reordered or reworded around
  // them. A new option has to be added to this list to be covered.
  for (const char* text :
       {"--help", "--version", "--window", "--fullscreen", "--ghost=FILE", "SCORE.txt",
        "$XDG_DATA_HOME/quillamar-dervosk/", "~/.local/share/quillamar-dervosk/"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
}

// A second parse must not carry anything over from the first (getopt keeps global state).
TEST(CommandLineText, EachParseStartsAfresh) {
  // The failing parse goes first and has a second argument after the bad one, so the next call
  // must start again at its own first argument to see --window.
  EXPECT_EQ(ParseCommandLine({"--bogus", "x"}).action, CommandAction::BadUsage);
  EXPECT_EQ(ParseCommandLine({"--window"}).action, CommandAction::Run);
  // The empty list follows a parse that chose the window, so a choice held over between calls
  // would show up here.
  EXPECT_EQ(ParseCommandLine({}).windowed, false);
}

}  // namespace
}  // namespace qd
