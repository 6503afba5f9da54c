// A game state over the recording fake with every surface and sound made from the real
// carried pictures and sounds.
#include "tests/scenes/scene_world.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/assets.h"
#include "track/track.h"

namespace qd::testing {

namespace {

struct Picture {
  const char* file;
  int32_t GameState::*surface;
};

constexpr Picture kPictures[] = {
    {"ImgQUIL.gif", &GameState::SurfQUIL},         {"ImgBACK.gif", &GameState::SurfBACK},
    {"ImgDERV.gif", &GameState::SurfDERV},         {"ImgSUB.gif", &GameState::SurfSUB},
    {"ImgSETT.gif", &GameState::SurfSETT},         {"ImgSPEED.gif", &GameState::SurfSPEED},
    {"ImgCOMENT.gif", &GameState::SurfCOMENT},     {"ImgSHEIS.gif", &GameState::SurfSHEIS},
    {"ImgOVERH.gif", &GameState::SurfOVERH},       {"ImgCOM_S.gif", &GameState::SurfCOM_S},
    {"ImgCOM_L.gif", &GameState::SurfCOM_L},       {"ImgREVRS.gif", &GameState::SurfREVRS},
    {"ImgS_TIME.gif", &GameState::SurfS_TIME},     {"ImgL_TIME.gif", &GameState::SurfL_TIME},
    {"ImgKEYBOARD.gif", &GameState::SurfKEYBOARD}, {"ImgT_RNK.gif", &GameState::SurfT_RNK},
    {"ImgDemoPlay.gif", &GameState::SurfDemoPlay},
};

struct Work {
  int32_t GameState::*surface;
  int32_t width;
  int32_t height;
};

constexpr Work kWork[] = {
    {&GameState::WorkHeadline, 580, 185},
    {&GameState::WorkSplitTime, 225, 25},
    {&GameState::WorkBigTime, 435, 76},
    {&GameState::WorkRankRow, 225, 25},
};

constexpr int32_t GameState::*kSounds[] = {&GameState::SndRideLoop, &GameState::SndApproach,
                                           &GameState::SndFailure,  &GameState::SndBravo,
                                           &GameState::SndCue,      &GameState::SndOpening};

std::string MakeTempDir() {
  char pattern[] = "/tmp/qd_scenes_XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? std::string(made) + "/" : std::string("/tmp/");
}

}  // namespace

std::string CallText(const std::string& name, std::initializer_list<long long> values) {
  std::ostringstream out;
  out << name;
  for (long long v : values) out << ' ' << v;
  return out.str();
}

SceneWorld::SceneWorld() : state(std::make_unique<GameState>()), c(fake.Bind(*state)) {
  GameState& g = *state;
  uint8_t table[256][4] = {};
  ReadColorTable(FindCarried("Form1.bmp"), table);
  for (int i = 0; i < 256; ++i) {
    g.GamePalette[i] = PaletteEntry{table[i][2], table[i][1], table[i][0], table[i][3]};
  }
  fake.ddInit(1, 800, 600, 5);
  g.PaletteHandle = fake.ddCreatePalette(g.GamePalette);
  fake.ddSetPalette(0, g.PaletteHandle);
  g.ColorBlack = fake.ddColor(0);
  for (const Picture& p : kPictures) {
    Bitmap bitmap;
    DecodePicture(FindCarried(p.file), bitmap);
    g.*p.surface = fake.ddCreateSurfaceFromBitmap(bitmap);
  }
  for (const Work& w : kWork) {
    g.*w.surface = fake.ddCreateSurface(w.width, w.height);
    fake.ddClear(g.*w.surface, g.ColorBlack);
  }
  g.SoundDevice = fake.dsInitialize(1);
  for (int i = 0; i < 6; ++i) {
    g.*kSounds[i] = fake.dsCreateResDSB(g.SoundDevice, WaveResource(101 + i), i + 1);
  }
  BuildTrack(g);
  BuildApproach(g);
  for (int slot = 1; slot <= 5; ++slot) g.BestTimes[slot].Total = 18000;
  g.SpeedClass = 3;
  dir = MakeTempDir();
  g.AppDir = dir;
  g.ScorePath = dir + "SCORE.txt";
  g.TrackPos = -1;
  fake.calls.clear();
  fake.flips = 0;
  fake.pumps = 0;
}

SceneWorld::~SceneWorld() {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::vector<uint8_t> SceneWorld::Pixels(int32_t surface, int32_t x, int32_t y, int32_t w,
                                        int32_t h) {
  const PixelView v = fake.View(surface);
  std::vector<uint8_t> out;
  for (int32_t row = y; row < y + h; ++row) {
    for (int32_t col = x; col < x + w; ++col) out.push_back(v.pixels[row * v.pitch + col]);
  }
  return out;
}

std::vector<uint8_t> SceneWorld::FramePixels(int32_t x, int32_t y, int32_t w, int32_t h) const {
  const std::vector<uint8_t>& frame = fake.LastFrame();
  std::vector<uint8_t> out;
  for (int32_t row = y; row < y + h; ++row) {
    for (int32_t col = x; col < x + w; ++col) out.push_back(frame[row * 800 + col]);
  }
  return out;
}

bool SceneWorld::Called(const std::string& call) const {
  return IndexOf(call) >= 0;
}

int SceneWorld::IndexOf(const std::string& call, int from) const {
  for (int i = from; i < static_cast<int>(fake.calls.size()); ++i) {
    if (fake.calls[i] == call) return i;
  }
  return -1;
}

std::string SceneWorld::ReadScoreFile() const {
  std::ifstream in(state->ScorePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SceneWorld::ScoreFileExists() const {
  return std::filesystem::exists(state->ScorePath);
}

}  // namespace qd::testing
