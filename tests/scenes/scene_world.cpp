// A game state over the recording fake with every surface and sound made from the real
// carried pictures and sounds, from the set-up's own tables.
#include "tests/scenes/scene_world.h"

#include <filesystem>

#include "assets/assets.h"
#include "shell/setup_tables.h"
#include "track/track.h"

namespace qd::testing {

// Brings a new GameState to the point where a scene can be drawn, then gives tests ways to read
// back pixels, logged calls and the score file. The order matters: the palette and display come
// before the surfaces, and the sound device before its sounds. The context is bound to both the
// fake and the state, so those two members must stay declared ahead of it. The log and counters
// are emptied last, so a test sees just its own calls.
SceneWorld::SceneWorld() : state(std::make_unique<GameState>()), c(fake.Bind(*state)) {
  GameState& g = *state;
  uint8_t table[256][4] = {};
  ReadColorTable(FindCarried("Form1.bmp"), table);
  for (int i = 0; i < 256; ++i) {
    // A BMP colour table stores blue, green, red and a fourth byte, so indexes 2, 1, 0 put red
    // first.
    g.GamePalette[i] = PaletteEntry{table[i][2], table[i][1], table[i][0], table[i][3]};
  }
  fake.ddInit(1, 800, 600, 5);
  g.PaletteHandle = fake.ddCreatePalette(g.GamePalette);
  fake.ddSetPalette(0, g.PaletteHandle);
  g.ColorBlack = fake.ddColor(0);
  for (const PictureSlot& p : kPictureForm) {
    Bitmap bitmap;
    DecodePicture(FindCarried(p.file), bitmap);
    // The table row holds a pointer to a GameState member, so the new handle lands in the field
    // that the scenes read.
    g.*p.surface = fake.ddCreateSurfaceFromBitmap(bitmap);
  }
  for (const WorkSlot& w : kWorkSurfaces) {
    g.*w.surface = fake.ddCreateSurface(w.width, w.height);
    fake.ddClear(g.*w.surface, g.ColorBlack);
  }
  g.SoundDevice = fake.dsInitialize(1);
  for (const SoundSlot& slot : kSoundSlots) {
    g.*slot.handle = fake.dsCreateResDSB(g.SoundDevice, WaveResource(slot.resource), slot.id);
  }
  BuildTrack(g);
  BuildApproach(g);
  // 18000 hundredths is 180.00 s, so a faster ride ranks ahead of these fillers. Slot 0 is left
  // out, as the ranks are 1 to 5.
  for (int slot = 1; slot <= 5; ++slot) g.BestTimes[slot].Total = 18000;
  g.SpeedClass = 3;
  dir = MakeTempDir("qd_scenes");
  g.AppDir = dir;
  g.ScorePath = dir + "SCORE.txt";
  g.TrackPos = -1;
  fake.calls.clear();
  fake.flips = 0;
  fake.pumps = 0;
}

SceneWorld::~SceneWorld() {
  RemoveDirTree(dir);
}

std::vector<uint8_t> SceneWorld::Pixels(int32_t surface, int32_t x, int32_t y, int32_t w,
                                        int32_t h) {
  // Rows are stepped by the surface's pitch, which need not equal its width. The rectangle must
  // lie inside the surface, as it is not clipped.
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
    // A flipped frame is packed at 800 bytes a row, so the pixel at x 248, y 550 is byte 550 * 800
    // + 248 = 440248.
    for (int32_t col = x; col < x + w; ++col) out.push_back(frame[row * 800 + col]);
  }
  return out;
}

bool SceneWorld::Called(const std::string& call) const {
  return IndexOf(call) >= 0;
}

int SceneWorld::IndexOf(const std::string& call, int from) const {
  return IndexOfCall(fake.calls, call, from);
}

std::string SceneWorld::ReadScoreFile() const {
  return ReadFileBytes(state->ScorePath);
}

bool SceneWorld::ScoreFileExists() const {
  return std::filesystem::exists(state->ScorePath);
}

}  // namespace qd::testing
