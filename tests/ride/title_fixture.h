// A game started on the recording fake and left idle on its first title screen.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/input.h"
#include "shell/shell.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_dir.h"

namespace qd::testing {

// The five default rows of a fresh best-times file.
inline std::string ScoreText(int speedClass) {
  std::string text = std::to_string(speedClass) + "\r\n";
  for (int row = 0; row < 5; ++row) text += "18000,0,0,0,0,0\r\n";
  return text;
}

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs Main on a fake with SCORE.txt of the given speed class in a fresh folder, until the
// game waits idle on the title screen. The call log is cleared at that point. With a ghost
// record the game records, races and shows ghosts; ghostFiles are written into the folder first
// (name, text), and rivalFile, when given, names one of them (or any path in the folder) as the
// rival of the command line.
class TitleGameOn {
 public:
  TitleGameOn(int speedClass, FakePlatform& platform, bool withGhost = false,
              const std::vector<std::pair<std::string, std::string>>& ghostFiles = {},
              const std::string& rivalFile = "")
      : fake(platform) {
    dir_ = MakeFreshDir((std::filesystem::temp_directory_path() / "qd-ride-XXXXXX").string());
    std::ofstream(dir_ / "SCORE.txt", std::ios::binary) << ScoreText(speedClass);
    for (const auto& [name, text] : ghostFiles) {
      std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    if (withGhost) {
      ghost = std::make_unique<Ghost>();
      c.ghost = ghost.get();
      if (!rivalFile.empty()) ghost->rivalFile = (dir_ / rivalFile).string();
    }
    fake.programDirectory = dir_.string() + "/";
    fake.desktop = ScreenSize{1024, 768};
    try {
      Main(c, form, events);
    } catch (const FakePlatform::IdleWithoutEvents&) {
    }
    fake.calls.clear();
  }
  ~TitleGameOn() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TitleGameOn(const TitleGameOn&) = delete;
  TitleGameOn& operator=(const TitleGameOn&) = delete;

  std::filesystem::path ScorePath() const { return dir_ / "SCORE.txt"; }
  std::filesystem::path Dir() const { return dir_; }

  // How many logged calls are exactly this text.
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& logged : fake.calls) n += logged == call ? 1 : 0;
    return n;
  }

  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  GameState& s = *state;
  FakePlatform& fake;
  std::unique_ptr<Ghost> ghost;
  Context c = fake.Bind(s);
  MainForm form;
  FormEvents events{c};

 private:
  std::filesystem::path dir_;
};

struct OwnedFake {
  FakePlatform ownedFake;
};

// The same on a recording fake of its own.
class TitleGame : private OwnedFake, public TitleGameOn {
 public:
  explicit TitleGame(int speedClass, bool withGhost = false)
      : TitleGameOn(speedClass, ownedFake, withGhost) {}
};

// Texts of the calls that tell the screens apart.
inline std::string Call(const char* name, std::initializer_list<long long> args) {
  std::string text = name;
  for (long long a : args) text += " " + std::to_string(a);
  return text;
}
inline std::string TitleLogo(const GameState& s) {
  return Call("ddBltFast", {0, 120, 50, 600, 180, s.SurfSHEIS, 0, 0, 0});
}
inline std::string DemoEndHeadline(const GameState& s) {
  return Call("ddBltFast", {0, 120, 115, 580, 110, s.SurfCOM_L, 0, 330, 0});
}
inline std::string FailureHeadline(const GameState& s, int outcome) {
  return Call("ddBltFast", {s.WorkHeadline, 0, 75, 580, 110, s.SurfCOM_L, 0, 110 * outcome, 0});
}
inline std::string GoalHeadline(const GameState& s) {
  return Call("ddBltFast", {0, 260, 40, 300, 60, s.SurfCOM_S, 0, 0, 0});
}
inline std::string DemoBanner(const GameState& s) {
  return Call("ddBltFast", {0, 340, 550, 430, 32, s.SurfDemoPlay, 0, s.KeyboardMode ? 0 : 32, 0});
}
inline std::string SplitLine(const GameState& s) {
  return Call("ddBitBlt", {0, 470, 25, 165, 25, s.WorkSplitTime, 60, 0, 0});
}

}  // namespace qd::testing
