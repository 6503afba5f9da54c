// Alt+K in mouse mode while an approach, ride, demo or failure scene runs: the mode changes,
// the sequence runs on unchanged under the keys, and nothing else starts inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "input/input.h"
#include "shell/program_end.h"
#include "tests/ride/ride_scripts.h"

namespace qd::testing {
namespace {

enum class Start { Approach, ReadyScreen, Ride, Demo };

// Where a run is at one of its waits.
struct Moment {
  const GameState& s;
  Leg leg;
  bool zooming;  // the failure scene's title zoom
};

// What Esc after the switch does.
enum class EscAfter {
  Aborts,   // the running approach, ride or demo ends on the title
  Ignored,  // the scene runs to its end as without it (failure scene, the ready screen's pump)
  Quits,    // the title is on view, whose Esc quits
};

struct AltKCase {
  const char* name;
  Start start;
  std::vector<Change> changes;  // the player's speed inputs during the ride
  std::function<bool(const Moment&)> when;
  int levelChange;  // what Left, Left, Right after the switch do to SpeedLevel
  EscAfter esc;
  // A drawing call that must come after the switch: the screens name the keys from then on.
  std::function<std::string(const GameState&)> shownAfter;
};

std::ostream& operator<<(std::ostream& out, const AltKCase& k) {
  return out << k.name;
}

bool Riding(const GameState& s) {
  return s.Scene == 2 && s.Busy != kFalse && s.Outcome == OutcomeRunning;
}

// A ride that overheats early, into the failure scene.
const std::vector<Change> kOverheat = {{Leg::Out, 5, 12}};

bool InApproachAt(const Moment& m, int16_t pos) {
  return m.s.Scene == 1 && m.s.Busy && m.s.DemoMode == 0 && m.s.TrackPos == pos;
}
std::string PushPrompt(const GameState& s) {
  return Call("ddBltFast", {0, 328, 246, 150, 85, s.SurfCOMENT, 0, 170, 1});  // "Ready PUSH!"
}
std::string KeyboardBanner(const GameState& s) {
  return Call("ddBltFast", {0, 340, 550, 430, 32, s.SurfDemoPlay, 0, 0, 0});
}
std::string HintsIntoTitle(const GameState& s) {
  return Call("ddBitBlt", {s.SurfSETT, 100, 452, 598, 20, s.SurfKEYBOARD, 0, 0, 0});
}
std::string HintsOnScreen(const GameState& s) {
  return Call("ddBitBlt", {0, 100, 452, 598, 20, s.SurfKEYBOARD, 0, 0, 0});
}

const AltKCase kCases[] = {
    {"Approach",
     Start::Approach,
     {},
     [](const Moment& m) { return InApproachAt(m, 8); },
     0,
     EscAfter::Aborts,
     PushPrompt},
    // At the approach's last step the keys arrive in the pump of the ready screen itself.
    {"ApproachEnd",
     Start::Approach,
     {},
     [](const Moment& m) { return InApproachAt(m, 19); },
     0,
     EscAfter::Ignored,
     PushPrompt},
    {"ReadyScreen", Start::ReadyScreen, {}, nullptr, 0, EscAfter::Quits, HintsOnScreen},
    {"RideOut", Start::Ride, kRoundTrip,
     [](const Moment& m) { return Riding(m.s) && m.leg == Leg::Out && m.s.TrackPos == 10; }, 1,
     EscAfter::Aborts, HintsOnScreen},
    {"RideBack", Start::Ride, kRoundTrip,
     [](const Moment& m) { return Riding(m.s) && m.leg == Leg::Return && m.s.TrackPos == 150; }, 1,
     EscAfter::Aborts, HintsOnScreen},
    {"Demo",
     Start::Demo,
     {},
     [](const Moment& m) { return m.s.Scene == 1 && m.s.Busy && m.s.TrackPos == 30; },
     0,
     EscAfter::Aborts,
     KeyboardBanner},
    {"FailureZoom", Start::Ride, kOverheat, [](const Moment& m) { return m.zooming && m.s.Busy; },
     1, EscAfter::Ignored, HintsIntoTitle},
};

// One run of a case from the mouse-mode title; keys are pressed at the case's moment (none
// for the run to compare with).
struct Played {
  std::vector<std::string> trace;  // one line per wait: scene, busy, position, outcome, speed
  size_t moment = 0;               // trace lines before the keys were pressed
  bool quit = false;
  int approaches = 0;  // approach sounds started
  int titles = 0;      // title logos drawn
  int16_t keyboardMode = kFalse;
  int16_t scene = 0;
  int16_t busy = 0;
  int shownAfter = 0;  // the case's drawing call, after the keys were pressed
};

Played Play(const AltKCase& k, const std::vector<int16_t>& keys) {
  TitleGame g(1);
  Played run;
  Leg leg = Leg::Out;
  int16_t lastPos = -1;
  bool frozen = false;  // the failure scene's frozen frame has begun
  bool zooming = false;
  bool fired = false;
  size_t scanned = 0;
  size_t callsAtMoment = 0;
  auto press = [&] {
    fired = true;
    run.moment = run.trace.size();
    callsAtMoment = g.fake.calls.size();
    if (k.start == Start::ReadyScreen) {
      g.fake.PushKey(keys[0], kAltMask);
      return;
    }
    for (size_t i = 0; i < keys.size(); ++i) g.fake.PushKey(keys[i], i == 0 ? kAltMask : 0);
  };
  g.fake.onWait = [&] {
    const GameState& s = g.s;
    for (; scanned < g.fake.calls.size(); ++scanned) {
      const std::string& call = g.fake.calls[scanned];
      frozen = frozen || call == "SetTimeKeeper 999";
      zooming = zooming || (frozen && call == "SetTimeKeeper 100");
    }
    if (Riding(s) && lastPos >= 0 && s.TrackPos < lastPos) leg = Leg::Return;
    lastPos = Riding(s) ? s.TrackPos : -1;
    run.trace.push_back(std::to_string(s.Scene) + " " + std::to_string(s.Busy) + " " +
                        std::to_string(s.TrackPos) + " " + std::to_string(s.Outcome) + " " +
                        std::to_string(s.SpeedLevel) + " " + std::to_string(s.StepInterval));
    if (Riding(s)) {
      for (const Change& ch : k.changes) {
        if (ch.run != leg || ch.pos != s.TrackPos + (leg == Leg::Out ? 1 : -1)) continue;
        for (int n = 0; n < std::abs(ch.delta); ++n) {
          if (s.KeyboardMode != kFalse) {
            g.fake.PushKey(ch.delta > 0 ? kKeyLeft : kKeyRight);
          } else {
            g.fake.PushMouse(ch.delta > 0 ? kButtonLeft : kButtonRight, 400, 300);
          }
        }
      }
    }
    if (!fired && k.when && k.when(Moment{s, leg, zooming})) press();
  };
  try {
    if (k.start == Start::Demo) {
      Form_MouseDown(g.c, kButtonLeft, 0, 400, 500);  // DEMO
    } else {
      Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);  // PLAY
      if (k.start == Start::Ride) Form_MouseDown(g.c, kButtonLeft, 0, 400, 300);
      if (k.start == Start::ReadyScreen && !keys.empty()) {
        // The title's own pump comes before it resets the scene, so the keys after Alt+K
        // come in a pump of their own, as they would once the title is on view.
        press();
        g.fake.PumpEvents();
        for (size_t i = 1; i < keys.size(); ++i) Form_KeyDown(g.c, keys[i], 0);
      }
    }
  } catch (const ProgramEnd&) {
    run.quit = true;
  }
  if (!keys.empty() && !fired) ADD_FAILURE() << k.name << ": the moment never came";
  run.approaches = g.Count(Call("dsPlay", {g.s.SndApproach}));
  run.titles = g.Count(TitleLogo(g.s));
  run.keyboardMode = g.s.KeyboardMode;
  run.scene = g.s.Scene;
  run.busy = g.s.Busy;
  if (k.shownAfter) {
    run.shownAfter =
        static_cast<int>(std::count(g.fake.calls.begin() + static_cast<long>(callsAtMoment),
                                    g.fake.calls.end(), k.shownAfter(g.s)));
  }
  return run;
}

class AltKInSequence : public ::testing::TestWithParam<AltKCase> {};

// Alt+K and then Space: the run goes on exactly as without them and no second approach starts;
// on the ready screen, where nothing runs, the title comes with its key hints.
TEST_P(AltKInSequence, SwitchesAndTheSequenceGoesOnUnchanged) {
  const AltKCase& k = GetParam();
  const Played before = Play(k, {});
  const Played run = Play(k, {kKeyK, kKeySpace});
  EXPECT_EQ(run.keyboardMode, kTrue);
  EXPECT_FALSE(run.quit);
  EXPECT_EQ(run.busy, kFalse);
  EXPECT_GE(run.shownAfter, 1)
      << "a screen drawn after the switch still shows the mouse's controls";
  if (k.start == Start::ReadyScreen) {
    EXPECT_EQ(run.titles, 1);
    EXPECT_EQ(run.scene, 1) << "Space on the title in keyboard mode plays: the ready screen";
    EXPECT_EQ(run.approaches, 2);
    return;
  }
  EXPECT_EQ(run.trace, before.trace);
  EXPECT_EQ(run.approaches, before.approaches) << "a second approach started inside the run";
  EXPECT_EQ(run.titles, before.titles) << "a title was drawn inside the run";
  EXPECT_EQ(run.scene, before.scene);
}

// Left, Left, Right after the switch: one step faster where the scene reads the speed keys
// (ride and failure scene), nothing in the approach and the demo.
TEST_P(AltKInSequence, TheSpeedKeysActAfterTheSwitch) {
  const AltKCase& k = GetParam();
  if (k.start == Start::ReadyScreen) {
    const Played run = Play(k, {kKeyK, kKeyLeft, kKeyLeft, kKeyRight});
    EXPECT_EQ(run.scene, 0) << "the title stays; the speed keys mean nothing there";
    EXPECT_EQ(run.approaches, 1);
    return;
  }
  const Played before = Play(k, {});
  const Played run = Play(k, {kKeyK, kKeyLeft, kKeyLeft, kKeyRight});
  EXPECT_FALSE(run.quit);
  if (k.levelChange == 0) {
    EXPECT_EQ(run.trace, before.trace);
    return;
  }
  ASSERT_GT(run.trace.size(), run.moment);
  ASSERT_GT(before.trace.size(), run.moment);
  auto level = [](const std::string& line) {
    int scene, busy, pos, outcome, lvl;
    std::sscanf(line.c_str(), "%d %d %d %d %d", &scene, &busy, &pos, &outcome, &lvl);
    return lvl;
  };
  EXPECT_EQ(level(run.trace[run.moment]), level(before.trace[run.moment]) + k.levelChange)
      << run.trace[run.moment] << " after, " << before.trace[run.moment] << " without the keys";
}

// Alt+K and then Esc: the running approach, ride or demo ends aborted and the title comes back;
// the failure scene runs to its end as it does with any Esc; the game never quits. On the ready
// screen the switch has brought the title, whose Esc quits, as its key hints say.
TEST_P(AltKInSequence, EscAbortsTheRunNotTheGame) {
  const AltKCase& k = GetParam();
  const Played before = Play(k, {});
  const Played run = Play(k, {kKeyK, kKeyEsc});
  EXPECT_EQ(run.quit, k.esc == EscAfter::Quits);
  if (k.esc == EscAfter::Quits) return;
  EXPECT_EQ(run.busy, kFalse);
  if (k.esc == EscAfter::Ignored) {
    EXPECT_EQ(run.trace, before.trace);
    EXPECT_EQ(run.scene, before.scene);
    return;
  }
  EXPECT_EQ(run.scene, 0);
  EXPECT_LE(run.trace.size(), run.moment + 2) << "the run went on after Esc";
  EXPECT_LT(run.trace.size(), before.trace.size());
  EXPECT_EQ(run.titles, before.titles + 1) << "the aborted run ends on the title";
}

INSTANTIATE_TEST_SUITE_P(Scenes, AltKInSequence, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Alt+K on the mouse-mode title with a key already waiting behind it (a quick player, or a
// machine too busy to pump between them): the title drawn for the switch pumps once itself, and
// what that pump starts must stand when the title returns. Space plays, and its approach's ready
// screen stays the ready screen, whose Space starts the ride, not a second approach; shift+Space
// plays the demo, which ends on its own title.
struct KeyBehindAltK {
  const char* name;
  int16_t shift;   // of the Space behind Alt+K
  int16_t scene;   // after it
  int approaches;  // approach sounds started, with one more Space after it
  bool rode;       // that Space started a ride
};

std::ostream& operator<<(std::ostream& out, const KeyBehindAltK& k) {
  return out << k.name;
}

class AltKWithKeyBehind : public ::testing::TestWithParam<KeyBehindAltK> {};

TEST_P(AltKWithKeyBehind, WhatTheTitlesPumpStartsStands) {
  const KeyBehindAltK& k = GetParam();
  TitleGame g(1);
  bool rode = false;
  g.fake.onWait = [&] { rode = rode || Riding(g.s); };
  g.fake.PushKey(kKeySpace, k.shift);
  Form_KeyDown(g.c, kKeyK, kAltMask);
  EXPECT_EQ(g.s.KeyboardMode, kTrue);
  EXPECT_EQ(g.s.Scene, k.scene);
  EXPECT_EQ(g.s.Busy, kFalse);
  EXPECT_FALSE(rode);
  bool quit = false;
  try {
    Form_KeyDown(g.c, kKeySpace, 0);
  } catch (const ProgramEnd&) {
    quit = true;
  }
  EXPECT_FALSE(quit);
  EXPECT_EQ(rode, k.rode);
  EXPECT_EQ(g.Count(Call("dsPlay", {g.s.SndApproach})), k.approaches);
}

const KeyBehindAltK kKeysBehind[] = {
    {"SpaceThenSpaceRides", 0, 1, 1, true},
    {"ShiftSpaceDemoThenSpacePlays", kShiftMask, 0, 2, false},
};

INSTANTIATE_TEST_SUITE_P(Title, AltKWithKeyBehind, ::testing::ValuesIn(kKeysBehind),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd::testing
