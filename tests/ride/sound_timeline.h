// What a player hears, as text: every play, loop, stop and volume call of a run with where it
// happened, one line each, and its line-by-line comparison with a committed golden file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/game_state.h"
#include "tests/support/fake_platform.h"

namespace qd::testing {

// Records the sound calls of a fake from construction on. Each line reads
//   frame 123  t 12.345  scene 2  out   46  dsSetVolume SndRideLoop -1000
// frame: flips since the recording began; t: the fake clock in seconds; then the scene, the
// part of the ride (from runLabel: "start", "out", "back"; "pos" outside a ride) with TrackPos.
class SoundTimeline {
 public:
  SoundTimeline(FakePlatform& fake, const GameState& s,
                std::function<std::string()> runLabel = nullptr)
      : fake_(fake), s_(s), runLabel_(std::move(runLabel)), firstFlip_(fake.flips) {
    fake_.onSoundCall = [this](const std::string& call) { lines.push_back(Place() + call); };
  }
  ~SoundTimeline() { fake_.onSoundCall = nullptr; }
  SoundTimeline(const SoundTimeline&) = delete;
  SoundTimeline& operator=(const SoundTimeline&) = delete;

  std::vector<std::string> lines;

  std::string Text() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

 private:
  std::string Place() const {
    std::string run = runLabel_ ? runLabel_() : "";
    if (run.empty()) run = "pos";
    char place[96];
    std::snprintf(place, sizeof place, "frame %4d  t %7.3f  scene %2d  %-5s %3d  ",
                  fake_.flips - firstFlip_, fake_.NowMs() / 1000.0, s_.Scene, run.c_str(),
                  s_.TrackPos);
    return place;
  }

  FakePlatform& fake_;
  const GameState& s_;
  std::function<std::string()> runLabel_;
  int firstFlip_;
};

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A unified diff of two line lists ("-" expected only, "+" actual only, two lines of context
// around each change, at most maxLines lines of output); "" when they are equal.
inline std::string LineDiff(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual, size_t maxLines = 80) {
  if (expected == actual) return "";
  const size_t n = expected.size(), m = actual.size();
  // Longest common subsequence table, from the ends.
  std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;) {
      lcs[i][j] =
          expected[i] == actual[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  struct Op {
    char kind;    // ' ', '-', '+'
    size_t a, b;  // 1-based line numbers in expected and actual
    const std::string* text;
  };
  std::vector<Op> ops;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && expected[i] == actual[j]) {
      ops.push_back({' ', i + 1, j + 1, &expected[i]});
      ++i, ++j;
    } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
      ops.push_back({'-', i + 1, j, &expected[i]});
      ++i;
    } else {
      ops.push_back({'+', i, j + 1, &actual[j]});
      ++j;
    }
  }
  constexpr size_t kContext = 2;
  std::vector<bool> shown(ops.size(), false);
  for (size_t k = 0; k < ops.size(); ++k) {
    if (ops[k].kind == ' ') continue;
    const size_t from = k >= kContext ? k - kContext : 0;
    for (size_t q = from; q <= std::min(ops.size() - 1, k + kContext); ++q) shown[q] = true;
  }
  std::ostringstream out;
  size_t written = 0;
  for (size_t k = 0; k < ops.size(); ++k) {
    if (!shown[k]) continue;
    if (k == 0 || !shown[k - 1]) {
      out << "@@ expected line " << ops[k].a << ", this run line " << ops[k].b << " @@\n";
    }
    if (written++ == maxLines) {
      out << "... (more differences)\n";
      break;
    }
    out << ops[k].kind << ' ' << *ops[k].text << "\n";
  }
  return out.str();
}

// Compares a timeline with golden/<name>.txt beside this test; QD_UPDATE_GOLDEN=1 rewrites
// the file from this run after an intended change (the same switch as the golden frames).
inline void ExpectGoldenTimeline(const std::string& name, const std::string& actual) {
  const std::filesystem::path path =
      std::filesystem::path(QD_TEST_SOURCE_DIR) / "golden" / (name + ".txt");
  const char* update = std::getenv("QD_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path << " is missing; run with QD_UPDATE_GOLDEN=1 to make it";
  const std::string expected{std::istreambuf_iterator<char>(in), {}};
  if (expected == actual) return;
  const std::string got = ::testing::TempDir() + name + ".actual.txt";
  std::ofstream(got, std::ios::binary) << actual;
  const std::string diff = LineDiff(SplitLines(expected), SplitLines(actual));
  ADD_FAILURE() << "The sound timeline differs from " << path << " (this run: " << got << "):\n"
                << (diff.empty() ? "the lines agree; only the line endings differ\n" : diff);
}

}  // namespace qd::testing
