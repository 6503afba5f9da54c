// The page's share link and its rivals (platform/web/ghost_share.*) on the recording fake: the
// link of the stored best ride, a rival from a link or a file handed to the game as a dropped
// file, and a table of bad ones refused with one line, leaving everything stored as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "besttimes/ghost_file.h"
#include "besttimes/ghost_link.h"
#include "platform/web/ghost_share.h"
#include "tests/ride/ghost_fixture.h"

namespace qd::testing {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

class GhostShareTest : public GhostRideTest {
 protected:
  // A friend's best ride over the course (ridden once for the whole suite).
  const std::string& FriendsGhost() {
    static std::string text;
    if (text.empty()) {
      GhostGame friendGame;
      Ride(friendGame, 1);
      text = ReadWhole(friendGame.Dir() / kGhostFile);
    }
    return text;
  }
  GhostRide FriendsRide() {
    std::string error;
    return *ParseGhostText(FriendsGhost(), error);
  }
  // Where the page keeps a rival for the game to load: outside the player's folder.
  static std::string StagePath(const GhostGame& g) {
    return (g.Dir() / "page-memory" / "GHOST.txt").string();
  }
  // The player's own files as they are now.
  static std::pair<std::string, std::string> OwnFiles(const GhostGame& g) {
    return {ReadWhole(g.ScorePath()), ReadWhole(g.Dir() / kGhostFile)};
  }
};

TEST_F(GhostShareTest, TheLinkOfTheStoredBestRideCarriesThatRide) {
  GhostGame g;
  std::string error;
  EXPECT_EQ(ShareLinkText((g.Dir() / kGhostFile).string(), error), "");
  EXPECT_EQ(error, "No best ride is stored yet: finish a ride to have one to share.");

  Ride(g, 2);
  const std::string stored = ReadWhole(g.Dir() / kGhostFile);
  error.clear();
  const std::string link = ShareLinkText((g.Dir() / kGhostFile).string(), error);
  EXPECT_EQ(error, "");
  std::string why;
  const std::optional<GhostRide> decoded = DecodeGhostLink(link, why);
  ASSERT_TRUE(decoded) << why;
  EXPECT_TRUE(*decoded == *ParseGhostText(stored, why));
  EXPECT_TRUE(decoded->replayable);
  EXPECT_LT(link.size(), 2048u);
  std::printf("share link of a %zu-step ride: %zu characters\n", decoded->steps.size(),
              link.size());
}

TEST_F(GhostShareTest, AStoredBestRideTheGameRefusesIsNotShared) {
  GhostGame g(Files{{kGhostFile, "QDGHOST version 2 total 4523 outward 2100 steps 2\n"}});
  std::string error;
  EXPECT_EQ(ShareLinkText((g.Dir() / kGhostFile).string(), error), "");
  EXPECT_EQ(error, "The stored best ride cannot be shared: cut short after 0 of 2 steps.");
}

// A good rival, from a link or a file, reaches the game as a dropped file on the title: it is
// raced, and the player's own files stay as they were.
TEST_F(GhostShareTest, AGoodLinkOrFileBecomesTheRival) {
  const GhostRide rival = FriendsRide();
  const struct {
    const char* name;
    std::string data;
    bool fromLink;
  } cases[] = {
      {"link", EncodeGhostLink(rival), true},
      {"file", FriendsGhost(), false},
      {"file with CR LF",
       [this] {
         std::string text;
         for (char ch : FriendsGhost())
           text += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
         return text;
       }(),
       false},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    GhostGame g;
    Ride(g, 3);  // the player's own best, slower than the friend
    const auto own = OwnFiles(g);
    std::string line;
    const std::optional<GhostRide> staged = StageRival(one.data, one.fromLink, StagePath(g), line);
    ASSERT_TRUE(staged) << line;
    EXPECT_TRUE(*staged == rival);
    EXPECT_EQ(line, "rival " + PageTime(rival.total));
    EXPECT_FALSE(g.ghost->haveRival);  // only handed over so far
    g.fake.PushDrop(StagePath(g));
    g.fake.PumpEvents();
    ASSERT_TRUE(g.ghost->haveRival);
    EXPECT_TRUE(g.ghost->rival == rival);
    EXPECT_TRUE(OwnFiles(g) == own);
    // A slower ride races the rival and leaves the player's own ghost as it was.
    Ride(g, 4);
    EXPECT_TRUE(g.ghost->racingRival);
    EXPECT_EQ(g.s.NewRank, 2);
    EXPECT_TRUE(ReadWhole(g.Dir() / kGhostFile) == own.second);
  }
}

// The page's start hands a link's rival over as --ghost: the game loads it with the rest.
TEST_F(GhostShareTest, ALinkStagedBeforeTheStartIsTheRivalFromTheFirstTitle) {
  const GhostRide rival = FriendsRide();
  const std::filesystem::path stage =
      std::filesystem::temp_directory_path() / ("qd-share-" + std::to_string(getpid())) / "G.txt";
  std::string line;
  ASSERT_TRUE(StageRival(EncodeGhostLink(rival), true, stage.string(), line)) << line;
  GhostGame g(Files{}, stage.string());  // a path of its own, as the page's is
  std::filesystem::remove_all(stage.parent_path());
  ASSERT_TRUE(g.ghost->haveRival);
  EXPECT_TRUE(g.ghost->rival == rival);
  EXPECT_FALSE(std::filesystem::exists(g.Dir() / kGhostFile));
}

struct BadShare {
  const char* name;
  bool fromLink;
  // The link or file of a bad rival, made from a good ride and its file's text.
  std::string (*make)(const GhostRide& ride, const std::string& file);
  const char* reason;
};

std::ostream& operator<<(std::ostream& out, const BadShare& b) {
  return out << b.name;
}

// The link with its character at i changed to the one delta places on in the alphabet.
std::string Altered(std::string link, size_t i, int delta) {
  const size_t at = std::string(kAlphabet).find(link[i]);
  link[i] = kAlphabet[(at + static_cast<size_t>(delta)) % 64];
  return link;
}

const BadShare kBadShares[] = {
    {"EmptyLink", true, [](const GhostRide&, const std::string&) { return std::string(); },
     "empty"},
    // Whole groups of four characters less: the bytes end within the steps.
    {"TruncatedLink", true,
     [](const GhostRide& ride, const std::string&) {
       const std::string link = EncodeGhostLink(ride);
       return link.substr(0, link.size() / 4 * 4 - 8);
     },
     "cut short"},
    {"LinkCutToAnOddLength", true,
     [](const GhostRide& ride, const std::string&) {
       return EncodeGhostLink(ride).substr(0, 4 * 50 + 1);
     },
     "not base64url"},
    {"LinkWithAForeignCharacter", true,
     [](const GhostRide& ride, const std::string&) { return "*" + EncodeGhostLink(ride); },
     "not base64url"},
    // The version byte's low bits are the second character's top two: 2 becomes 3.
    {"LinkOfAnotherVersion", true,
     [](const GhostRide& ride, const std::string&) {
       return Altered(EncodeGhostLink(ride), 1, 16);
     },
     "version 3"},
    {"LinkWithTheTurnAfterTheGoal", true,
     [](const GhostRide& good, const std::string&) {
       GhostRide ride = good;
       ride.outward = ride.total + 1;
       return EncodeGhostLink(ride);
     },
     "bad header"},
    {"LinkWithAStepOffTheTrack", true,
     [](const GhostRide& good, const std::string&) {
       GhostRide ride = good;
       ride.steps[10].pos = 999;
       return EncodeGhostLink(ride);
     },
     "bad step"},
    {"LinkWithBytesAfterTheLastStep", true,
     [](const GhostRide& ride, const std::string&) { return EncodeGhostLink(ride) + "AAAA"; },
     "after the last step"},
    {"HugeLink", true,
     [](const GhostRide&, const std::string&) { return std::string(64 * 1024 + 1, 'A'); },
     "longer than 8 KiB"},
    {"TruncatedFile", false,
     [](const GhostRide&, const std::string& file) {
       return file.substr(0, file.find('\n', file.size() / 2) + 1);
     },
     "cut short"},
    {"FileOfAnotherVersion", false,
     [](const GhostRide&, const std::string& file) {
       return "QDGHOST version 3" + file.substr(file.find(" total"));
     },
     "version 3"},
    {"FileWithAStepOffTheTrack", false,
     [](const GhostRide&, const std::string& file) {
       const size_t line = file.find('\n') + 1;
       return file.substr(0, line) + "0 out 999 0 0" + file.substr(file.find('\n', line));
     },
     "bad step"},
    {"HugeFile", false,
     [](const GhostRide&, const std::string& file) { return file + std::string(64 * 1024, '\n'); },
     "larger than 64 KiB"},
};

class GhostShareBad : public GhostShareTest, public ::testing::WithParamInterface<BadShare> {};

// Refused with one line that says why, and nothing changes: no rival handed over, a rival
// already loaded stays, the page's kept rival and the player's own files byte for byte.
TEST_P(GhostShareBad, IsRefusedWithOneLineAndChangesNothing) {
  const BadShare& bad = GetParam();
  GhostGame g;
  Ride(g, 3);
  std::string line;
  const GhostRide rival = FriendsRide();
  ASSERT_TRUE(StageRival(FriendsGhost(), false, StagePath(g), line)) << line;
  g.fake.PushDrop(StagePath(g));
  g.fake.PumpEvents();
  ASSERT_TRUE(g.ghost->haveRival);
  const auto own = OwnFiles(g);
  const std::string kept = ReadWhole(StagePath(g));

  const std::string data = bad.make(rival, FriendsGhost());
  line.clear();
  EXPECT_FALSE(StageRival(data, bad.fromLink, StagePath(g), line));
  const std::string start =
      bad.fromLink ? "This link's ride cannot be raced: " : "This file's ride cannot be raced: ";
  EXPECT_EQ(line.rfind(start, 0), 0u) << line;
  EXPECT_NE(line.find(bad.reason), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_TRUE(g.ghost->rival == rival);
  EXPECT_TRUE(ReadWhole(StagePath(g)) == kept);
  EXPECT_TRUE(OwnFiles(g) == own);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GhostShareBad, ::testing::ValuesIn(kBadShares),
                         [](const ::testing::TestParamInfo<BadShare>& info) {
                           return std::string(info.param.name);
                         });

TEST(PageTime, WritesMinutesSecondsAndHundredths) {
  const struct {
    int32_t hundredths;
    const char* text;
  } cases[] = {{0, "0\u203200\u203300"},
               {4420, "0\u203244\u203320"},
               {6107, "1\u203201\u203307"},
               {32767, "5\u203227\u203367"}};
  for (const auto& one : cases) EXPECT_EQ(PageTime(one.hundredths), one.text) << one.hundredths;
}

}  // namespace
}  // namespace qd::testing
