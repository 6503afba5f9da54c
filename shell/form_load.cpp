// The main form's load event: start-up state, track tables, the best-times file.
#include <unistd.h>

#include "besttimes/best_times.h"
#include "shell/shell.h"
#include "track/track.h"

namespace qd {

namespace {

constexpr char kPathSeparator = '/';

std::string WithSeparator(std::string dir) {
  if (dir.empty() || dir.back() != kPathSeparator) dir += kPathSeparator;
  return dir;
}

// The program's directory, or the per-user data directory when the program's directory
// cannot be written (an installed copy): the best times must stay savable.
std::string ChooseAppDir(Host& host) {
  const std::string programDir = WithSeparator(host.ProgramDirectory());
  if (access(programDir.c_str(), W_OK) == 0) return programDir;
  const std::string userDir = host.UserDataDirectory();
  return userDir.empty() ? programDir : WithSeparator(userDir);
}

}  // namespace

void Form_Load(Context& c) {
  GameState& s = c.s;
  s.Scene = -1;
  s.AbortRequest = kFalse;
  BuildTrack(s);
  BuildApproach(s);
  s.AppDir = ChooseAppDir(c.host);
  s.ScorePath = s.AppDir + "SCORE.txt";
  LoadBestTimes(c);
  s.TitleCuePending = kTrue;
}

}  // namespace qd
