// A recording fake of the whole platform: real 8-bit surfaces, a call log, scripted events
// and a clock that moves only when the step timer waits (or a test moves it).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/host.h"
#include "platform/pixels.h"
#include "platform/sound.h"
#include "shell/context.h"

namespace qd::testing {

class FakePlatform : public DrawComponent, public SoundComponent, public Host {
 public:
  FakePlatform();

  // A context over this platform and the given state.
  Context Bind(GameState& s) { return Context{s, *this, *this, *this}; }

  // ---- what the test sets up ----
  bool initSucceeds = true;  // ddInit result
  bool soundDeviceAvailable = true;
  ScreenSize desktop{1920, 1080};
  bool anotherInstance = false;
  bool escHeld = false;
  std::string programDirectory = "/tmp/";
  std::string userDataDirectory = "/tmp/user/";
  bool installedCopy = false;
  bool readsJapanese = true;  // the player's language: the opening picture's English line
  // Runs at the start of every PumpEvents, before queued events are delivered.
  std::function<void()> onPump;
  // Runs at the start of every WaitTimeElapsed, before the clock moves.
  std::function<void()> onWait;
  // Runs when the game waits idle for input and no event is queued.
  std::function<void()> onIdle;
  // Runs at every dsPlay, dsPlayLooping, dsStop and dsSetVolume with the call as text, the
  // sound named by its id ("dsSetVolume SndRideLoop -400"); a sound timeline is built on it.
  std::function<void(const std::string&)> onSoundCall;
  struct IdleWithoutEvents {};

  // Queues events for the next PumpEvents.
  void PushKey(int16_t keyCode, int16_t shift = 0);
  void PushMouse(int16_t button, float x, float y, int16_t shift = 0);
  void PushClose();
  void PushTouch(TouchControl control);
  void PushDrop(const std::string& path);
  // Moves the clock on by that many milliseconds.
  void Advance(double ms) { nowMs_ += ms; }
  double NowMs() const { return nowMs_; }

  // ---- what the test reads back ----
  std::vector<std::string> calls;        // every platform call, in order, as text
  std::vector<std::string> warnings;     // "caption|text" of each warning box
  std::vector<FileFault> warningFaults;  // the fault each warning box was given
  int32_t cursorCount = 0;               // the cursor's display count (starts at 0)
  int32_t cursorX = -1, cursorY = -1;
  int flips = 0;
  int pumps = 0;
  double waitedMs = 0;   // sum of the step periods waited out
  bool logCalls = true;  // turn off for long runs that only need state

  // The calls whose text starts with prefix, in order.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  // The pixels of a surface (0 = back buffer).
  PixelView View(int32_t surface);
  // A copy of the back buffer as it was at the last ddFlip.
  const std::vector<uint8_t>& LastFrame() const { return lastFrame_; }
  int32_t SurfaceWidth(int32_t surface) const;
  int32_t SurfaceHeight(int32_t surface) const;
  int32_t SurfaceKey(int32_t surface) const;
  const PaletteEntry* CurrentPalette() const { return palette_; }

  // Sound state.
  struct SoundState {
    bool alive = false;
    bool playing = false;
    bool looping = false;
    int32_t volume = 0;
    int32_t id = 0;
  };
  const SoundState& Sound(int32_t handle) const { return sounds_.at(handle); }
  // The game's name of the sound made with this handle, from its id 1..6 ("SndCue").
  std::string SoundName(int32_t handle) const;
  int32_t SoundCount() const { return static_cast<int32_t>(sounds_.size()) - 1; }

  // ---- DrawComponent ----
  int32_t ddInit(int32_t window, int32_t width, int32_t height, int32_t flags) override;
  void ddQuit() override;
  int32_t ddCreatePalette(const PaletteEntry (&entries)[256]) override;
  void ddSetPalette(int32_t surface, int32_t palette) override;
  int32_t ddCreateSurfaceFromBitmap(const Bitmap& bitmap) override;
  int32_t ddCreateSurface(int32_t width, int32_t height) override;
  int32_t ddColor(int32_t rgb) override;
  void ddClear(int32_t surface, int32_t color) override;
  void ddBltFast(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                 int32_t srcX, int32_t srcY, bool transparent) override;
  void ddBitBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src, int32_t srcX,
                int32_t srcY, bool transparent) override;
  void ddStretchBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                    int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                    bool transparent) override;
  void ddFlip() override;
  void SetTimeKeeper(int32_t ms) override;
  void WaitTimeElapsed() override;

  // ---- SoundComponent ----
  int32_t dsInitialize(int32_t window) override;
  void dsTerminate(int32_t device) override;
  int32_t dsCreateResDSB(int32_t device, WaveBytes bytes, int32_t id) override;
  int32_t dsCreateDSB(int32_t device, WaveBytes bytes, int32_t id) override;
  void dsFree(int32_t sound) override;
  void dsPlay(int32_t sound) override;
  void dsPlayLooping(int32_t sound) override;
  void dsStop(int32_t sound) override;
  void dsSetVolume(int32_t sound, int32_t volume) override;

  // ---- Host ----
  double Clock() override;
  void SetEventSink(EventSink* sink) override { sink_ = sink; }
  void PumpEvents() override;
  // With nothing queued it calls onIdle; if that queues nothing either, it throws
  // IdleWithoutEvents so a test never hangs on an idle game.
  void WaitForEvent() override;
  void WarningBox(const std::string& text, const std::string& caption, FileFault fault) override;
  int32_t ShowCursor(bool show) override;
  void SetCursorPos(int32_t x, int32_t y) override;
  bool EscHeld() override;
  bool AnotherInstanceRunning() override;
  ScreenSize DesktopSize() override;
  std::string ProgramDirectory() override;
  std::string UserDataDirectory() override;
  bool InstalledCopy() override { return installedCopy; }
  void Rumble() override;
  bool ReadsJapanese() override { return readsJapanese; }
  int rumbles = 0;

 private:
  struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    int key = kNoKey;
    std::vector<uint8_t> pixels;
  };
  struct Event {
    enum Kind { Key, Mouse, Close, Touch, Drop } kind;
    int16_t code;
    int16_t shift;
    float x;
    float y;
    std::string path;
  };

  void Log(std::string text);
  void SoundCall(const char* name, int32_t sound, const std::string& value = "");
  Surface* Find(int32_t surface);
  void Copy(const char* name, int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
            int32_t srcX, int32_t srcY, bool transparent);

  std::vector<Surface> surfaces_;  // index = handle; 0 is the back buffer
  std::vector<std::vector<PaletteEntry>> palettes_;
  PaletteEntry palette_[256];
  std::vector<uint8_t> lastFrame_;
  std::vector<SoundState> sounds_;  // index = handle; 0 unused
  std::deque<Event> events_;
  EventSink* sink_ = nullptr;
  double nowMs_ = 0;
  double periodStartMs_ = 0;
  int32_t periodMs_ = 0;
  int32_t nextDevice_ = 1;
};

}  // namespace qd::testing
