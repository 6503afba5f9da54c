// Prints the ride track and the approach path as CSV, one point a line, no header.
#include <cstdio>
#include <memory>

#include "track/track.h"

int main() {
  auto s = std::make_unique<qd::GameState>();
  qd::BuildTrack(*s);
  qd::BuildApproach(*s);
  for (int i = 0; i < qd::kTrackPoints; ++i) {
    const qd::TrackPoint& p = s->Track[i];
    std::printf("track,%d,%d,%d,%d,%d,%d,%d,%d\n", i, p.X, p.Y, p.Size, p.DownEvent, p.UpEvent,
                p.DownVolume, p.UpVolume);
  }
  for (int i = 0; i < qd::kApproachPoints; ++i) {
    const qd::TrackPoint& p = s->ApproachPath[i];
    std::printf("approach,%d,%d,%d,%d\n", i, p.X, p.Y, p.Size);
  }
  return 0;
}
