// The SDL platform's start, end and drawing component.
#include "platform/sdl/sdl_platform.h"

#include <cstdlib>
#include <cstring>

#include "platform/sdl/leave_question.h"
#include "platform/sdl/warning_signals.h"
#include "platform/system.h"
#include "platform/thread_cpu.h"

namespace qd {

namespace {
// Room for the marks of about half an hour of 10 ms steps (32 bytes each).
constexpr size_t kTraceMarks = 1 << 20;
}  // namespace

bool NoDisplayFallback(const char* currentDriver, const char* requestedDriver) {
  if (currentDriver == nullptr) return true;
  const bool showsNothing =
      std::strcmp(currentDriver, "offscreen") == 0 || std::strcmp(currentDriver, "dummy") == 0;
  const bool asked = requestedDriver != nullptr && *requestedDriver != '\0';
  return showsNothing && !asked;
}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(std::string& error) {
  // A fullscreen game that loses focus stays on its display instead of minimising.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Only the software renderer draws into the window's own surface; measured on X11 at
  // 1920x1080, the native surface is twice as fast as SDL's GPU-texture stand-in for it
  // (8 against 19 ms a step) and a third of its memory (45 against 140 MB).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The game reads keys and never text, but the keyboard's input method would load the
  // locale's whole table of compose sequences for text entry (0.4 MB for UTF-8 locales). A
  // player's own choice of table stays.
  SetEnvironmentDefault("XCOMPOSEFILE", "/dev/null");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  RouteCloseRequestsToQuit();
  // Without a display SDL falls back to its offscreen driver; a game nobody can see or quit
  // must not start then.
  if (SDL_GetNumVideoDisplays() < 1 ||
      NoDisplayFallback(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
    error = "cannot start the display: no display found (is DISPLAY or WAYLAND_DISPLAY set?)";
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
  // QD_RENDERER=software or accelerated forces a way of presenting (broken drivers, tests).
  platform->rendererKind_ = RendererKindFromName(std::getenv("QD_RENDERER"));
  // QD_STEP_TRACE=file records the timer, present and pump moments for measuring the pace.
  if (const char* trace = std::getenv("QD_STEP_TRACE"); trace != nullptr && *trace != '\0') {
    platform->tracePath_ = trace;
    platform->trace_ = std::make_unique<StepTrace>(
        kTraceMarks, StepTraceClock{platform->timer_.ResumesAtDeadline(), ThreadCpuIsOwn()});
  }
  return platform;
}

SdlPlatform::~SdlPlatform() {
  ddQuit();
  ShowCursorAsFound();
  WriteTrace();
}

void SdlPlatform::WriteTrace() {
  if (!trace_) return;
  const std::string text = trace_->Text();
  SDL_RWops* file = SDL_RWFromFile(tracePath_.c_str(), "wb");
  if (file == nullptr || SDL_RWwrite(file, text.data(), 1, text.size()) != text.size()) {
    SDL_Log("cannot write the step trace to %s: %s", tracePath_.c_str(), SDL_GetError());
  }
  if (file != nullptr) SDL_RWclose(file);
}

void SdlPlatform::ShowCursorAsFound() {
  // The player had a cursor before the game started; a game that ends in keyboard mode, or
  // after its own last lowering, must not leave it hidden.
  SDL_ShowCursor(SDL_ENABLE);
}

int32_t SdlPlatform::ddInit(int32_t /*window*/, int32_t width, int32_t height, int32_t /*flags*/) {
  std::string error;
  if (width <= 0 || height <= 0 || !surfaces_.Reset(width, height)) return 0;
  if (!window_.Open(width, height, rendererKind_, error)) {
    surfaces_.Release();
    return 0;
  }
  SDL_ShowCursor(cursor_.Visible() ? SDL_ENABLE : SDL_DISABLE);
  return 1;
}

void SdlPlatform::ddQuit() {
  window_.Close();
  surfaces_.Release();
}

int32_t SdlPlatform::ddCreatePalette(const PaletteEntry (&entries)[256]) {
  return surfaces_.CreatePalette(entries);
}

void SdlPlatform::ddSetPalette(int32_t /*surface*/, int32_t palette) {
  // Every surface shows through the one palette, whichever surface is named.
  surfaces_.SetPalette(palette);
}

int32_t SdlPlatform::ddCreateSurfaceFromBitmap(const Bitmap& bitmap) {
  return surfaces_.CreateFromBitmap(bitmap);
}

int32_t SdlPlatform::CreateSurfaceTakingBitmap(Bitmap&& bitmap) {
  return surfaces_.TakeBitmap(std::move(bitmap));
}

int32_t SdlPlatform::ddCreateSurface(int32_t width, int32_t height) {
  return surfaces_.Create(width, height);
}

int32_t SdlPlatform::ddColor(int32_t rgb) {
  return surfaces_.Color(rgb);
}

void SdlPlatform::ddClear(int32_t surface, int32_t color) {
  surfaces_.Clear(surface, color);
}

void SdlPlatform::ddBltFast(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                            int32_t srcX, int32_t srcY, bool transparent) {
  surfaces_.Copy(dest, x, y, w, h, src, srcX, srcY, transparent);
}

void SdlPlatform::ddBitBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                           int32_t srcX, int32_t srcY, bool transparent) {
  surfaces_.Copy(dest, x, y, w, h, src, srcX, srcY, transparent);
}

void SdlPlatform::ddStretchBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h,
                               int32_t src, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                               bool transparent) {
  surfaces_.Stretch(dest, x, y, w, h, src, srcX, srcY, srcW, srcH, transparent);
}

void SdlPlatform::ddFlip() {
  Trace(StepMark::FlipIn);
  window_.Present(surfaces_.View(0), surfaces_.Argb());
  Trace(StepMark::FlipOut);
}

// The timer's marks carry the clock as the timer itself read it, so that the trace rebuilds
// the periods from the same moments, and the thread's processor time (one clock read each).
void SdlPlatform::SetTimeKeeper(int32_t ms) {
  SequenceRunning(true);
  timer_.Start(ms);
  if (trace_) trace_->Mark(StepMark::Start, timer_.StartCalledNs(), ms, ThreadCpuNs());
}

void SdlPlatform::WaitTimeElapsed() {
  PacedStepWaits(timer_.PeriodNs());
  if (!trace_) {
    timer_.Wait();
    return;
  }
  const int64_t cpu = ThreadCpuNs();
  const int64_t deadline = timer_.DeadlineNs();
  timer_.Wait();
  trace_->Mark(StepMark::WaitIn, timer_.WaitEnteredNs(), 0, cpu, deadline);
  trace_->Mark(StepMark::WaitOut, timer_.ReturnedNs(), 0, ThreadCpuNs());
}

}  // namespace qd
