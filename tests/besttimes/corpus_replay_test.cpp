// Replays every seed of the SCORE.txt and ghost fuzz corpora through their round-trip checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "besttimes/fuzz/round_trip.h"
#include "besttimes/ghost_file.h"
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

TEST(ScoreCorpusTest, EverySeedKeepsTheRoundTrip) {
  const fs::path dir = QD_SCORE_CORPUS_DIR;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int readable = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = ReadBytes(entry.path());
    if (ParseScoreText(text)) ++readable;
    EXPECT_EQ(CheckScoreRoundTrip(text), "") << entry.path();
  }
  // A corpus of only refused texts would check nothing of the round trip.
  EXPECT_GT(readable, 0);
}

TEST(GhostCorpusTest, EverySeedKeepsTheRoundTrip) {
  const fs::path dir = QD_GHOST_CORPUS_DIR;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int readable = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = ReadBytes(entry.path());
    std::string error;
    if (ParseGhostText(text, error)) ++readable;
    EXPECT_EQ(CheckGhostRoundTrip(text), "") << entry.path();
  }
  EXPECT_GT(readable, 0);
}

}  // namespace
}  // namespace qd
