// Pads playing the game: the real SDL event pump with virtual controllers delivers into the
// game's own handlers, which run on the recording fake.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "shell/program_end.h"
#include "tests/pad/virtual_pad.h"
#include "tests/ride/ride_recorder.h"
#include "tests/ride/ride_scripts.h"

namespace qd::testing {
namespace {

// The fake platform, whose pumps also run SDL's: pad events reach the game in the same pumps
// as the fake's scripted keys. Rumble is logged and passed on to the pads.
class PadFake : public FakePlatform {
 public:
  explicit PadFake(SdlPlatform& sdl) : sdl_(sdl) {}
  void SetEventSink(EventSink* sink) override {
    FakePlatform::SetEventSink(sink);
    sdl_.SetEventSink(sink);
  }
  void PumpEvents() override {
    if (quietPump) {
      // The pump that starts a ride is not one of its steps: the step hooks skip it.
      quietPump = false;
      auto hook = std::move(onPump);
      onPump = nullptr;
      FakePlatform::PumpEvents();
      onPump = std::move(hook);
    } else {
      FakePlatform::PumpEvents();
    }
    sdl_.PumpEvents();
    // Controls tapped by a script go back at once, so the next tap is a new press.
    for (const auto& release : releases_) release();
    if (!releases_.empty()) SDL_JoystickUpdate();
    releases_.clear();
  }
  void Rumble() override {
    FakePlatform::Rumble();
    sdl_.Rumble();
  }
  // Holds a button down until the end of the next pump.
  void Tap(VirtualPad& pad, SDL_GameControllerButton button) {
    pad.SetButton(button, true);
    releases_.push_back([&pad, button] { pad.SetButton(button, false); });
  }
  // Pulls a trigger all the way until the end of the next pump.
  void Pull(VirtualPad& pad, SDL_GameControllerAxis trigger) {
    pad.SetTrigger(trigger, 32767);
    releases_.push_back([&pad, trigger] { pad.SetTrigger(trigger, 0); });
  }

  bool quietPump = false;

 private:
  SdlPlatform& sdl_;
  std::vector<std::function<void()>> releases_;
};

std::unique_ptr<SdlPlatform> StartSdl() {
  std::string error;
  auto platform = SdlPlatform::Create(error);
  if (!platform) ADD_FAILURE() << error;
  return platform;
}

// A game idle on its title screen whose pumps also deliver the pads'.
struct PadGame {
  PadGame() : sdl(StartSdl()), fake(*sdl), game(1, fake) {}
  std::unique_ptr<SdlPlatform> sdl;
  PadFake fake;
  TitleGameOn game;
};

// What a delivered input left behind, to compare a pad press with its key.
struct Effect {
  bool ended = false;
  std::vector<std::string> calls;
  int32_t cursor = 0;
  int16_t scene = 0, keyboardMode = 0, demoMode = 0, busy = 0, abort = 0, trackPos = 0;
  int32_t speedLevel = 0, stepInterval = 0;

  bool operator==(const Effect& o) const {
    return ended == o.ended && calls == o.calls && cursor == o.cursor && scene == o.scene &&
           keyboardMode == o.keyboardMode && demoMode == o.demoMode && busy == o.busy &&
           abort == o.abort && trackPos == o.trackPos && speedLevel == o.speedLevel &&
           stepInterval == o.stepInterval;
  }
};

std::ostream& operator<<(std::ostream& out, const Effect& e) {
  out << "ended " << e.ended << " scene " << e.scene << " keyboard " << e.keyboardMode << " demo "
      << e.demoMode << " busy " << e.busy << " abort " << e.abort << " pos " << e.trackPos
      << " level " << e.speedLevel << " interval " << e.stepInterval << " cursor " << e.cursor
      << " calls " << e.calls.size();
  return out;
}

// A state the game can be in when an input arrives.
struct Situation {
  const char* name;
  int16_t keyboardMode, scene, busy, demoMode;
};

void Arrange(GameState& s, const Situation& at) {
  s.KeyboardMode = at.keyboardMode;
  s.Scene = at.scene;
  s.Busy = at.busy;
  s.DemoMode = at.demoMode;
  if (at.scene == 2) {  // riding at level 3
    s.TrackPos = 40;
    s.SpeedLevel = 3;
    s.StepInterval = s.MinInterval + 4 * s.IntervalStep;
    s.Outcome = OutcomeRunning;
  }
}

Effect Deliver(TitleGameOn& g, const std::function<void()>& input) {
  Effect e;
  g.fake.calls.clear();
  try {
    input();
    g.c.host.PumpEvents();
  } catch (const ProgramEnd&) {
    e.ended = true;
  }
  const GameState& s = g.s;
  e.calls = g.fake.calls;
  e.cursor = g.fake.cursorCount;
  e.scene = s.Scene;
  e.keyboardMode = s.KeyboardMode;
  e.demoMode = s.DemoMode;
  e.busy = s.Busy;
  e.abort = s.AbortRequest;
  e.trackPos = s.TrackPos;
  e.speedLevel = s.SpeedLevel;
  e.stepInterval = s.StepInterval;
  return e;
}

const Situation kSituations[] = {
    {"SetUp", kFalse, -1, kFalse, 0},        {"MouseTitle", kFalse, 0, kFalse, 0},
    {"MouseReady", kFalse, 1, kFalse, 0},    {"MouseRide", kFalse, 2, kTrue, 0},
    {"KeysTitle", kTrue, 0, kFalse, 0},      {"KeysApproach", kTrue, 1, kTrue, 0},
    {"KeysReady", kTrue, 1, kFalse, 0},      {"KeysRide", kTrue, 2, kTrue, 0},
    {"KeysGoalScreen", kTrue, 2, kFalse, 0}, {"KeysDemo", kTrue, 1, kTrue, 1},
};

struct Control {
  const char* name;
  std::function<void(VirtualPad&)> press;
  int16_t key;  // the key it stands for, 0 for none
  int16_t shift;
};

void Button(VirtualPad& pad, SDL_GameControllerButton b) {
  pad.SetButton(b, true);
}

const Control kControls[] = {
    {"South", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_A); }, kKeySpace, 0},
    {"Start", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_START); }, kKeySpace, 0},
    {"West", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_X); }, kKeySpace, kShiftMask},
    {"North", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_Y); }, kKeySpace, kShiftMask},
    {"East", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_B); }, kKeyEsc, 0},
    {"Back", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_BACK); }, kKeyEsc, 0},
    {"DpadLeft", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_DPAD_LEFT); }, kKeyLeft, 0},
    {"RightShoulder", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); },
     kKeyLeft, 0},
    {"RightTrigger", [](VirtualPad& p) { p.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767); },
     kKeyLeft, 0},
    {"DpadRight", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }, kKeyRight, 0},
    {"LeftShoulder", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_LEFTSHOULDER); },
     kKeyRight, 0},
    {"LeftTrigger", [](VirtualPad& p) { p.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767); },
     kKeyRight, 0},
    {"DpadUp", [](VirtualPad& p) { Button(p, SDL_CONTROLLER_BUTTON_DPAD_UP); }, 0, 0},
    {"LeftStick", [](VirtualPad& p) { p.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768); }, 0, 0},
};

// Test output names a case by its names.
void PrintTo(const Situation& at, std::ostream* os) {
  *os << at.name;
}
void PrintTo(const Control& control, std::ostream* os) {
  *os << control.name;
}

using PadCase = std::tuple<Situation, Control>;

class PadLikeKey : public ::testing::TestWithParam<PadCase> {};

// A pad control does what its key does; in mouse mode any pad control does what Alt+K does.
TEST_P(PadLikeKey, ReachesTheSameHandlerAsItsKey) {
  // Named references rather than a structured binding: clang 14 cannot capture those.
  const auto& at = std::get<0>(GetParam());
  const auto& control = std::get<1>(GetParam());
  int16_t key = control.key;
  int16_t shift = control.shift;
  if (at.keyboardMode == kFalse && key != 0) {
    key = kKeyK;
    shift = kAltMask;
  }

  TitleGame byKey(1);
  Arrange(byKey.s, at);
  const Effect expected = Deliver(byKey, [&] {
    if (key != 0) byKey.fake.PushKey(key, shift);
  });

  PadGame byPad;
  VirtualPad pad;
  byPad.game.c.host.PumpEvents();  // the pad is opened
  ASSERT_EQ(byPad.sdl->Pads().Count(), 1);
  Arrange(byPad.game.s, at);
  const Effect got = Deliver(byPad.game, [&] { control.press(pad); });

  EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PadLikeKey,
                         ::testing::Combine(::testing::ValuesIn(kSituations),
                                            ::testing::ValuesIn(kControls)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// The first pad press in mouse mode only switches to keyboard mode, as Alt+K does: the title
// comes back with the key hints and the cursor goes; the next press plays.
TEST(PadMode, FirstPressSwitchesToKeyboardModeThenPlays) {
  PadGame g;
  VirtualPad pad;
  g.game.c.host.PumpEvents();  // the pad is opened
  ASSERT_EQ(g.game.s.KeyboardMode, kFalse);
  g.fake.Tap(pad, SDL_CONTROLLER_BUTTON_A);
  g.game.c.host.PumpEvents();
  EXPECT_EQ(g.game.s.KeyboardMode, kTrue);
  EXPECT_EQ(g.game.s.Scene, 0);
  EXPECT_EQ(g.fake.cursorCount, 0) << "shown once by the set-up, hidden once by the switch";
  EXPECT_EQ(g.game.Count(TitleLogo(g.game.s)), 1);

  g.fake.calls.clear();
  g.fake.Tap(pad, SDL_CONTROLLER_BUTTON_A);
  g.game.c.host.PumpEvents();
  EXPECT_EQ(g.game.s.Scene, 1) << "the approach ran and left the ready screen";
  EXPECT_EQ(g.game.s.Busy, kFalse);
}

class PadRide : public ::testing::Test {
 protected:
  // From the mouse-mode title to the ready screen by pad alone.
  void ToReadyScreen(VirtualPad& pad) {
    g.game.c.host.PumpEvents();  // the pads plugged in so far are opened
    for (int press = 0; press < 2; ++press) {
      g.fake.Tap(pad, SDL_CONTROLLER_BUTTON_A);
      g.game.c.host.PumpEvents();
    }
    ASSERT_EQ(g.game.s.KeyboardMode, kTrue);
    ASSERT_EQ(g.game.s.Scene, 1);
    ASSERT_EQ(g.game.s.Busy, kFalse);
  }
  void StartRide(VirtualPad& pad) {
    g.fake.Tap(pad, SDL_CONTROLLER_BUTTON_A);
    g.fake.quietPump = true;
    g.game.c.host.PumpEvents();
  }

  PadGame g;
};

// The same round trip by keys, for the time it ranks.
int32_t RoundTripByKeys() {
  TitleGame keys(1);
  Form_KeyDown(keys.c, kKeyK, kAltMask);
  Form_KeyDown(keys.c, kKeySpace, 0);
  RideRecorder rec(keys, SpeedScript(kRoundTrip, true));
  Form_KeyDown(keys.c, kKeySpace, 0);
  EXPECT_EQ(keys.s.NewRank, 1);
  return keys.s.FinalHundredths;
}

// The round trip played by pads alone reaches the goal and ranks the time the keys rank.
// Every speed control takes its turn; the pad that starts the ride is pulled out at the
// turn, a second pad plays the first half of the way back, a third is plugged in on the way
// and finishes it; the ride runs on through all of that.
TEST_F(PadRide, RoundTripByPadsReachesTheGoalAndRanksItsTime) {
  auto first = std::make_unique<VirtualPad>();
  VirtualPad second;
  std::unique_ptr<VirtualPad> third;
  ToReadyScreen(*first);

  std::vector<ScriptLine> script;
  for (const Change& ch : kRoundTrip) {
    script.push_back({ch.run, ch.pos, When::BeforeStep, PadSpeed(static_cast<int16_t>(ch.delta))});
  }
  RideRecorder rec(g.game, script);
  int turn = 0;
  rec.onPad = [&](const PlayerInput& in) {
    VirtualPad& pad = first ? *first : third ? *third : second;
    const bool faster = in.code > 0;
    switch (turn++ % 3) {
      case 0:
        g.fake.Tap(
            pad, faster ? SDL_CONTROLLER_BUTTON_RIGHTSHOULDER : SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        break;
      case 1:
        g.fake.Tap(pad,
                   faster ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        break;
      default:
        g.fake.Pull(pad,
                    faster ? SDL_CONTROLLER_AXIS_TRIGGERRIGHT : SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        break;
    }
  };
  int padsAfterTurn = -1;
  int padsAtEnd = -1;
  rec.onStep = [&](const StepFrame& f) {
    if (f.run != Leg::Return) return;
    if (first) first.reset();
    if (f.pos == 200) padsAfterTurn = g.sdl->Pads().Count();
    if (f.pos == 150) third = std::make_unique<VirtualPad>();
    if (f.pos == 3) padsAtEnd = g.sdl->Pads().Count();
  };
  StartRide(*first);

  EXPECT_EQ(rec.Unused(), 0u) << "a scripted input never found its step";
  EXPECT_EQ(padsAfterTurn, 1);
  EXPECT_EQ(padsAtEnd, 2);
  ASSERT_TRUE(rec.closed);
  EXPECT_EQ(rec.closingOutcome, OutcomeRunning) << "the goal";
  const GameState& s = g.game.s;
  EXPECT_EQ(s.NewRank, 1);
  EXPECT_EQ(s.FinalHundredths, RoundTripByKeys());
  EXPECT_EQ(s.BestTimes[1].Total, s.FinalHundredths);
  EXPECT_EQ(ReadWhole(g.game.ScorePath()).substr(0, 3 + std::to_string(s.FinalHundredths).size()),
            "1\r\n" + std::to_string(s.FinalHundredths));
  EXPECT_EQ(s.Scene, 0);
  EXPECT_EQ(g.fake.rumbles, 0) << "a goal does not rumble";
}

// A ride that fails rumbles the pad once.
TEST_F(PadRide, FailureRumblesThePad) {
  VirtualPad pad;
  ToReadyScreen(pad);
  RideRecorder rec(g.game, {});
  StartRide(pad);  // no input: the ball stops on the first climb
  ASSERT_TRUE(rec.closed);
  EXPECT_EQ(rec.closingOutcome, OutcomeStop);
  EXPECT_EQ(g.fake.rumbles, 1);
  EXPECT_EQ(pad.rumbles, 1);
}

TEST_F(PadRide, PadPulledOutMidRideLeavesTheRideRunning) {
  auto pad = std::make_unique<VirtualPad>();
  ToReadyScreen(*pad);
  RideRecorder rec(g.game, SpeedScript(kRoundTrip, true));
  rec.onStep = [&](const StepFrame& f) {
    if (f.pos == 30) pad.reset();  // held buttons and all
  };
  // South starts the ride and stays held until the pad is pulled out.
  pad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
  g.fake.quietPump = true;
  g.game.c.host.PumpEvents();
  EXPECT_EQ(g.sdl->Pads().Count(), 0);
  ASSERT_TRUE(rec.closed);
  EXPECT_EQ(rec.closingOutcome, OutcomeRunning) << "the keyboard finished the ride";
  EXPECT_EQ(g.game.s.NewRank, 1);
}

}  // namespace
}  // namespace qd::testing
