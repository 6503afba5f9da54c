// The whole platform on SDL2: drawing, step timer, sound, events and the host's services.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw.h"
#include "platform/host.h"
#include "platform/sdl/instance_lock.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_surfaces.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sound.h"
#include "platform/step_timer.h"
#include "platform/step_trace.h"
#include "platform/warning_art.h"

namespace qd {

// The file an installer leaves beside the program it installed: the copy is then an installed
// one (InstalledCopy), whatever its build.
constexpr const char* kInstalledMark = "installed.txt";

// Whether SDL picked a video driver that shows nothing ("offscreen", "dummy") by itself, as
// SDL does when there is no display; asking for one by name (SDL_VIDEODRIVER) is allowed.
bool NoDisplayFallback(const char* currentDriver, const char* requestedDriver);

// One per program. Runs under a real desktop or under SDL's dummy drivers.
class SdlPlatform : public DrawComponent, public SoundComponent, public Host {
 public:
  // Starts SDL's video and events; nullptr with a one-line reason when there is no display.
  static std::unique_ptr<SdlPlatform> Create(std::string& error);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // ---- DrawComponent ----
  int32_t ddInit(int32_t window, int32_t width, int32_t height, int32_t flags) override;
  void ddQuit() override;
  int32_t ddCreatePalette(const PaletteEntry (&entries)[256]) override;
  void ddSetPalette(int32_t surface, int32_t palette) override;
  int32_t ddCreateSurfaceFromBitmap(const Bitmap& bitmap) override;
  int32_t CreateSurfaceTakingBitmap(Bitmap&& bitmap) override;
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
  int32_t dsInitialize(int32_t window) override { return sound_.dsInitialize(window); }
  void dsTerminate(int32_t device) override { sound_.dsTerminate(device); }
  int32_t dsCreateResDSB(int32_t device, WaveBytes bytes, int32_t id) override {
    return sound_.dsCreateResDSB(device, bytes, id);
  }
  int32_t dsCreateDSB(int32_t device, WaveBytes bytes, int32_t id) override {
    return sound_.dsCreateDSB(device, bytes, id);
  }
  void dsFree(int32_t sound) override { sound_.dsFree(sound); }
  void dsPlay(int32_t sound) override { sound_.dsPlay(sound); }
  void dsPlayLooping(int32_t sound) override { sound_.dsPlayLooping(sound); }
  void dsStop(int32_t sound) override { sound_.dsStop(sound); }
  void dsSetVolume(int32_t sound, int32_t volume) override { sound_.dsSetVolume(sound, volume); }

  // ---- Host ----
  double Clock() override;
  void SetEventSink(EventSink* sink) override { sink_ = sink; }
  void PumpEvents() override;
  void WaitForEvent() override;
  void WarningBox(const std::string& text, const std::string& caption, FileFault fault) override;
  int32_t ShowCursor(bool show) override;
  void SetCursorPos(int32_t x, int32_t y) override;
  bool EscHeld() override;
  bool AnotherInstanceRunning() override;
  ScreenSize DesktopSize() override;
  std::string ProgramDirectory() override;
  std::string UserDataDirectory() override;
  bool InstalledCopy() override;
  void Rumble() override { pads_.Rumble(); }
  bool ReadsJapanese() override;

  // ---- for tests and measurements ----
  // The pixels of a surface (0 = back buffer).
  PixelView View(int32_t surface) const { return surfaces_.View(surface); }
  const SdlSurfaces& Surfaces() const { return surfaces_; }
  const SdlSound& Sound() const { return sound_; }
  const SdlWindow& Window() const { return window_; }
  const CursorCount& Cursor() const { return cursor_; }
  const SdlGamepads& Pads() const { return pads_; }
  ScreenshotSaver& Screenshots() { return screenshots_; }
  // Shows the cursor as the player had it before the start; the end of the program does this.
  void ShowCursorAsFound();
  // The way of presenting ddInit asks for (before ddInit); QD_RENDERER sets it at the start.
  void SetRendererKind(RendererKind kind) { rendererKind_ = kind; }
  // ddInit opens a window, as Alt+Enter makes one, instead of going full screen (--window).
  void SetStartWindowed(bool windowed) { window_.StartWindowed(windowed); }
  // Where WarningBox finds a warning's picture for the game's own window, and its English line.
  void SetWarningArt(WarningArtSource source) { warningArt_ = source; }

 private:
  SdlPlatform() = default;
  // Hands one SDL event to the game or handles it here.
  void Deliver(const SDL_Event& event);
  void DeliverKey(const SDL_KeyboardEvent& key);
  void DeliverButton(const SDL_MouseButtonEvent& button);
  void DeliverWindowEvent(const SDL_WindowEvent& window);
  void DeliverDrop(const SDL_DropEvent& drop);
  // Saves the picture on screen (F12, Print Screen).
  void TakeScreenshot();
  // Shows the kept picture again when a window event asked for it.
  void RepaintIfAsked();
  // Brings the game's window to the front when a copy started meanwhile asked for it.
  void ComeForwardIfAsked();
  // Records a moment when QD_STEP_TRACE asked for a trace.
  void Trace(StepMark mark, int32_t periodMs = 0) {
    if (trace_) trace_->Mark(mark, MonotonicNs(), periodMs);
  }
  // Writes the trace to the file QD_STEP_TRACE names, if there is one.
  void WriteTrace();

  // Shuts SDL down after every other member has released what it holds.
  struct SdlLibrary {
    ~SdlLibrary() { SDL_Quit(); }
  };
  SdlLibrary library_;

  RendererKind rendererKind_ = RendererKind::Automatic;
  bool repaintPending_ = false;  // the window system asked for the picture again
  SdlSurfaces surfaces_;
  SdlWindow window_;
  StepTimer timer_;
  SdlSound sound_;
  EventSink* sink_ = nullptr;
  CursorCount cursor_;
  FocusClickFilter focusClicks_;
  InstanceLock instance_;
  SdlGamepads pads_;
  ScreenshotSaver screenshots_;
  WarningArtSource warningArt_ = nullptr;
  std::unique_ptr<StepTrace> trace_;
  std::string tracePath_;
};

}  // namespace qd
