// The whole SDL layer under dummy drivers: started, fed real SDL events through the pump
// into a recording sink, and stopped; and the host's other services.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/sdl_touch.h"
#include "platform/system.h"
#include "scoped_env.h"
#include "sdl_test_support.h"

namespace qd::testing {
namespace {

class RecordingSink : public EventSink {
 public:
  void KeyDown(int16_t keyCode, int16_t shift) override {
    log.push_back("key " + std::to_string(keyCode) + " " + std::to_string(shift));
  }
  void MouseDown(int16_t button, int16_t shift, float x, float y) override {
    log.push_back("mouse " + std::to_string(button) + " " + std::to_string(shift) + " " +
                  std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
  }
  void PadButtonDown(int16_t keyCode, int16_t shift) override {
    log.push_back("pad " + std::to_string(keyCode) + " " + std::to_string(shift));
  }
  void TouchControlDown(TouchControl control) override {
    log.push_back("touch " + std::to_string(static_cast<int>(control)));
  }
  void CloseRequested() override { log.push_back("close"); }
  void FileDropped(const std::string& path) override { log.push_back("drop " + path); }
  std::vector<std::string> log;
};

void PushKeyUp(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  e.key.keysym.sym = key;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushButton(uint8_t button, int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = button;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushWindowEvent(uint8_t event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// A drop event as the window system's drag and drop makes it; SDL's receiver frees the text.
void PushDrop(uint32_t type, const char* text) {
  SDL_Event e{};
  e.type = type;
  e.drop.file = text ? SDL_strdup(text) : nullptr;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class SdlHostTest : public SdlPlatformTest {
 protected:
  void SetUp() override {
    SdlPlatformTest::SetUp();
    ASSERT_NE(platform->ddInit(0, 800, 600, 5), 0);
    platform->PumpEvents();  // whatever opening the window queued
    platform->SetEventSink(&sink);
  }
  // The window's centre, which is the picture's centre however large the window is.
  void WindowCentre(int& x, int& y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(platform->Window().Handle(), &w, &h);
    x = w / 2;
    y = h / 2;
  }
  RecordingSink sink;
};

TEST_F(SdlHostTest, PumpDeliversKeysClicksAndCloseInOrder) {
  int cx = 0, cy = 0;
  WindowCentre(cx, cy);
  PushKey(SDLK_LEFT, KMOD_NONE);
  PushKey(SDLK_LEFT, KMOD_NONE, true);  // auto-repeat counts
  PushKey(SDLK_SPACE, KMOD_LSHIFT | KMOD_LCTRL);
  PushKey(SDLK_k, KMOD_LALT);
  PushKeyUp(SDLK_k);              // releases are not the game's
  PushKey(SDLK_LGUI, KMOD_NONE);  // a key without a code is dropped
  PushButton(SDL_BUTTON_RIGHT, cx, cy);
  PushButton(SDL_BUTTON_X1, cx, cy);  // not a game button
  PushButton(SDL_BUTTON_LEFT, 0, 0);
  PushQuit();
  platform->PumpEvents();
  const std::vector<std::string> want = {"key 37 0", "key 37 0",          "key 32 3",
                                         "key 75 4", "mouse 2 0 400 300", "mouse 1 0 0 0",
                                         "close"};
  EXPECT_EQ(sink.log, want);
  sink.log.clear();
  platform->PumpEvents();
  EXPECT_TRUE(sink.log.empty()) << "each event is delivered once";
}

// The page's touch controls go through the same queue: in order among the keys and clicks, one
// delivery per tap, and a number that names no control is refused before it is queued.
TEST_F(SdlHostTest, TouchControlsArriveInOrderWithTheOtherInput) {
  int cx = 0, cy = 0;
  WindowCentre(cx, cy);
  EXPECT_TRUE(PushTouchControl(static_cast<int32_t>(TouchControl::Slower)));
  PushKey(SDLK_LEFT, KMOD_NONE);
  EXPECT_TRUE(PushTouchControl(static_cast<int32_t>(TouchControl::Faster)));
  PushButton(SDL_BUTTON_LEFT, cx, cy);
  EXPECT_TRUE(PushTouchControl(static_cast<int32_t>(TouchControl::Menu)));
  for (int32_t bad : {0, 4, -1, 258}) EXPECT_FALSE(PushTouchControl(bad)) << bad;
  SDL_Event other{};
  other.type = SDL_RegisterEvents(1);  // somebody else's event of the same kind
  other.user.code = static_cast<int32_t>(TouchControl::Faster);
  ASSERT_EQ(SDL_PushEvent(&other), 1);
  platform->PumpEvents();
  const std::vector<std::string> want = {"touch 2", "key 37 0", "touch 1", "mouse 1 0 400 300",
                                         "touch 3"};
  EXPECT_EQ(sink.log, want);
  sink.log.clear();
  platform->PumpEvents();
  EXPECT_TRUE(sink.log.empty()) << "each tap is delivered once";
}

// A file let go over the window reaches the game as its path, between the other events in their
// order; dropped text and the drop's begin and end marks do not.
TEST_F(SdlHostTest, PumpDeliversADroppedFileAsItsPath) {
  PushKey(SDLK_g, KMOD_NONE);
  PushDrop(SDL_DROPBEGIN, nullptr);
  PushDrop(SDL_DROPFILE, "/home/ann/Freunde/Jörg's GHOST.txt");
  PushDrop(SDL_DROPTEXT, "some text");
  PushDrop(SDL_DROPCOMPLETE, nullptr);
  PushKey(SDLK_x, KMOD_NONE);
  platform->PumpEvents();
  const std::vector<std::string> want = {"key 71 0", "drop /home/ann/Freunde/Jörg's GHOST.txt",
                                         "key 88 0"};
  EXPECT_EQ(sink.log, want);
}

TEST_F(SdlHostTest, AltEnterTogglesTheWindowAndIsNotAGameKey) {
  SDL_Window* window = platform->Window().Handle();
  const bool fullscreenBefore = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  PushKey(SDLK_RETURN, KMOD_LALT);
  PushKey(SDLK_RETURN, KMOD_LALT, true);  // held: repeats do not toggle again
  PushKey(SDLK_RETURN, KMOD_NONE);
  platform->PumpEvents();
  EXPECT_EQ(sink.log, (std::vector<std::string>{"key 13 0"}));
  const bool fullscreenAfter = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  EXPECT_NE(fullscreenBefore, fullscreenAfter);
  platform->ddFlip();  // the picture still reaches the window after the change
}

TEST_F(SdlHostTest, AClickThatBringsTheFocusIsNotAGameClick) {
  int cx = 0, cy = 0;
  WindowCentre(cx, cy);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushButton(SDL_BUTTON_LEFT, cx, cy);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushButton(SDL_BUTTON_LEFT, cx, cy);
  PushKey(SDLK_ESCAPE, KMOD_NONE);  // keys are not held back
  platform->PumpEvents();
  EXPECT_EQ(sink.log, (std::vector<std::string>{"key 27 0"}));
}

TEST_F(SdlHostTest, WithoutASinkEventsAreDropped) {
  platform->SetEventSink(nullptr);
  PushKey(SDLK_LEFT, KMOD_NONE);
  PushQuit();
  platform->PumpEvents();
  platform->SetEventSink(&sink);
  platform->PumpEvents();
  EXPECT_TRUE(sink.log.empty());
}

TEST_F(SdlHostTest, WaitForEventLeavesTheEventForThePump) {
  PushKey(SDLK_SPACE, KMOD_NONE);
  platform->WaitForEvent();
  platform->PumpEvents();
  EXPECT_EQ(sink.log, (std::vector<std::string>{"key 32 0"}));
  const double before = platform->Clock();
  platform->WaitForEvent();  // nothing queued: returns after a short while
  EXPECT_GE(platform->Clock(), before);
}

TEST_F(SdlHostTest, EscTestDoesNotSwallowEvents) {
  PushKey(SDLK_ESCAPE, KMOD_NONE);
  EXPECT_FALSE(platform->EscHeld());  // a pushed event is not a key held on the keyboard
  platform->PumpEvents();
  EXPECT_EQ(sink.log, (std::vector<std::string>{"key 27 0"}));
}

TEST_F(SdlHostTest, ClockNeverGoesBackwards) {
  double last = platform->Clock();
  EXPECT_GE(last, 0.0);
  for (int i = 0; i < 10000; ++i) {
    const double now = platform->Clock();
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST_F(SdlHostTest, CursorAppearsOnlyInMouseModeAndReturnsAtTheEnd) {
  // The window opens with the cursor hidden: the opening picture shows none.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  // The set-up's one raise brings it up over the title (mouse mode).
  EXPECT_EQ(platform->ShowCursor(true), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // Keyboard mode hides it.
  EXPECT_EQ(platform->ShowCursor(false), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  // Back to mouse mode, it shows again.
  EXPECT_EQ(platform->ShowCursor(true), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // The shutdown in mouse mode lowers it once; the end of the program shows it as it was.
  EXPECT_EQ(platform->ShowCursor(false), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  platform->ddQuit();
  platform->ShowCursorAsFound();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  platform->SetCursorPos(400, 300);  // accepted without a pointer to move
}

TEST_F(SdlHostTest, DesktopAndFolders) {
  const ScreenSize desktop = platform->DesktopSize();
  EXPECT_GT(desktop.width, 0);
  EXPECT_GT(desktop.height, 0);
  const std::string program = platform->ProgramDirectory();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), '/');
  struct stat info {};
  EXPECT_EQ(stat((program + "platform_sdl_test").c_str(), &info), 0) << program;
  const std::string user = platform->UserDataDirectory();
  ASSERT_FALSE(user.empty());
  EXPECT_EQ(user.back(), '/');
  EXPECT_NE(user.find("quillamar-dervosk"), std::string::npos) << user;
}

TEST_F(SdlHostTest, TheInstallersMarkMakesAnInstalledCopy) {
  const std::string mark = platform->ProgramDirectory() + kInstalledMark;
  ASSERT_FALSE(FileExists(mark)) << "left over from an earlier run: " << mark;
  if (platform->InstalledCopy()) GTEST_SKIP() << "this build is one made for installing";
  std::FILE* file = std::fopen(mark.c_str(), "w");
  ASSERT_NE(file, nullptr) << mark;
  std::fclose(file);
  EXPECT_TRUE(platform->InstalledCopy());
  std::remove(mark.c_str());
  EXPECT_FALSE(platform->InstalledCopy());
}

TEST_F(SdlHostTest, WarningWithoutADisplayGoesToStandardError) {
  ::testing::internal::CaptureStderr();
  platform->WarningBox("text of the warning", "VbDSnd.Dll", FileFault::kUnknown);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "VbDSnd.Dll: text of the warning\n");
}

TEST_F(SdlHostTest, SoundThroughThePlatform) {
  const int32_t device = platform->dsInitialize(0);
  ASSERT_NE(device, 0);
  EXPECT_TRUE(platform->Sound().DeviceOpen());
  EXPECT_EQ(platform->dsCreateResDSB(device, WaveBytes{}, 1), 0);
  platform->dsTerminate(device);
  EXPECT_FALSE(platform->Sound().DeviceOpen());
}

TEST(SdlPlatformCreate, FailsWithAReasonWithoutADisplay) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  std::string error;
  std::unique_ptr<SdlPlatform> p = SdlPlatform::Create(error);
  setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_EQ(p, nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

// The compose table is for text entry, which the game never makes; a player's own table stays.
TEST(SdlPlatformCreate, LeavesTheComposeTableOutUnlessThePlayerChoseOne) {
  const struct {
    const char* name;
    const char* before;  // nullptr: not set
    const char* after;
  } cases[] = {
      {"NotSet", nullptr, "/dev/null"},
      {"PlayersOwn", "/home/player/.XCompose", "/home/player/.XCompose"},
  };
  for (const auto& c : cases) {
    const ScopedEnv compose("XCOMPOSEFILE", c.before);
    std::string error;
    const std::unique_ptr<SdlPlatform> p = SdlPlatform::Create(error);
    ASSERT_NE(p, nullptr) << c.name << ": " << error;
    const char* now = std::getenv("XCOMPOSEFILE");
    ASSERT_NE(now, nullptr) << c.name;
    EXPECT_STREQ(now, c.after) << c.name;
  }
}

}  // namespace
}  // namespace qd::testing

// SDL falls back to a driver that shows nothing when there is no display; the game refuses
// to start on it unless a test or a user asked for it by name.
TEST(NoDisplayFallbackTest, RefusesOnlyAnUnrequestedInvisibleDriver) {
  struct Case {
    const char* name;
    const char* current;
    const char* requested;
    bool refused;
  };
  const Case cases[] = {
      {"x11", "x11", nullptr, false},
      {"wayland", "wayland", nullptr, false},
      {"offscreen_by_itself", "offscreen", nullptr, true},
      {"offscreen_empty_request", "offscreen", "", true},
      {"dummy_by_itself", "dummy", nullptr, true},
      {"dummy_asked_for", "dummy", "dummy", false},
      {"offscreen_asked_for", "offscreen", "offscreen", false},
      {"no_driver", nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qd::NoDisplayFallback(c.current, c.requested), c.refused) << c.name;
  }
}
