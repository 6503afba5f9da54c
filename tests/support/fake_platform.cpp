// The recording fake platform used by the game's tests.
#include "tests/support/fake_platform.h"

#include <algorithm>
#include <sstream>

namespace qd::testing {

namespace {
// Joins numbers with single spaces, so {3, 640, 480} gives "3 640 480". Tests match logged calls
// as whole strings or prefixes, so this format is part of what they rely on.
std::string Join(std::initializer_list<long long> values) {
  std::ostringstream out;
  bool first = true;
  for (long long v : values) {
    if (!first) out << ' ';
    out << v;
    first = false;
  }
  return out.str();
}
}  // namespace

FakePlatform::FakePlatform() {
  // Slot 0 is filled in each table so that a handle is simply an index and the first one created
  // is 1. For surfaces, 0 is the back buffer; for sounds, 0 is the failure result.
  surfaces_.resize(1);
  sounds_.resize(1);
  palettes_.resize(1);
}

void FakePlatform::Log(std::string text) {
  // Turning logCalls off silences only this list; the hooks, counters, warnings and state go on
  // working.
  if (logCalls) calls.push_back(std::move(text));
}

std::vector<std::string> FakePlatform::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& c : calls) {
    // A plain prefix test: "ddCreateSurface" also finds the ddCreateSurfaceFromBitmap calls, while
    // "ddCreateSurface " with its space does not.
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  }
  return out;
}

// Gives null for a handle out of range and for a surface without pixels, such as the back buffer
// before ddInit. The pointer goes into surfaces_, so it must not be kept across a call that
// creates a surface.
FakePlatform::Surface* FakePlatform::Find(int32_t surface) {
  if (surface < 0 || surface >= static_cast<int32_t>(surfaces_.size())) return nullptr;
  Surface* s = &surfaces_[surface];
  return s->pixels.empty() ? nullptr : s;
}

PixelView FakePlatform::View(int32_t surface) {
  Surface* s = Find(surface);
  if (!s) return {};
  return PixelView{s->pixels.data(), s->width, s->width, s->height};
}

// Unlike Find, these three getters use at(), so a bad handle throws std::out_of_range in the test.
int32_t FakePlatform::SurfaceWidth(int32_t surface) const {
  return surfaces_.at(surface).width;
}
int32_t FakePlatform::SurfaceHeight(int32_t surface) const {
  return surfaces_.at(surface).height;
}
int32_t FakePlatform::SurfaceKey(int32_t surface) const {
  return surfaces_.at(surface).key;
}

// ---- DrawComponent ----

int32_t FakePlatform::ddInit(int32_t window, int32_t width, int32_t height, int32_t flags) {
  Log("ddInit " + Join({window, width, height, flags}));
  if (!initSucceeds) return 0;
  // Replaces the whole table, so surface handles from before this call are gone and numbering
  // restarts at 1 after the new back buffer. Palettes are kept.
  surfaces_.assign(1, Surface{width, height, kNoKey,
                              std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)});
  lastFrame_.assign(static_cast<size_t>(width) * height, 0);
  return 1;
}

void FakePlatform::ddQuit() {
  Log("ddQuit");
  // Keeps an empty back buffer in slot 0, because ddFlip reads surfaces_[0] without a range check.
  surfaces_.assign(1, Surface{});
  palettes_.resize(1);
}

int32_t FakePlatform::ddCreatePalette(const PaletteEntry (&entries)[256]) {
  palettes_.emplace_back(entries, entries + 256);
  const auto handle = static_cast<int32_t>(palettes_.size()) - 1;
  Log("ddCreatePalette " + std::to_string(handle));
  return handle;
}

void FakePlatform::ddSetPalette(int32_t surface, int32_t palette) {
  Log("ddSetPalette " + Join({surface, palette}));
  // One palette is in force for all surfaces; the surface argument is only logged. Handle 0 or an
  // unknown one leaves the colours as they were. Pixels already stored are not remapped, so the
  // palette has to be set before the bitmaps that should use it are loaded.
  if (palette > 0 && palette < static_cast<int32_t>(palettes_.size())) {
    std::copy(palettes_[palette].begin(), palettes_[palette].end(), palette_);
  }
}

int32_t FakePlatform::ddCreateSurfaceFromBitmap(const Bitmap& bitmap) {
  Surface s{bitmap.width, bitmap.height, kNoKey,
            std::vector<uint8_t>(static_cast<size_t>(bitmap.width) * bitmap.height, 0)};
  // The nearest palette index is worked out once for each of the 256 bitmap colours, so the pixel
  // loop is only a table lookup rather than a search for each pixel.
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& c = bitmap.colors[i];
    map[i] = NearestColor(palette_, c.red, c.green, c.blue);
  }
  // Stops at the shorter of the two sizes; if the bitmap holds too few pixels, the rest of the
  // surface stays 0.
  for (size_t i = 0; i < s.pixels.size() && i < bitmap.pixels.size(); ++i) {
    s.pixels[i] = map[bitmap.pixels[i]];
  }
  // The top left pixel sets the transparent colour. It is taken after the mapping, so every bitmap
  // colour that lands on the same palette index is transparent too.
  if (!s.pixels.empty()) s.key = s.pixels[0];
  surfaces_.push_back(std::move(s));
  const auto handle = static_cast<int32_t>(surfaces_.size()) - 1;
  Log("ddCreateSurfaceFromBitmap " + Join({handle, bitmap.width, bitmap.height}));
  return handle;
}

int32_t FakePlatform::ddCreateSurface(int32_t width, int32_t height) {
  surfaces_.push_back(
      Surface{width, height, kNoKey, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)});
  const auto handle = static_cast<int32_t>(surfaces_.size()) - 1;
  Log("ddCreateSurface " + Join({handle, width, height}));
  return handle;
}

int32_t FakePlatform::ddColor(int32_t rgb) {
  Log("ddColor " + std::to_string(rgb));
  // Red is in the low byte and blue in the third: 255 asks for pure red, 0xff0000 for pure blue.
  return NearestColor(palette_, rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

void FakePlatform::ddClear(int32_t surface, int32_t color) {
  Log("ddClear " + Join({surface, color}));
  if (Find(surface)) FillPixels(View(surface), static_cast<uint8_t>(color));
}

void FakePlatform::Copy(const char* name, int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t src, int32_t srcX, int32_t srcY, bool transparent) {
  // Logged before the handles are checked, so a copy with a bad handle still shows in the log
  // although it draws nothing.
  Log(std::string(name) + " " + Join({dest, x, y, w, h, src, srcX, srcY, transparent ? 1 : 0}));
  Surface* d = Find(dest);
  Surface* s = Find(src);
  if (!d || !s) return;
  CopyPixels(View(dest), x, y, w, h, View(src), srcX, srcY, transparent ? s->key : kNoKey);
}

void FakePlatform::ddBltFast(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                             int32_t srcX, int32_t srcY, bool transparent) {
  Copy("ddBltFast", dest, x, y, w, h, src, srcX, srcY, transparent);
}

void FakePlatform::ddBitBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                            int32_t srcX, int32_t srcY, bool transparent) {
  Copy("ddBitBlt", dest, x, y, w, h, src, srcX, srcY, transparent);
}

void FakePlatform::ddStretchBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t src, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                bool transparent) {
  Log("ddStretchBlt " + Join({dest, x, y, w, h, src, srcX, srcY, srcW, srcH, transparent ? 1 : 0}));
  Surface* d = Find(dest);
  Surface* s = Find(src);
  if (!d || !s) return;
  StretchPixels(View(dest), x, y, w, h, View(src), srcX, srcY, srcW, srcH,
                transparent ? s->key : kNoKey);
}

void FakePlatform::ddFlip() {
  Log("ddFlip");
  ++flips;
  // Takes a copy, so later drawing to the back buffer does not change what LastFrame returns.
  if (!surfaces_[0].pixels.empty()) lastFrame_ = surfaces_[0].pixels;
}

void FakePlatform::SetTimeKeeper(int32_t ms) {
  Log("SetTimeKeeper " + std::to_string(ms));
  periodMs_ = ms;
  periodStartMs_ = nowMs_;
}

void FakePlatform::WaitTimeElapsed() {
  Log("WaitTimeElapsed");
  if (onWait) onWait();
  // With a period of 50 begun at 100, a call at 120 waits 30 and ends at 150. A call at 170 waits
  // nothing, and the next period begins at 170, so lost time is not caught up.
  const double deadline = periodStartMs_ + periodMs_;
  if (nowMs_ < deadline) {
    waitedMs += deadline - nowMs_;
    nowMs_ = deadline;
  }
  periodStartMs_ = nowMs_;
}

// ---- SoundComponent ----

std::string FakePlatform::SoundName(int32_t handle) const {
  static const char* const kNames[] = {"SndRideLoop", "SndApproach", "SndFailure",
                                       "SndBravo",    "SndCue",      "SndOpening"};
  // dsFree resets the id to 0, so a freed sound, like an unknown handle, is named by its number,
  // as in "sound3".
  const int32_t id =
      handle > 0 && handle < static_cast<int32_t>(sounds_.size()) ? sounds_[handle].id : 0;
  if (id >= 1 && id <= 6) return kNames[id - 1];
  return "sound" + std::to_string(handle);
}

void FakePlatform::SoundCall(const char* name, int32_t sound, const std::string& value) {
  // Called for dead and unknown handles as well; the callers check the handle only afterwards.
  if (onSoundCall) onSoundCall(std::string(name) + " " + SoundName(sound) + value);
}

int32_t FakePlatform::dsInitialize(int32_t window) {
  Log("dsInitialize " + std::to_string(window));
  return soundDeviceAvailable ? nextDevice_++ : 0;
}

void FakePlatform::dsTerminate(int32_t device) {
  Log("dsTerminate " + std::to_string(device));
}

int32_t FakePlatform::dsCreateResDSB(int32_t device, WaveBytes bytes, int32_t id) {
  // ShellWorld::LoadTakes counts these entries, so they must be logged even when creation then
  // fails and returns 0.
  Log("dsCreateResDSB " + Join({device, static_cast<long long>(bytes.size), id}));
  if (device == 0 || bytes.data == nullptr || bytes.size == 0) return 0;
  sounds_.push_back(SoundState{true, false, false, 0, id});
  return static_cast<int32_t>(sounds_.size()) - 1;
}

int32_t FakePlatform::dsCreateDSB(int32_t device, WaveBytes bytes, int32_t id) {
  Log("dsCreateDSB " + Join({device, static_cast<long long>(bytes.size), id}));
  if (device == 0 || bytes.data == nullptr || bytes.size == 0) return 0;
  sounds_.push_back(SoundState{true, false, false, 0, id});
  return static_cast<int32_t>(sounds_.size()) - 1;
}

void FakePlatform::dsFree(int32_t sound) {
  Log("dsFree " + std::to_string(sound));
  // The slot is cleared but not removed, so the other handles keep their meaning and a freed
  // handle is not given out again.
  if (sound > 0 && sound < static_cast<int32_t>(sounds_.size())) sounds_[sound] = SoundState{};
}

void FakePlatform::dsPlay(int32_t sound) {
  Log("dsPlay " + std::to_string(sound));
  SoundCall("dsPlay", sound);
  // A freed sound keeps its slot, so the range check alone is not enough: alive keeps it from
  // being marked as playing.
  if (sound > 0 && sound < static_cast<int32_t>(sounds_.size()) && sounds_[sound].alive) {
    sounds_[sound].playing = true;
    sounds_[sound].looping = false;
  }
}

void FakePlatform::dsPlayLooping(int32_t sound) {
  Log("dsPlayLooping " + std::to_string(sound));
  SoundCall("dsPlayLooping", sound);
  if (sound > 0 && sound < static_cast<int32_t>(sounds_.size()) && sounds_[sound].alive) {
    sounds_[sound].playing = true;
    sounds_[sound].looping = true;
  }
}

void FakePlatform::dsStop(int32_t sound) {
  Log("dsStop " + std::to_string(sound));
  SoundCall("dsStop", sound);
  if (sound > 0 && sound < static_cast<int32_t>(sounds_.size())) {
    sounds_[sound].playing = false;
    sounds_[sound].looping = false;
  }
}

void FakePlatform::dsSetVolume(int32_t sound, int32_t volume) {
  Log("dsSetVolume " + Join({sound, volume}));
  SoundCall("dsSetVolume", sound, " " + std::to_string(volume));
  if (sound > 0 && sound < static_cast<int32_t>(sounds_.size())) sounds_[sound].volume = volume;
}

// ---- Host ----

double FakePlatform::Clock() {
  return nowMs_ / 1000.0;
}

void FakePlatform::PushKey(int16_t keyCode, int16_t shift) {
  events_.push_back(Event{Event::Key, keyCode, shift, 0, 0, {}});
}

void FakePlatform::PushMouse(int16_t button, float x, float y, int16_t shift) {
  events_.push_back(Event{Event::Mouse, button, shift, x, y, {}});
}

void FakePlatform::PushClose() {
  events_.push_back(Event{Event::Close, 0, 0, 0, 0, {}});
}

void FakePlatform::PushDrop(const std::string& path) {
  events_.push_back(Event{Event::Drop, 0, 0, 0, 0, path});
}

void FakePlatform::PushTouch(TouchControl control) {
  events_.push_back(Event{Event::Touch, static_cast<int16_t>(control), 0, 0, 0, {}});
}

void FakePlatform::PumpEvents() {
  Log("PumpEvents");
  ++pumps;
  // Runs before the queue is read, so events pushed by the hook are delivered in this same pump.
  if (onPump) onPump();
  // A handler that runs a sequence pumps again from inside; that nested pump delivers
  // the events still queued, as a real event queue would.
  while (!events_.empty()) {
    // Copied and removed before delivery: a handler may push events or pump again, and an event
    // still at the front would then be delivered twice.
    const Event e = events_.front();
    events_.pop_front();
    // With no sink set, queued events are dropped rather than kept for a later one.
    if (!sink_) continue;
    switch (e.kind) {
      case Event::Key:
        sink_->KeyDown(e.code, e.shift);
        break;
      case Event::Mouse:
        sink_->MouseDown(e.code, e.shift, e.x, e.y);
        break;
      case Event::Close:
        sink_->CloseRequested();
        break;
      case Event::Touch:
        sink_->TouchControlDown(static_cast<TouchControl>(e.code));
        break;
      case Event::Drop:
        sink_->FileDropped(e.path);
        break;
    }
  }
}

void FakePlatform::WaitForEvent() {
  Log("WaitForEvent");
  // onIdle gets one chance to queue something. The event is not delivered here but by the next
  // PumpEvents.
  if (events_.empty() && onIdle) onIdle();
  if (events_.empty()) throw IdleWithoutEvents{};
}

void FakePlatform::WarningBox(const std::string& text, const std::string& caption,
                              FileFault fault) {
  // The log has the caption only; the text goes to warnings and the fault to warningFaults, at the
  // same index in both.
  Log("WarningBox " + caption);
  warnings.push_back(caption + "|" + text);
  warningFaults.push_back(fault);
}

int32_t FakePlatform::ShowCursor(bool show) {
  Log(std::string("ShowCursor ") + (show ? "1" : "0"));
  // A count rather than a flag, so hiding twice from 0 gives -2 and takes two shows to undo.
  cursorCount += show ? 1 : -1;
  return cursorCount;
}

void FakePlatform::SetCursorPos(int32_t x, int32_t y) {
  Log("SetCursorPos " + Join({x, y}));
  cursorX = x;
  cursorY = y;
}

// This and the four queries below return what the test set and are not logged.
bool FakePlatform::EscHeld() {
  return escHeld;
}
bool FakePlatform::AnotherInstanceRunning() {
  return anotherInstance;
}
ScreenSize FakePlatform::DesktopSize() {
  return desktop;
}
std::string FakePlatform::ProgramDirectory() {
  return programDirectory;
}
std::string FakePlatform::UserDataDirectory() {
  return userDataDirectory;
}

void FakePlatform::Rumble() {
  Log("Rumble");
  ++rumbles;
}

}  // namespace qd::testing
