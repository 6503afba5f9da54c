// The main form's load event: start-up state, track tables, the best-times file.
#include <cstdio>

#include "besttimes/best_times.h"
#include "besttimes/ghost_store.h"
#include "besttimes/score_store.h"
#include "platform/system.h"
#include "shell/shell.h"
#include "track/track.h"

namespace qd {

namespace {

constexpr char kPathSeparator = '/';
constexpr const char* kScoreFile = "SCORE.txt";

std::string WithSeparator(std::string dir) {
  if (dir.empty() || dir.back() != kPathSeparator) dir += kPathSeparator;
  return dir;
}

// Where the best times are saved (the directory of ScorePath) and where this start reads them.
struct ScorePlace {
  std::string appDir;
  std::string source;
  bool fellBack = false;  // a portable copy whose own folder takes no saves
};

// A portable copy keeps the best times in its own directory, or in the per-user data directory
// when its directory cannot be written. A copy built for installing always keeps them in the
// per-user data directory: the program's folder is the package manager's, and the superuser,
// who may write there, would otherwise leave a file in it. A program folder that carries its
// own SCORE.txt has those times read until the player's folder holds a saved file, rather
// than replaced by a fresh default ranking.
ScorePlace ChooseScorePlace(Host& host) {
  const std::string programDir = WithSeparator(host.ProgramDirectory());
  const std::string programScore = programDir + kScoreFile;
  if (!host.InstalledCopy() && FolderTakesSaves(programDir)) return {programDir, programScore};
  const std::string userData = host.UserDataDirectory();
  if (userData.empty()) return {programDir, programScore};
  const std::string userDir = WithSeparator(userData);
  const std::string userScore = userDir + kScoreFile;
  const bool fellBack = !host.InstalledCopy();
  if (!FileExists(userScore) && FileExists(programScore)) {
    return {userDir, programScore, fellBack};
  }
  return {userDir, userScore, fellBack};
}

}  // namespace

void Form_Load(Context& c) {
  GameState& s = c.s;
  s.Scene = -1;
  s.AbortRequest = kFalse;
  BuildTrack(s);
  BuildApproach(s);
  const ScorePlace place = ChooseScorePlace(c.host);
  s.AppDir = place.appDir;
  s.ScorePath = s.AppDir + kScoreFile;
  // A portable copy's player expects the times beside the program; without a word they would
  // seem gone from its ranking. Said once here, and shown on the title screens.
  c.timesInDataFolder = place.fellBack;
  if (place.fellBack) {
    std::fprintf(stderr, "quillamar-dervosk: %s takes no saves; the best times are kept in %s\n",
                 WithSeparator(c.host.ProgramDirectory()).c_str(), s.AppDir.c_str());
  }
  LoadBestTimesFrom(c, place.source);
  if (c.ghost != nullptr) LoadGhost(c);
  s.TitleCuePending = kTrue;
}

}  // namespace qd
