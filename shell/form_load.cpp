// The main form's load event: start-up state, track tables, the best-times file.
#include "besttimes/best_times.h"
#include "besttimes/ghost_store.h"
#include "besttimes/score_store.h"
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
  if (!PathExists(userScore) && PathExists(programScore)) return {userDir, programScore};
  return {userDir, userScore};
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
  LoadBestTimesFrom(c, place.source);
  if (c.ghost != nullptr) LoadGhost(c);
  s.TitleCuePending = kTrue;
}

}  // namespace qd
