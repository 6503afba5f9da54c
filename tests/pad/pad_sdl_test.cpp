// Pads through the real SDL event pump (dummy drivers, virtual controllers): the button and
// trigger table, no repeats, trigger thresholds, hot-plugging, several pads, rumble, mappings
// from SDL_GAMECONTROLLERCONFIG, and pressing OK in the warning window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_warning_window.h"
#include "tests/pad/virtual_pad.h"
#include "tests/platform/scoped_env.h"
#include "tests/platform/sdl_test_support.h"

namespace qd::testing {
namespace {

struct Delivered {
  enum Kind { Key, Pad } kind;
  int16_t code;
  int16_t shift;
  bool operator==(const Delivered& o) const {
    return kind == o.kind && code == o.code && shift == o.shift;
  }
};

std::ostream& operator<<(std::ostream& out, const Delivered& d) {
  return out << (d.kind == Delivered::Pad ? "pad " : "key ") << d.code << "/" << d.shift;
}

class RecordingSink : public EventSink {
 public:
  void KeyDown(int16_t keyCode, int16_t shift) override {
    got.push_back({Delivered::Key, keyCode, shift});
  }
  void PadButtonDown(int16_t keyCode, int16_t shift) override {
    got.push_back({Delivered::Pad, keyCode, shift});
  }
  void MouseDown(int16_t, int16_t, float, float) override {}
  void CloseRequested() override {}
  std::vector<Delivered> got;
};

class PadPump : public SdlPlatformTest {
 protected:
  void SetUp() override {
    SdlPlatformTest::SetUp();
    platform->SetEventSink(&sink);
  }
  void TearDown() override {
    pads.clear();
    SdlPlatformTest::TearDown();
  }
  // Plugs a pad in and lets the pump open it.
  VirtualPad& Plug(bool rumble = true) {
    pads.push_back(std::make_unique<VirtualPad>(rumble));
    Pump();
    return *pads.back();
  }
  void Pump() { platform->PumpEvents(); }
  // Presses and lets go of a button, pumping after each.
  void Tap(VirtualPad& pad, SDL_GameControllerButton button) {
    pad.SetButton(button, true);
    Pump();
    pad.SetButton(button, false);
    Pump();
  }

  RecordingSink sink;
  std::vector<std::unique_ptr<VirtualPad>> pads;
};

struct ButtonCase {
  const char* name;
  SDL_GameControllerButton button;
  std::vector<Delivered> expected;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
  *os << c.name;
}

const Delivered kSpace{Delivered::Pad, kKeySpace, 0};
const Delivered kShiftSpace{Delivered::Pad, kKeySpace, kShiftMask};
const Delivered kEsc{Delivered::Pad, kKeyEsc, 0};
const Delivered kFaster{Delivered::Pad, kKeyLeft, 0};
const Delivered kSlower{Delivered::Pad, kKeyRight, 0};

const ButtonCase kButtonCases[] = {
    {"South", SDL_CONTROLLER_BUTTON_A, {kSpace}},
    {"Start", SDL_CONTROLLER_BUTTON_START, {kSpace}},
    {"West", SDL_CONTROLLER_BUTTON_X, {kShiftSpace}},
    {"North", SDL_CONTROLLER_BUTTON_Y, {kShiftSpace}},
    {"East", SDL_CONTROLLER_BUTTON_B, {kEsc}},
    {"Back", SDL_CONTROLLER_BUTTON_BACK, {kEsc}},
    {"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {kFaster}},
    {"RightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {kFaster}},
    {"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {kSlower}},
    {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {kSlower}},
    {"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, {}},
    {"DpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, {}},
    {"Guide", SDL_CONTROLLER_BUTTON_GUIDE, {}},
    {"LeftStickClick", SDL_CONTROLLER_BUTTON_LEFTSTICK, {}},
    {"RightStickClick", SDL_CONTROLLER_BUTTON_RIGHTSTICK, {}},
};

class PadButton : public PadPump, public ::testing::WithParamInterface<ButtonCase> {};

// A held button gives one key-down however many pumps it stays down, and its release none.
TEST_P(PadButton, GivesItsKeyOncePerPress) {
  VirtualPad& pad = Plug();
  pad.SetButton(GetParam().button, true);
  for (int i = 0; i < 5; ++i) Pump();
  pad.SetButton(GetParam().button, false);
  Pump();
  EXPECT_EQ(sink.got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Mapping, PadButton, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TriggerCase {
  const char* name;
  std::vector<int16_t> positions;  // one per pump
  int presses;
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
  *os << c.name;
}

const TriggerCase kTriggerCases[] = {
    {"BelowThePressPoint", {0, 8000, 16383, 12000, 0}, 0},
    {"AtThePressPoint", {0, kTriggerPress, 0}, 1},
    {"HeldAllTheWay", {32767, 32767, 32767, 32767}, 1},
    {"WobbleAboveTheReleasePoint", {20000, 9000, 20000, 8192, 30000}, 1},
    {"ReleasedThenPressedAgain", {20000, 8191, 20000, 0, 32767}, 3},
    {"SlowPullAndLetGo", {4000, 10000, 17000, 25000, 17000, 10000, 4000, 0}, 1},
};

class PadTrigger : public PadPump, public ::testing::WithParamInterface<TriggerCase> {};

// A trigger acts when pulled past half way and again only after coming back below a quarter.
TEST_P(PadTrigger, ActsOncePerPullPastTheThreshold) {
  for (const auto& [axis, key] : {std::pair{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFaster},
                                  std::pair{SDL_CONTROLLER_AXIS_TRIGGERLEFT, kSlower}}) {
    sink.got.clear();
    VirtualPad& pad = Plug();
    for (int16_t position : GetParam().positions) {
      pad.SetTrigger(axis, position);
      Pump();
    }
    EXPECT_EQ(sink.got, std::vector<Delivered>(GetParam().presses, key)) << "axis " << axis;
    pads.clear();
    Pump();
  }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, PadTrigger, ::testing::ValuesIn(kTriggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PadPump, SticksDoNothing) {
  VirtualPad& pad = Plug();
  for (auto axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                    SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY}) {
    for (int16_t v : {int16_t{-32768}, int16_t{32767}, int16_t{0}}) {
      pad.SetAxis(axis, v);
      Pump();
    }
  }
  EXPECT_TRUE(sink.got.empty());
}

// Pads come and go at any time; a pad pulled out takes nothing else with it.
TEST_F(PadPump, PadsArePluggedAndPulledAtAnyTime) {
  EXPECT_EQ(platform->Pads().Count(), 0);
  VirtualPad& first = Plug();
  VirtualPad& second = Plug();
  EXPECT_EQ(platform->Pads().Count(), 2);
  Tap(first, SDL_CONTROLLER_BUTTON_A);
  Tap(second, SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(sink.got, (std::vector<Delivered>{kSpace, kEsc}));

  // Pulled out while its button is held: nothing more comes from it.
  first.SetButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  first.Unplug();
  Pump();
  EXPECT_EQ(platform->Pads().Count(), 1);
  Tap(second, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_EQ(sink.got, (std::vector<Delivered>{kSpace, kEsc, kSlower}));

  second.Unplug();
  Pump();
  EXPECT_EQ(platform->Pads().Count(), 0);
  VirtualPad& third = Plug();
  EXPECT_EQ(platform->Pads().Count(), 1);
  Tap(third, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(sink.got.back(), kFaster);
}

// Two pads held at once act independently: each press counts.
TEST_F(PadPump, TwoPadsHoldingTheSameButtonEachCount) {
  VirtualPad& a = Plug();
  VirtualPad& b = Plug();
  a.SetButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  Pump();
  b.SetButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  a.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  b.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Pump();
  Pump();
  EXPECT_EQ(sink.got, std::vector<Delivered>(4, kFaster));
}

TEST_F(PadPump, RumbleReachesEveryPadThatHasOne) {
  VirtualPad& withMotor = Plug(true);
  VirtualPad& without = Plug(false);
  platform->Rumble();
  EXPECT_EQ(withMotor.rumbles, 1);
  EXPECT_EQ(without.rumbles, 0);
  Tap(without, SDL_CONTROLLER_BUTTON_A);  // the pad without a motor still plays
  EXPECT_EQ(sink.got, std::vector<Delivered>{kSpace});
}

TEST_F(PadPump, RumbleWithoutPadsDoesNothing) {
  platform->Rumble();
  Pump();
  EXPECT_TRUE(sink.got.empty());
}

// A small warning picture: grey, with its OK button in the middle.
bool SmallWarning(const std::string&, const std::string&, FileFault, bool, WarningArt& out) {
  out.picture.width = 60;
  out.picture.height = 40;
  out.picture.pixels.assign(60 * 40, 1);
  out.picture.colors[1] = PaletteEntry{192, 192, 192, 0};
  out.okX = 20;
  out.okY = 10;
  out.okW = 20;
  out.okH = 20;
  return true;
}

struct OkButtonCase {
  const char* name;
  SDL_GameControllerButton button;
  bool pressesOk;
};

void PrintTo(const OkButtonCase& c, std::ostream* os) {
  *os << c.name;
}

const OkButtonCase kOkButtonCases[] = {
    {"South", SDL_CONTROLLER_BUTTON_A, true},
    {"East", SDL_CONTROLLER_BUTTON_B, true},
    {"West", SDL_CONTROLLER_BUTTON_X, false},
    {"Start", SDL_CONTROLLER_BUTTON_START, false},
};

class WarningWindowPad : public PadPump, public ::testing::WithParamInterface<OkButtonCase> {
 protected:
  // Presses the case's button on the pad a moment after the window is up.
  static Uint32 SDLCALL PressLater(Uint32, void* self) {
    auto* test = static_cast<WarningWindowPad*>(self);
    test->pads.back()->SetButton(test->GetParam().button, true);
    return 0;
  }
  // Closes the window as the window system would, when nothing else has.
  static Uint32 SDLCALL CloseLater(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
  }
};

// The pad is plugged in but not yet opened when the warning comes (a warning before the
// game's first pump): the window opens it and takes South or East as OK, nothing else.
TEST_P(WarningWindowPad, SouthOrEastPressOk) {
  platform->SetWarningArt(&SmallWarning);
  pads.push_back(std::make_unique<VirtualPad>());
  const SDL_TimerID press = SDL_AddTimer(300, &PressLater, this);
  const uint32_t closeAfterMs = GetParam().pressesOk ? 20000 : 1500;
  const SDL_TimerID close = SDL_AddTimer(closeAfterMs, &CloseLater, nullptr);
  ASSERT_NE(press, 0);
  ASSERT_NE(close, 0);
  ::testing::internal::CaptureStderr();
  platform->WarningBox("a warning", "Quillamar Dervosk", FileFault::kUnknown);
  ::testing::internal::GetCapturedStderr();
  // A pending close timer means the window ended before it, by the pad.
  const bool closedByPad = SDL_RemoveTimer(close) == SDL_TRUE;
  SDL_RemoveTimer(press);
  EXPECT_EQ(closedByPad, GetParam().pressesOk);
  EXPECT_EQ(platform->Pads().Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, WarningWindowPad, ::testing::ValuesIn(kOkButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SDL reads SDL_GAMECONTROLLERCONFIG from the environment when the pads start, so a player's
// own mapping for a pad SDL does not know is used.
TEST(PadConfig, MappingFromTheEnvironmentIsRead) {
  const char* guid = "03000000aa1100002233000011010000";
  const std::string line = std::string(guid) + ",Player Mapped Pad,a:b1,b:b0,x:b3,y:b2,";
  std::string found;
  {
    const ScopedEnv config("SDL_GAMECONTROLLERCONFIG", line.c_str());
    std::string error;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::Create(error);
    ASSERT_NE(platform, nullptr) << error;
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    found = mapping ? mapping : "";
    SDL_free(mapping);
  }
  EXPECT_EQ(found.rfind(line, 0), 0u) << found;
}

}  // namespace
}  // namespace qd::testing
