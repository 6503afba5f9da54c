// Loading and saving the ghost files through the same whole-file replace as SCORE.txt.
#include "besttimes/ghost_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "besttimes/ghost_file.h"
#include "besttimes/score_store.h"
#include "platform/system.h"

namespace qd {

std::string GhostPath(const GameState& s) {
  return s.AppDir + kGhostFile;
}

std::string GhostChoicePath(const GameState& s) {
  return s.AppDir + kGhostChoiceFile;
}

namespace {

void LoadChoice(Ghost& g, const std::string& path) {
  g.shown = true;
  if (!FileExists(path)) return;
  const std::optional<std::string> text = ReadTextFile(path);
  const std::optional<bool> choice = text ? ParseGhostChoice(*text) : std::nullopt;
  if (!choice) {
    std::fprintf(stderr, "quillamar-dervosk: %s ignored: not \"ghost on\" or \"ghost off\"\n",
                 path.c_str());
    return;
  }
  g.shown = *choice;
}

// The player's own best ride from GHOST.txt.
void LoadOwnGhost(Context& c) {
  Ghost& g = *c.ghost;
  const std::string choicePath = GhostChoicePath(c.s);
  const std::string path = GhostPath(c.s);
  // Saves cut off by a crash may have left their temporary files behind.
  RemoveLeftoverTemps(choicePath);
  RemoveLeftoverTemps(path);
  LoadChoice(g, choicePath);
  g.haveBest = false;
  g.best.steps.clear();
  if (!FileExists(path)) return;  // no best ride yet: nothing to say
  std::string error = "cannot be read or larger than 64 KiB";
  std::optional<GhostRide> ride;
  if (const std::optional<std::string> text = ReadTextFile(path)) {
    ride = ParseGhostText(*text, error);
  }
  if (!ride) {
    std::fprintf(stderr, "quillamar-dervosk: ghost file %s ignored: %s\n", path.c_str(),
                 error.c_str());
    return;
  }
  g.best.total = ride->total;
  g.best.outward = ride->outward;
  g.best.replayable = ride->replayable;
  g.best.steps.assign(ride->steps.begin(), ride->steps.end());  // within the reserved room
  g.haveBest = true;
}

}  // namespace

void LoadGhost(Context& c) {
  LoadOwnGhost(c);
  if (!c.ghost->rivalFile.empty()) LoadRival(c, c.ghost->rivalFile);
}

bool LoadRival(Context& c, const std::string& path) {
  Ghost& g = *c.ghost;
  std::string error = "cannot be read or larger than 64 KiB";
  std::optional<GhostRide> ride;
  if (const std::optional<std::string> text = ReadTextFile(path)) {
    ride = ParseGhostText(*text, error);
  }
  if (!ride) {
    std::fprintf(stderr, "quillamar-dervosk: rival ghost %s ignored: %s\n", path.c_str(),
                 error.c_str());
    return false;
  }
  g.rival.total = ride->total;
  g.rival.outward = ride->outward;
  g.rival.replayable = ride->replayable;
  g.rival.steps.assign(ride->steps.begin(), ride->steps.end());  // within the reserved room
  g.haveRival = true;
  return true;
}

// A ghost written before its time could leave a ghost faster than any stored time when the
// time is then lost: the ghost waits for its time, and is written after it.
void SaveGhost(Context& c) {
  Ghost& g = *c.ghost;
  if (g.recordingFull || g.recording.steps.empty()) {
    g.bestUnsaved = false;  // a held ride is no longer the best one: it is never written
    return;
  }
  g.best.total = g.recording.total;
  g.best.outward = g.recording.outward;
  g.best.replayable = g.recording.replayable;
  g.best.steps.assign(g.recording.steps.begin(), g.recording.steps.end());
  g.haveBest = true;
  g.bestUnsaved = true;
  if (!c.bestTimesUnsaved) SaveHeldGhost(c);
}

void SaveHeldGhost(Context& c) {
  if (c.ghost == nullptr || !c.ghost->bestUnsaved) return;
  const std::string path = GhostPath(c.s);
  if (ReplaceTextFile(path, FormatGhostText(c.ghost->best))) {
    c.ghost->bestUnsaved = false;
    return;
  }
  const int error = errno;
  std::fprintf(stderr, "quillamar-dervosk: cannot save the best ride's ghost to %s: %s\n",
               path.c_str(), std::strerror(error));
}

void SaveGhostChoice(Context& c) {
  ReplaceTextFile(GhostChoicePath(c.s), FormatGhostChoice(c.ghost->shown));
}

}  // namespace qd
