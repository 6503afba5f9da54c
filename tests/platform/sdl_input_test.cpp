// Key, modifier and button translation, the Alt+Enter rule, the cursor count, the focus click
// and where the picture sits in a window.
#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/sdl/display_fit.h"
#include "platform/sdl/sdl_input.h"

namespace qd {
namespace {

// Checks how SDL input and window sizes turn into the game's own keys, buttons, cursor state and
// picture coordinates. Each test walks a table of named cases, and the EXPECT checks carry the
// case name, so a bad row is reported by name and the rest still run. Most cases are a single call
// on plain values; the cursor count and the focus filter keep state, so each of their cases builds
// a fresh object and replays its events in order. The geometry tests use an 800x600 picture, or
// 400x150 for warnings.
struct KeyCase {
  const char* name;
  SDL_Keycode sdl;
  int16_t vk;
};

// SDL gives letters their lower-case ASCII codes while the expected codes are upper-case: SDLK_a
// is 97 and must become 65. Digits keep their value, and keypad 5 gives 101, apart from the 53 of
// the digit row. A result of 0 means no game key. The last row passes 75, a code SDL uses for no
// key, which must not slip through as K.
constexpr KeyCase kKeyCases[] = {
    {"Esc", SDLK_ESCAPE, kKeyEsc},
    {"Space", SDLK_SPACE, kKeySpace},
    {"Left", SDLK_LEFT, kKeyLeft},
    {"Right", SDLK_RIGHT, kKeyRight},
    {"Up", SDLK_UP, 38},
    {"Down", SDLK_DOWN, 40},
    {"G", SDLK_g, kKeyG},
    {"K", SDLK_k, kKeyK},
    {"M", SDLK_m, kKeyM},
    {"A", SDLK_a, 65},
    {"Z", SDLK_z, 90},
    {"Digit0", SDLK_0, 48},
    {"Digit9", SDLK_9, 57},
    {"Return", SDLK_RETURN, 13},
    {"F1", SDLK_F1, 112},
    {"F12", SDLK_F12, 123},
    {"LeftShift", SDLK_LSHIFT, 16},
    {"RightCtrl", SDLK_RCTRL, 17},
    {"LeftAlt", SDLK_LALT, 18},
    {"Keypad5", SDLK_KP_5, 101},
    {"Windows", SDLK_LGUI, 0},
    {"Menu", SDLK_APPLICATION, 0},
    {"Semicolon", SDLK_SEMICOLON, 0},
    {"UpperCaseCodeIsNoKey", 'K', 0},
};

TEST(VirtualKeyFromSdl, EachKeyByItsLabel) {
  for (const KeyCase& c : kKeyCases) EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << c.name;
}

struct ModCase {
  const char* name;
  uint16_t mod;
  int16_t mask;
};

// SDL has separate bits for left and right, and both fold into one mask bit. The All row sets both
// sides of each modifier and still expects 7, so the sides must be merged, not added. Num Lock can
// stay on for a whole session, so its bit must not change the result.
constexpr ModCase kModCases[] = {
    {"None", KMOD_NONE, 0},
    {"LeftShift", KMOD_LSHIFT, kShiftMask},
    {"RightShift", KMOD_RSHIFT, kShiftMask},
    {"LeftCtrl", KMOD_LCTRL, kCtrlMask},
    {"RightAlt", KMOD_RALT, kAltMask},
    {"CtrlAlt", KMOD_LCTRL | KMOD_RALT, kCtrlMask | kAltMask},
    {"All", KMOD_SHIFT | KMOD_CTRL | KMOD_ALT, 7},
    {"LocksAndGuiAreNotModifiers", KMOD_NUM | KMOD_CAPS | KMOD_LGUI, 0},
    {"ShiftWithNumLock", KMOD_RSHIFT | KMOD_NUM, kShiftMask},
};

TEST(ShiftMaskFromSdl, ShiftCtrlAltBits) {
  for (const ModCase& c : kModCases) EXPECT_EQ(ShiftMaskFromSdl(c.mod), c.mask) << c.name;
}

TEST(ButtonFromSdl, LeftRightMiddleAndNothingElse) {
  const struct {
    const char* name;
    uint8_t sdl;
    // 0 means the game gets no button.
    int16_t game;
  } cases[] = {{"Left", SDL_BUTTON_LEFT, kButtonLeft},
               {"Right", SDL_BUTTON_RIGHT, kButtonRight},
               {"Middle", SDL_BUTTON_MIDDLE, kButtonMiddle},
               {"Back", SDL_BUTTON_X1, 0},
               {"Forward", SDL_BUTTON_X2, 0}};
  for (const auto& c : cases) EXPECT_EQ(ButtonFromSdl(c.sdl), c.game) << c.name;
}

TEST(IsFullscreenToggle, AltWithEitherEnterOnly) {
  // Extra modifiers such as Ctrl do not block the toggle, but an Alt must be among those held.
  const struct {
    const char* name;
    SDL_Keycode key;
    uint16_t mod;
    bool toggle;
  } cases[] = {{"AltReturn", SDLK_RETURN, KMOD_LALT, true},
               {"RightAltKeypadEnter", SDLK_KP_ENTER, KMOD_RALT, true},
               {"CtrlAltReturn", SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, true},
               {"ReturnAlone", SDLK_RETURN, KMOD_NONE, false},
               {"ShiftReturn", SDLK_RETURN, KMOD_LSHIFT, false},
               {"AltK", SDLK_k, KMOD_LALT, false}};
  for (const auto& c : cases) {
    // Zeroed first, so the repeat field is 0 and the cases differ only in key and modifiers.
    SDL_KeyboardEvent key{};
    key.keysym.sym = c.key;
    key.keysym.mod = c.mod;
    EXPECT_EQ(IsFullscreenToggle(key), c.toggle) << c.name;
  }
}

TEST(CursorCount, HiddenUntilTheSetUpShowsItAndInKeyboardMode) {
  // The count starts at -1, each true adds one, each false takes one away, and the cursor shows at
  // 0. LoweredTwiceRaisedOnce runs -1, 0, -1, -2, -1: one raise is not enough after two lowerings.
  const struct {
    const char* name;
    std::vector<bool> changes;
    int32_t count;
    bool visible;
  } cases[] = {
      {"AtStartOverTheOpeningPicture", {}, -1, false},
      {"SetUpRaisesIt", {true}, 0, true},
      {"KeyboardModeAfterSetUp", {true, false}, -1, false},
      {"BackToMouseMode", {true, false, true}, 0, true},
      {"MouseModeShutdownEndsAsFound", {true, false, true, false}, -1, false},
      {"LoweredTwiceRaisedOnce", {true, false, false, true}, -1, false},
  };
  for (const auto& c : cases) {
    CursorCount cursor;
    int32_t last = 0;
    for (bool show : c.changes) last = cursor.Change(show);
    EXPECT_EQ(cursor.Count(), c.count) << c.name;
    // Without a change nothing was returned, and last still holds its initial 0 rather than the
    // starting -1.
    if (!c.changes.empty()) {
      EXPECT_EQ(last, c.count) << c.name << " (returned count)";
    }
    EXPECT_EQ(cursor.Visible(), c.visible) << c.name;
  }
}

TEST(FocusClickFilter, AClickThatOnlyFocusesTheWindowIsNotAGameClick) {
  // Read from the filter so that the boundary rows follow the constant: a click k - 1 ms after the
  // gain is still rejected, one at k ms is accepted.
  const uint32_t k = FocusClickFilter::kFocusClickMs;
  // A filter told nothing counts as focused, so NewWindow lets its click through. The last row has
  // no loss first: the gain alone starts the waiting time, and 3 ms later is too soon.
  const struct {
    const char* name;
    bool lose;         // focus lost first
    bool gain;         // then gained at 1000 ms
    uint32_t clickMs;  // the click
    bool gameClick;
  } cases[] = {
      {"NewWindow", false, false, 5, true},
      {"WhileUnfocused", true, false, 2000, false},
      {"WithTheFocus", true, true, 1000, false},
      {"JustAfterTheFocus", true, true, 1000 + k - 1, false},
      {"LaterClick", true, true, 1000 + k, true},
      {"FocusGainedWithoutLoss", false, true, 1003, false},
  };
  for (const auto& c : cases) {
    FocusClickFilter filter;
    // Loss goes before gain, so that a row with both ends up focused and its click is judged by
    // time alone.
    if (c.lose) filter.FocusLost();
    if (c.gain) filter.FocusGained(1000);
    EXPECT_EQ(filter.IsGameClick(c.clickMs), c.gameClick) << c.name;
  }
}

TEST(FitPicture, LargestCentredFourToThree) {
  // The tighter side sets the size and the rest is split into two bars. At 1920x1080 the height
  // limits: 1080 * 4 / 3 = 1440 wide, and (1920 - 1440) / 2 = 240. At 1280x1024 the width limits:
  // 960 high, with 32 above. The scale is the whole part of the enlargement, 1440 / 800 = 1.8
  // giving 1, and stays 1 even for a shrunken or empty picture.
  const struct {
    const char* name;
    int32_t outW, outH;
    FitRect fit;
    int32_t scale;
  } cases[] = {
      {"FullHd", 1920, 1080, {240, 0, 1440, 1080}, 1},
      {"Exact", 800, 600, {0, 0, 800, 600}, 1},
      {"Double", 1600, 1200, {0, 0, 1600, 1200}, 2},
      {"Qhd", 2560, 1440, {320, 0, 1920, 1440}, 2},
      {"FourK", 3840, 2160, {480, 0, 2880, 2160}, 3},
      {"FiveFour", 1280, 1024, {0, 32, 1280, 960}, 1},
      {"Xga", 1024, 768, {0, 0, 1024, 768}, 1},
      {"SmallerThanPicture", 640, 480, {0, 0, 640, 480}, 1},
      {"TallWindow", 600, 1000, {0, 275, 600, 450}, 1},
      {"Empty", 0, 0, {0, 0, 0, 0}, 1},
  };
  for (const auto& c : cases) {
    const FitRect f = FitPicture(c.outW, c.outH, 800, 600);
    EXPECT_EQ(f.x, c.fit.x) << c.name;
    EXPECT_EQ(f.y, c.fit.y) << c.name;
    EXPECT_EQ(f.w, c.fit.w) << c.name;
    EXPECT_EQ(f.h, c.fit.h) << c.name;
    EXPECT_EQ(IntegerScale(f, 800, 600), c.scale) << c.name;
  }
}

TEST(WindowedScale, LargestWholeMultipleThatLeavesRoomForPanelsAndFrame) {
  // A multiple has to leave space over: 1600x1200 holds the doubled picture exactly and still
  // gives 1, while 2560x1410 leaves 210 rows beyond the doubled 1200 and gives 2. The result is 1
  // at the least, even when the usable size is 0.
  const struct {
    const char* name;
    int32_t usableW, usableH, scale;
  } cases[] = {
      {"FullHdWithPanel", 1920, 1050, 1},
      {"FullHd", 1920, 1080, 1},
      {"Qhd", 2560, 1410, 2},
      {"FourK", 3840, 2130, 3},
      {"ExactlyTwiceIsNotComfortable", 1600, 1200, 1},
      {"FiveK", 5120, 2850, 4},
      {"SmallerThanPicture", 800, 600, 1},
      {"NothingKnown", 0, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowedScale(c.usableW, c.usableH, 800, 600), c.scale) << c.name;
  }
}

TEST(WindowToGame, PointerToPicturePixelsWhereverThePictureSits) {
  // The pointer goes to output pixels, loses the picture's offset, is divided by the scale and
  // then cut to a whole pixel. At 242 in Full HD: 242 - 240 = 2, 2 / 1.8 = 1.1, so 1. At 640 of
  // 1280 units on 2560 pixels: 1280 - 320 = 960, 960 / 2.4 = 400. Results stop at 799 and 599, the
  // last pixel, not at 800 and 600.
  const struct {
    const char* name;
    float wx, wy;
    // Window units, then output pixels; the two differ on high-density screens.
    int32_t winW, winH, outW, outH;
    float gx, gy;
  } cases[] = {
      {"CentreFullHd", 960, 540, 1920, 1080, 1920, 1080, 400, 300},
      {"PictureCornerFullHd", 240, 0, 1920, 1080, 1920, 1080, 0, 0},
      {"LeftBarClampsToEdge", 100, 540, 1920, 1080, 1920, 1080, 0, 300},
      {"RightBarClampsToEdge", 1900, 1079, 1920, 1080, 1920, 1080, 799, 599},
      {"WholePixelUnderPointer", 241, 1, 1920, 1080, 1920, 1080, 0, 0},
      {"ScaledPixel", 242, 2, 1920, 1080, 1920, 1080, 1, 1},
      {"HighDensityCentre", 640, 360, 1280, 720, 2560, 1440, 400, 300},
      {"HighDensityPictureCorner", 160, 0, 1280, 720, 2560, 1440, 0, 0},
      {"ExactWindow", 123, 456, 800, 600, 800, 600, 123, 456},
      {"DoubleWindow", 246, 913, 1600, 1200, 1600, 1200, 123, 456},
  };
  for (const auto& c : cases) {
    const GamePoint p = WindowToGame(c.wx, c.wy, c.winW, c.winH, c.outW, c.outH, 800, 600);
    EXPECT_FLOAT_EQ(p.x, c.gx) << c.name;
    EXPECT_FLOAT_EQ(p.y, c.gy) << c.name;
  }
}

// A warning of 400x150 keeps its shape and a desktop's size on a page of any shape: wide,
// tall, exact, high-density (two output pixels per window unit), and smaller than itself.
TEST(WarningPlacement, CentredWholeAndNeverStretched) {
  // The size wanted is 400x150 times output over window size, shrunk only when it does not fit. At
  // density 2 that is 800x300, placed at (2560 - 800) / 2 = 880. The 360-wide phone shrinks it by
  // 0.9 to 360x135, and half of the 505 spare rows is cut to 252. A page 100 high gives a width of
  // 266.7, cut to 266.
  const struct {
    const char* name;
    int32_t outW, outH, winW, winH;
    FitRect at;
  } cases[] = {
      {"DesktopWindow", 400, 150, 400, 150, {0, 0, 400, 150}},
      {"WidePage", 1920, 1080, 1920, 1080, {760, 465, 400, 150}},
      {"TallPage", 600, 1000, 600, 1000, {100, 425, 400, 150}},
      {"HighDensityPage", 2560, 1440, 1280, 720, {880, 570, 800, 300}},
      {"NarrowPhone", 360, 640, 360, 640, {0, 252, 360, 135}},
      {"ShortPage", 1000, 100, 1000, 100, {367, 0, 266, 100}},
      {"HighDensityNarrowPhone", 720, 1280, 360, 640, {0, 505, 720, 270}},
      {"Empty", 0, 0, 0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const FitRect at = WarningPlacement(c.outW, c.outH, c.winW, c.winH, 400, 150);
    EXPECT_EQ(at.x, c.at.x) << c.name;
    EXPECT_EQ(at.y, c.at.y) << c.name;
    EXPECT_EQ(at.w, c.at.w) << c.name;
    EXPECT_EQ(at.h, c.at.h) << c.name;
  }
}

// A click on a warning shown away from the window's corner reaches the picture's own pixel.
TEST(WindowToPicture, ClickOnAPlacedWarning) {
  const struct {
    const char* name;
    float wx, wy;
    int32_t winW, winH, outW, outH;
    FitRect at;
    float px, py;
  } cases[] = {
      {"Corner", 760, 465, 1920, 1080, 1920, 1080, {760, 465, 400, 150}, 0, 0},
      {"Inside", 1060, 600, 1920, 1080, 1920, 1080, {760, 465, 400, 150}, 300, 135},
      {"HighDensity", 640, 360, 1280, 720, 2560, 1440, {880, 570, 800, 300}, 200, 75},
      {"BarClampsToEdge", 10, 10, 1920, 1080, 1920, 1080, {760, 465, 400, 150}, 0, 0},
  };
  for (const auto& c : cases) {
    // The placement comes from the table, not from WarningPlacement, so an error there cannot fail
    // these rows. HighDensity: 640 * 2 - 880 = 400, and the picture is drawn at twice its size, so
    // 200.
    const GamePoint p = WindowToPicture(c.wx, c.wy, c.winW, c.winH, c.outW, c.outH, c.at, 400, 150);
    EXPECT_FLOAT_EQ(p.x, c.px) << c.name;
    EXPECT_FLOAT_EQ(p.y, c.py) << c.name;
  }
}

}  // namespace
}  // namespace qd
