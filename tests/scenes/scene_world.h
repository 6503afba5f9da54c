// A game state over the recording fake with every surface and sound made from the real
// carried pictures and sounds, as the set-up leaves them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/context.h"
#include "tests/support/fake_platform.h"
#include "tests/support/world_support.h"

namespace qd::testing {

class SceneWorld {
 public:
  SceneWorld();
  ~SceneWorld();

  FakePlatform fake;
  std::unique_ptr<GameState> state;
  Context c;
  std::string dir;  // a fresh directory holding ScorePath

  GameState& s() { return *state; }
  // The pixels of a rectangle of a surface (0 = back buffer), row by row.
  std::vector<uint8_t> Pixels(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h);
  // The same rectangle of the last flipped frame.
  std::vector<uint8_t> FramePixels(int32_t x, int32_t y, int32_t w, int32_t h) const;
  // Whether the text of one logged call is present.
  bool Called(const std::string& call) const;
  // Index of the first logged call equal to call, or -1.
  int IndexOf(const std::string& call, int from = 0) const;
  std::string ReadScoreFile() const;
  bool ScoreFileExists() const;
};

}  // namespace qd::testing
