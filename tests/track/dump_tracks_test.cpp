// The dump tool prints every built point, fields in order, and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "track/track.h"

namespace qd {
namespace {

// Runs the program named by QD_DUMP_TRACKS and compares its output, line by line, with rows
// formatted from tables built in this process. Track rows come first, with events and volumes;
// approach rows follow, with position and size only. If the pipe cannot be opened, DumpLines
// returns an empty list and the line count check fails.
std::vector<std::string> DumpLines() {
  std::vector<std::string> lines;
  FILE* pipe = ::popen(QD_DUMP_TRACKS, "r");
  if (pipe == nullptr) return lines;
  std::string line;
  // An int keeps EOF distinct from every byte value.
  for (int ch; (ch = std::fgetc(pipe)) != EOF;) {
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(ch);
    }
  }
  if (!line.empty()) lines.push_back(line);
  // A tool that prints everything but exits with an error still fails here.
  EXPECT_EQ(::pclose(pipe), 0);
  return lines;
}

std::string Row(const char* table, int i, const TrackPoint& p, bool full) {
  std::ostringstream out;
  out << table << ',' << i << ',' << p.X << ',' << p.Y << ',' << p.Size;
  if (full) {
    out << ',' << p.DownEvent << ',' << p.UpEvent << ',' << p.DownVolume << ',' << p.UpVolume;
  }
  return out.str();
}

TEST(DumpTracksTest, PrintsEveryPointOfBothTables) {
  auto s = std::make_unique<GameState>();
  BuildTrack(*s);
  BuildApproach(*s);
  const std::vector<std::string> lines = DumpLines();
  // ASSERT ends the test on a wrong count, before the loops index past the end of lines.
  ASSERT_EQ(lines.size(), static_cast<size_t>(kTrackPoints + kApproachPoints));
  for (int i = 0; i < kTrackPoints; ++i) {
    EXPECT_EQ(lines[i], Row("track", i, s->Track[i], true));
  }
  for (int i = 0; i < kApproachPoints; ++i) {
    EXPECT_EQ(lines[kTrackPoints + i], Row("approach", i, s->ApproachPath[i], false));
  }
  // Spot checks against the published table, so a fault shared by tool and builder shows.
  EXPECT_EQ(lines[0], "track,0,133,33,533,0,0,1,1");
  EXPECT_EQ(lines[14], "track,14,360,260,80,0,0,-200,0");
  EXPECT_EQ(lines[276], "track,276,388,17,25,0,0,1,1");
  EXPECT_EQ(lines[kTrackPoints + 19], "approach,19,300,200,200");
}

}  // namespace
}  // namespace qd
