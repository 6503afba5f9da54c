// Replays every seed of the SCORE.txt and ghost fuzz corpora through their round-trip checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "besttimes/fuzz/round_trip.h"
#include "besttimes/ghost_file.h"
#include "besttimes/ghost_link.h"
#include "besttimes/score_file.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every seed of dir through check; a corpus of only refused texts (accepts false for all)
// would check nothing of the round trip.
void ReplayCorpus(const fs::path& dir, std::string (*check)(std::string_view),
                  bool (*accepts)(const std::string&)) {
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int readable = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = ReadBytes(entry.path());
    if (accepts(text)) ++readable;
    EXPECT_EQ(check(text), "") << entry.path();
  }
  EXPECT_GT(readable, 0);
}

TEST(ScoreCorpusTest, EverySeedKeepsTheRoundTrip) {
  ReplayCorpus(QD_SCORE_CORPUS_DIR, CheckScoreRoundTrip,
               [](const std::string& text) { return ParseScoreText(text).has_value(); });
}

TEST(GhostCorpusTest, EverySeedKeepsTheRoundTrip) {
  ReplayCorpus(QD_GHOST_CORPUS_DIR, CheckGhostRoundTrip, [](const std::string& text) {
    std::string error;
    return ParseGhostText(text, error).has_value();
  });
}

TEST(GhostLinkCorpusTest, EverySeedKeepsTheRoundTrip) {
  ReplayCorpus(QD_GHOST_LINK_CORPUS_DIR, CheckGhostLinkRoundTrip, [](const std::string& text) {
    std::string error;
    return DecodeGhostLink(text, error).has_value();
  });
}

}  // namespace
}  // namespace qd
