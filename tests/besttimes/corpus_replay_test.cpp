// Replays every seed of the SCORE.txt fuzz corpus through the round-trip check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "besttimes/fuzz/round_trip.h"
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

}  // namespace
}  // namespace qd
