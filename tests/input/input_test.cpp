// The key and mouse decision tables: every row, the region borders, the mode switches, and
// what nested input does inside a running sequence.
#include <gtest/gtest.h>

#include <algorithm>

#include "input/input.h"
#include "shell/program_end.h"
#include "tests/ride/ride_recorder.h"

namespace qd::testing {
namespace {

// What a handler call was seen to do.
enum class Effect {
  // Reported when no platform call was logged and both the snapshot and the ghost's visibility are
  // as before.
  Nothing,
  ShowTitle,
  // AbortRequest becomes kTrue and no other snapshot field changes; the handler itself does not
  // end the sequence.
  RequestAbort,
  Quit,            // unloads the main form
  StopSoundsQuit,  // stops the one-shot sounds first
  // StepInterval falls by one IntervalStep and SpeedLevel rises by 1, both in the same call.
  SpeedUp,
  SlowDown,
  PlayerRun,  // the approach of a player ride
  // Known by two sounds in one handler call: the approach sound and the ride loop.
  DemoRun,
  Ride,
  KeyboardMode,         // with the title screen drawn again
  KeyboardModeInPlace,  // nothing drawn: a running sequence goes on
  MouseMode,
  // The ghost's visibility changes while the snapshot stays equal.
  ToggleGhost,
  // Any mix of changes that Classify cannot place. No row expects it, so an unforeseen side effect
  // fails the row.
  Unknown,
};

// Turns an effect into text so that a failed row prints names instead of numbers. The array is
// indexed by the enumerator's value, so a new effect must be added at the same place in both
// lists.
const char* Name(Effect e) {
  static const char* const names[] = {
      "Nothing",   "ShowTitle",   "RequestAbort", "Quit", "StopSoundsQuit", "SpeedUp",
      "SlowDown",  "PlayerRun",   "DemoRun",      "Ride", "KeyboardMode",   "KeyboardModeInPlace",
      "MouseMode", "ToggleGhost", "Unknown"};
  return names[static_cast<int>(e)];
}

// The state a case starts from.
struct Setting {
  bool keyboard;
  // -1 is the set-up, 0 the title, 1 the approach, ready screen and demo, 2 the ride and goal
  // screen.
  int16_t scene;
  // Tells scenes with the same number apart: scene 1 is the approach while busy and the ready
  // screen when not.
  bool busy;
  int16_t demo;
};

constexpr Setting kTitle{false, 0, false, 0};
constexpr Setting kSetUp{false, -1, false, 0};
constexpr Setting kReady{false, 1, false, 0};
constexpr Setting kApproach{false, 1, true, 0};
constexpr Setting kDemo{false, 1, true, 1};
// The demo flag is still set but nothing is busy. Esc differs here by mode: in mouse mode the key
// shows the title, in keyboard mode it requests an abort.
constexpr Setting kDemoPause{false, 1, false, 1};
constexpr Setting kRide{false, 2, true, 0};
// Shares scene 2 with the ride, and the rows below expect the ride's answers on it: Esc requests
// an abort and a left click speeds up.
constexpr Setting kGoalScreen{false, 2, false, 0};

// The same moment in keyboard mode; the other three fields are copied, so a mouse row and its
// keyboard twin differ in the mode alone.
constexpr Setting Keys(Setting s) {
  return Setting{true, s.scene, s.busy, s.demo};
}

// The part of the game state that Classify compares before and after a handler call. A new field
// has to go into the comparison and into Snap as well, or its changes pass unnoticed.
struct Snapshot {
  int16_t scene, busy, demo, keyboard, abort, outcome, trackPos;
  int32_t interval, level;
  bool operator==(const Snapshot& o) const {
    return scene == o.scene && busy == o.busy && demo == o.demo && keyboard == o.keyboard &&
           abort == o.abort && outcome == o.outcome && trackPos == o.trackPos &&
           interval == o.interval && level == o.level;
  }
};

Snapshot Snap(const GameState& s) {
  // The values are matched to the members by position, so this order must follow the declaration
  // of Snapshot.
  return {s.Scene,   s.Busy,     s.DemoMode,     s.KeyboardMode, s.AbortRequest,
          s.Outcome, s.TrackPos, s.StepInterval, s.SpeedLevel};
}

// Puts a title game into a given setting, runs one handler on it and names what happened from the
// call log and the changed state. The log is not cleared between calls, so an object serves a
// single Observe; a second one would still see the first one's calls.
class Dispatch {
 public:
  explicit Dispatch(const Setting& setting) {
    GameState& s = g.s;
    s.KeyboardMode = setting.keyboard ? kTrue : kFalse;
    s.Scene = setting.scene;
    s.Busy = setting.busy ? kTrue : kFalse;
    s.DemoMode = setting.demo;
    // Outside the title the outcome is that of a running ride, even for the set-up, so the
    // handlers see no finished ride.
    s.Outcome = setting.scene == 0 ? 0 : OutcomeRunning;
    s.SpeedLevel = 3;
    // Starts away from the fast end, so a whole step fits in either direction. A speed-up from
    // here goes to MinInterval plus 3 steps and from level 3 to 4.
    s.StepInterval = s.MinInterval + 4 * s.IntervalStep;
  }

  // Takes any callable that accepts a Context, so keys, clicks and touches share one way of being
  // judged. State and ghost are recorded first, since the handler changes them in place.
  template <typename Handler>
  Effect Observe(Handler handler) {
    const Snapshot before = Snap(g.s);
    shownBefore_ = g.ghost->shown;
    bool quit = false;
    try {
      handler(g.c);
    } catch (const ProgramEnd&) {
      // The game ends by throwing ProgramEnd, which counts here as an effect. Any other exception
      // passes through and fails the test.
      quit = true;
    }
    return Classify(before, quit);
  }

  TitleGame g{1, true};

 private:
  bool shownBefore_ = true;
  // Looks through the whole log and ignores where the call stands; only the quit check in Classify
  // depends on order.
  bool Logged(const std::string& call) const { return g.Count(call) > 0; }

  // Tests from the most telling sign to the least: quitting, then sounds, cursor and title, and
  // last the bare state. The order matters because one effect can include the signs of another;
  // for example, KeyboardMode also draws the title logo.
  Effect Classify(const Snapshot& before, bool quit) const {
    const GameState& s = g.s;
    const auto& calls = g.fake.calls;
    if (quit) {
      // The four stops must be the very first calls, in this order. The size test comes first so
      // that a short log is not read past its end. Esc on the title gives Quit in mouse mode and
      // StopSoundsQuit in keyboard mode.
      const bool stopsFirst = calls.size() >= 4 && calls[0] == Call("dsStop", {s.SndFailure}) &&
                              calls[1] == Call("dsStop", {s.SndBravo}) &&
                              calls[2] == Call("dsStop", {s.SndCue}) &&
                              calls[3] == Call("dsStop", {s.SndOpening});
      return stopsFirst ? Effect::StopSoundsQuit : Effect::Quit;
    }
    const bool approach = Logged(Call("dsPlay", {s.SndApproach}));
    const bool ride = Logged(Call("dsPlayLooping", {s.SndRideLoop}));
    // A demo runs through approach and ride within one handler call, so the pair is tested before
    // either sound alone.
    if (approach && ride) return Effect::DemoRun;
    if (approach) return Effect::PlayerRun;
    if (ride) return Effect::Ride;
    if (Logged("ShowCursor 0")) {
      // Both ways of entering keyboard mode hide the cursor. The logo tells whether the title was
      // drawn again or a running sequence was left on view.
      return Logged(TitleLogo(s)) ? Effect::KeyboardMode : Effect::KeyboardModeInPlace;
    }
    if (Logged("ShowCursor 1")) return Effect::MouseMode;
    if (Logged(TitleLogo(s))) return Effect::ShowTitle;
    // Comes before the test for leftover calls, so a toggle that also draws is still recognised.
    // The equal snapshot makes sure that it changed nothing else.
    if (g.ghost->shown != shownBefore_ && Snap(s) == before) return Effect::ToggleGhost;
    // Only state changes are left to explain from here on; a platform call that none of the tests
    // above claimed makes the effect unknown.
    if (!calls.empty()) return Effect::Unknown;
    Snapshot after = Snap(s);
    if (after == before) return Effect::Nothing;
    // The expected state is the old one with a single effect applied, and all fields are compared.
    // An abort that also altered the speed would therefore not pass as RequestAbort.
    Snapshot expected = before;
    expected.abort = kTrue;
    if (after == expected) return Effect::RequestAbort;
    // Starts again from the old state; otherwise the abort flag set above would stay in the
    // expected speed change.
    expected = before;
    expected.interval -= s.IntervalStep;
    expected.level += 1;
    if (after == expected) return Effect::SpeedUp;
    expected = before;
    expected.interval += s.IntervalStep;
    expected.level -= 1;
    if (after == expected) return Effect::SlowDown;
    return Effect::Unknown;
  }
};

// ---------------------------------------------------------------- keys

struct KeyCase {
  // Becomes part of the test's name, so it has to be unique in its table and free of spaces.
  const char* name;
  Setting setting;
  int16_t key;
  // Modifier bits, combined with OR; 0 for none.
  int16_t shift;
  Effect effect;
};

// GoogleTest prints a parameter through this operator, so a failed row shows its name and not its
// raw bytes.
std::ostream& operator<<(std::ostream& out, const KeyCase& k) {
  return out << k.name;
}

// These have to stay constant expressions: kShift | kCtrl has type int, and the braces of a row
// accept it as int16_t only because the value is known to fit.
constexpr int16_t kCtrl = kCtrlMask;
constexpr int16_t kAlt = kAltMask;
constexpr int16_t kShift = kShiftMask;

// A name starts with the input mode and goes on with the key and the place. On the keyboard-mode
// title Space plays only without Ctrl and Alt, while Shift turns it into the demo whatever else is
// held; on the ready screen Ctrl+Space still starts the ride.
const KeyCase kKeyCases[] = {
    // Mouse mode: Esc by scene and Busy, Alt+K anywhere after the set-up, without the title
    // while a sequence runs.
    {"Mouse_EscOnTheReadyScreen", kReady, kKeyEsc, 0, Effect::ShowTitle},
    {"Mouse_EscInTheApproach", kApproach, kKeyEsc, 0, Effect::RequestAbort},
    {"Mouse_EscInTheDemo", kDemo, kKeyEsc, 0, Effect::RequestAbort},
    {"Mouse_EscInTheDemoPause", kDemoPause, kKeyEsc, 0, Effect::ShowTitle},
    {"Mouse_EscInTheRide", kRide, kKeyEsc, 0, Effect::RequestAbort},
    {"Mouse_EscOnTheGoalScreen", kGoalScreen, kKeyEsc, 0, Effect::RequestAbort},
    {"Mouse_EscOnTheTitle", kTitle, kKeyEsc, 0, Effect::Quit},
    {"Mouse_ShiftCtrlAltEscOnTheTitle", kTitle, kKeyEsc, kShift | kCtrl | kAlt, Effect::Quit},
    {"Mouse_EscInTheSetUp", kSetUp, kKeyEsc, 0, Effect::Nothing},
    {"Mouse_AltKOnTheTitle", kTitle, kKeyK, kAlt, Effect::KeyboardMode},
    {"Mouse_CtrlAltKOnTheTitle", kTitle, kKeyK, kCtrl | kAlt, Effect::KeyboardMode},
    {"Mouse_AltKOnTheReadyScreen", kReady, kKeyK, kAlt, Effect::KeyboardMode},
    {"Mouse_AltKInTheApproach", kApproach, kKeyK, kAlt, Effect::KeyboardModeInPlace},
    {"Mouse_AltKInTheDemo", kDemo, kKeyK, kAlt, Effect::KeyboardModeInPlace},
    {"Mouse_AltKInTheRide", kRide, kKeyK, kAlt, Effect::KeyboardModeInPlace},
    {"Mouse_AltKOnTheGoalScreen", kGoalScreen, kKeyK, kAlt, Effect::KeyboardMode},
    {"Mouse_AltKInTheSetUpIsIgnored", kSetUp, kKeyK, kAlt, Effect::Nothing},
    {"Mouse_KWithoutAlt", kTitle, kKeyK, kCtrl, Effect::Nothing},
    {"Mouse_SpaceOnTheTitle", kTitle, kKeySpace, 0, Effect::Nothing},
    {"Mouse_SpaceOnTheReadyScreen", kReady, kKeySpace, 0, Effect::Nothing},
    {"Mouse_LeftInTheRide", kRide, kKeyLeft, 0, Effect::Nothing},
    {"Mouse_AltMOnTheTitle", kTitle, kKeyM, kAlt, Effect::Nothing},
    {"Mouse_GOnTheTitle", kTitle, kKeyG, 0, Effect::ToggleGhost},
    {"Mouse_ShiftGOnTheTitle", kTitle, kKeyG, kShift, Effect::ToggleGhost},
    {"Mouse_GInTheRide", kRide, kKeyG, 0, Effect::Nothing},
    {"Mouse_GOnTheReadyScreen", kReady, kKeyG, 0, Effect::Nothing},
    {"Mouse_GInTheSetUp", kSetUp, kKeyG, 0, Effect::Nothing},
    // Keyboard mode, ride: Shift is ignored.
    {"Keys_EscInTheRide", Keys(kRide), kKeyEsc, 0, Effect::RequestAbort},
    {"Keys_LeftInTheRide", Keys(kRide), kKeyLeft, 0, Effect::SpeedUp},
    {"Keys_ShiftLeftInTheRide", Keys(kRide), kKeyLeft, kShift, Effect::SpeedUp},
    {"Keys_RightInTheRide", Keys(kRide), kKeyRight, 0, Effect::SlowDown},
    {"Keys_LeftOnTheGoalScreen", Keys(kGoalScreen), kKeyLeft, 0, Effect::SpeedUp},
    {"Keys_SpaceInTheRide", Keys(kRide), kKeySpace, 0, Effect::Nothing},
    {"Keys_AltKInTheRide", Keys(kRide), kKeyK, kAlt, Effect::Nothing},
    {"Keys_AltMInTheRide", Keys(kRide), kKeyM, kAlt, Effect::Nothing},
    // Keyboard mode, approach, ready screen and demo.
    {"Keys_EscOnTheReadyScreen", Keys(kReady), kKeyEsc, 0, Effect::ShowTitle},
    {"Keys_EscInTheApproach", Keys(kApproach), kKeyEsc, 0, Effect::RequestAbort},
    {"Keys_EscInTheDemo", Keys(kDemo), kKeyEsc, 0, Effect::RequestAbort},
    {"Keys_EscInTheDemoPause", Keys(kDemoPause), kKeyEsc, 0, Effect::RequestAbort},
    {"Keys_LeftOnTheReadyScreen", Keys(kReady), kKeyLeft, 0, Effect::Ride},
    {"Keys_SpaceOnTheReadyScreen", Keys(kReady), kKeySpace, 0, Effect::Ride},
    {"Keys_CtrlSpaceOnTheReadyScreen", Keys(kReady), kKeySpace, kCtrl, Effect::Ride},
    {"Keys_RightOnTheReadyScreen", Keys(kReady), kKeyRight, 0, Effect::Nothing},
    {"Keys_SpaceInTheApproach", Keys(kApproach), kKeySpace, 0, Effect::Nothing},
    {"Keys_LeftInTheDemo", Keys(kDemo), kKeyLeft, 0, Effect::Nothing},
    {"Keys_AltMOnTheReadyScreen", Keys(kReady), kKeyM, kAlt, Effect::Nothing},
    // Keyboard mode, title.
    {"Keys_SpaceOnTheTitle", Keys(kTitle), kKeySpace, 0, Effect::PlayerRun},
    {"Keys_CtrlSpaceOnTheTitle", Keys(kTitle), kKeySpace, kCtrl, Effect::Nothing},
    {"Keys_AltSpaceOnTheTitle", Keys(kTitle), kKeySpace, kAlt, Effect::Nothing},
    {"Keys_ShiftSpaceOnTheTitle", Keys(kTitle), kKeySpace, kShift, Effect::DemoRun},
    {"Keys_ShiftCtrlSpaceOnTheTitle", Keys(kTitle), kKeySpace, kShift | kCtrl, Effect::DemoRun},
    {"Keys_ShiftAltSpaceOnTheTitle", Keys(kTitle), kKeySpace, kShift | kAlt, Effect::DemoRun},
    {"Keys_EscOnTheTitle", Keys(kTitle), kKeyEsc, 0, Effect::StopSoundsQuit},
    {"Keys_CtrlEscOnTheTitle", Keys(kTitle), kKeyEsc, kCtrl, Effect::StopSoundsQuit},
    {"Keys_AltMOnTheTitle", Keys(kTitle), kKeyM, kAlt, Effect::MouseMode},
    {"Keys_ShiftAltMOnTheTitle", Keys(kTitle), kKeyM, kShift | kAlt, Effect::MouseMode},
    {"Keys_MOnTheTitle", Keys(kTitle), kKeyM, 0, Effect::Nothing},
    {"Keys_LeftOnTheTitle", Keys(kTitle), kKeyLeft, 0, Effect::Nothing},
    {"Keys_AltKOnTheTitle", Keys(kTitle), kKeyK, kAlt, Effect::Nothing},
    {"Keys_GOnTheTitle", Keys(kTitle), kKeyG, 0, Effect::ToggleGhost},
    {"Keys_GInTheRide", Keys(kRide), kKeyG, 0, Effect::Nothing},
    {"Keys_GInTheDemo", Keys(kDemo), kKeyG, 0, Effect::Nothing},
    // A title drawn inside a running ride (Alt+K) is no place to change the ghost.
    {"Keys_GOnATitleInsideTheRide", Keys(Setting{false, 0, true, 0}), kKeyG, 0, Effect::Nothing},
    // Keyboard mode, set-up.
    {"Keys_EscInTheSetUp", Keys(kSetUp), kKeyEsc, 0, Effect::Nothing},
    {"Keys_SpaceInTheSetUp", Keys(kSetUp), kKeySpace, 0, Effect::Nothing},
    {"Keys_AltMInTheSetUp", Keys(kSetUp), kKeyM, kAlt, Effect::Nothing},
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, DoesWhatItsRowSays) {
  const KeyCase& k = GetParam();
  // Built anew for each row, so neither state nor logged calls carry over from another row.
  Dispatch d(k.setting);
  const Effect got = d.Observe([&](Context& c) { Form_KeyDown(c, k.key, k.shift); });
  EXPECT_STREQ(Name(got), Name(k.effect));
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyTable, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- clicks

struct ClickCase {
  const char* name;
  Setting setting;
  int16_t button;
  // Fractions are allowed so that a row can sit half a unit inside a border.
  float x, y;
  Effect effect;
};

std::ostream& operator<<(std::ostream& out, const ClickCase& k) {
  return out << k.name;
}

// Short forms that keep a row on one line. In the ride the left button speeds up, and both the
// right and the middle one slow down.
constexpr int16_t kL = kButtonLeft;
constexpr int16_t kR = kButtonRight;
constexpr int16_t kM = kButtonMiddle;

// Borders belong to no region. The ESC box spans x 695 to 770 and y 20 to 46: a click at 695.5,
// 20.5 aborts, one at x 695 does nothing because it is still in the band, and one at y 20 is
// outside the band and changes the speed. On the title x 300 is neither PLAY nor DEMO.
const ClickCase kClickCases[] = {
    // Ride: the ESC box, the rest of its band, speed clicks elsewhere.
    {"Ride_EscBox", kRide, kL, 730, 33, Effect::RequestAbort},
    {"Ride_EscBoxRightButton", kRide, kR, 730, 33, Effect::RequestAbort},
    {"Ride_EscBoxInnerCorner", kRide, kL, 695.5f, 20.5f, Effect::RequestAbort},
    {"Ride_EscBoxLeftBorder", kRide, kL, 695, 33, Effect::Nothing},
    {"Ride_EscBoxRightBorder", kRide, kL, 770, 33, Effect::Nothing},
    {"Ride_EscBandLeftOfTheBox", kRide, kL, 100, 33, Effect::Nothing},
    {"Ride_EscBandRightOfTheBox", kRide, kR, 790, 45, Effect::Nothing},
    {"Ride_TopBorderOfTheBand", kRide, kL, 730, 20, Effect::SpeedUp},
    {"Ride_BottomBorderOfTheBand", kRide, kR, 730, 46, Effect::SlowDown},
    {"Ride_LeftClick", kRide, kL, 400, 300, Effect::SpeedUp},
    {"Ride_RightClick", kRide, kR, 400, 300, Effect::SlowDown},
    {"Ride_MiddleClick", kRide, kM, 10, 590, Effect::SlowDown},
    {"Ride_ClickOnThePlayButtonPlace", kRide, kL, 200, 500, Effect::SpeedUp},
    {"GoalScreen_LeftClick", kGoalScreen, kL, 400, 300, Effect::SpeedUp},
    // Approach, ready screen, demo.
    {"Ready_EscBox", kReady, kL, 730, 33, Effect::ShowTitle},
    {"Approach_EscBox", kApproach, kL, 730, 33, Effect::RequestAbort},
    {"Demo_EscBox", kDemo, kM, 730, 33, Effect::RequestAbort},
    {"DemoPause_EscBox", kDemoPause, kL, 730, 33, Effect::RequestAbort},
    {"Ready_EscBand", kReady, kL, 300, 30, Effect::Nothing},
    {"Ready_EscBoxBorder", kReady, kL, 770, 30, Effect::Nothing},
    {"Ready_LeftClick", kReady, kL, 400, 300, Effect::Ride},
    {"Ready_RightClick", kReady, kR, 400, 300, Effect::Ride},
    {"Ready_MiddleClick", kReady, kM, 400, 300, Effect::Ride},
    {"Ready_ClickJustBelowTheBand", kReady, kL, 730, 46, Effect::Ride},
    {"Approach_Click", kApproach, kL, 400, 300, Effect::Nothing},
    {"Demo_Click", kDemo, kL, 400, 300, Effect::Nothing},
    // Title: the buttons, their borders, the mode bar.
    {"Title_Play", kTitle, kL, 200, 500, Effect::PlayerRun},
    {"Title_PlayRightButton", kTitle, kR, 200, 500, Effect::PlayerRun},
    {"Title_PlayJustLeftOf300", kTitle, kL, 299.5f, 500, Effect::PlayerRun},
    {"Title_Demo", kTitle, kL, 400, 500, Effect::DemoRun},
    {"Title_DemoJustRightOf300", kTitle, kM, 300.5f, 473, Effect::DemoRun},
    {"Title_DemoJustLeftOf498", kTitle, kL, 497.5f, 527, Effect::DemoRun},
    {"Title_Exit", kTitle, kL, 600, 500, Effect::StopSoundsQuit},
    {"Title_ExitJustRightOf498", kTitle, kR, 498.5f, 500, Effect::StopSoundsQuit},
    {"Title_X100", kTitle, kL, 100, 500, Effect::Nothing},
    {"Title_X300", kTitle, kL, 300, 500, Effect::Nothing},
    {"Title_X498", kTitle, kL, 498, 500, Effect::Nothing},
    {"Title_X698", kTitle, kL, 698, 500, Effect::Nothing},
    {"Title_Y472", kTitle, kL, 200, 472, Effect::Nothing},
    {"Title_Y528", kTitle, kL, 400, 528, Effect::Nothing},
    {"Title_ButtonRowLeftOfPlay", kTitle, kL, 50, 500, Effect::Nothing},
    {"Title_ButtonRowRightOfExit", kTitle, kL, 750, 500, Effect::Nothing},
    {"Title_ModeBar", kTitle, kL, 400, 558, Effect::KeyboardMode},
    {"Title_ModeBarCorner", kTitle, kR, 225.5f, 543.5f, Effect::KeyboardMode},
    {"Title_ModeBarX225", kTitle, kL, 225, 558, Effect::Nothing},
    {"Title_ModeBarX575", kTitle, kL, 575, 558, Effect::Nothing},
    {"Title_ModeBarY543", kTitle, kL, 400, 543, Effect::Nothing},
    {"Title_ModeBarY573", kTitle, kL, 400, 573, Effect::Nothing},
    {"Title_Elsewhere", kTitle, kL, 400, 300, Effect::Nothing},
    {"Title_EscBoxPlace", kTitle, kL, 730, 33, Effect::Nothing},
    // Set-up: nothing.
    {"SetUp_Play", kSetUp, kL, 200, 500, Effect::Nothing},
    {"SetUp_ModeBar", kSetUp, kL, 400, 558, Effect::Nothing},
    // Keyboard mode: every click is ignored.
    {"Keys_TitleModeBar", Keys(kTitle), kL, 400, 558, Effect::Nothing},
    {"Keys_TitlePlay", Keys(kTitle), kL, 200, 500, Effect::Nothing},
    {"Keys_TitleExit", Keys(kTitle), kL, 600, 500, Effect::Nothing},
    {"Keys_ReadyClick", Keys(kReady), kL, 400, 300, Effect::Nothing},
    {"Keys_RideClick", Keys(kRide), kL, 400, 300, Effect::Nothing},
    {"Keys_RideEscBox", Keys(kRide), kL, 730, 33, Effect::Nothing},
};

class ClickTable : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickTable, DoesWhatItsRowSays) {
  const ClickCase& k = GetParam();
  Dispatch d(k.setting);
  const Effect got =
      d.Observe([&](Context& c) { Form_MouseDown(c, k.button, kShift | kCtrl, k.x, k.y); });
  EXPECT_STREQ(Name(got), Name(k.effect));
}

INSTANTIATE_TEST_SUITE_P(Rows, ClickTable, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- touch controls

struct TouchCase {
  const char* name;
  Setting setting;
  // A touch names its control and brings no position, so this table has no border rows.
  TouchControl control;
  Effect effect;
};

std::ostream& operator<<(std::ostream& out, const TouchCase& k) {
  return out << k.name;
}

constexpr TouchControl kFaster = TouchControl::Faster;
constexpr TouchControl kSlower = TouchControl::Slower;
constexpr TouchControl kMenu = TouchControl::Menu;

// FASTER and SLOWER are the mouse's buttons in mouse mode (the ready screen starts the ride on
// any button) and the Left and Right keys in keyboard mode; MENU leaves for the title and, on
// the title, for mouse mode, and never quits.
const TouchCase kTouchCases[] = {
    {"Mouse_FasterInTheRide", kRide, kFaster, Effect::SpeedUp},
    {"Mouse_SlowerInTheRide", kRide, kSlower, Effect::SlowDown},
    {"Mouse_MenuInTheRide", kRide, kMenu, Effect::RequestAbort},
    {"Mouse_SlowerOnTheGoalScreen", kGoalScreen, kSlower, Effect::SlowDown},
    {"Mouse_FasterOnTheReadyScreen", kReady, kFaster, Effect::Ride},
    {"Mouse_SlowerOnTheReadyScreen", kReady, kSlower, Effect::Ride},
    {"Mouse_MenuOnTheReadyScreen", kReady, kMenu, Effect::ShowTitle},
    {"Mouse_FasterInTheApproach", kApproach, kFaster, Effect::Nothing},
    {"Mouse_MenuInTheApproach", kApproach, kMenu, Effect::RequestAbort},
    {"Mouse_SlowerInTheDemo", kDemo, kSlower, Effect::Nothing},
    {"Mouse_MenuInTheDemo", kDemo, kMenu, Effect::RequestAbort},
    {"Mouse_FasterOnTheTitle", kTitle, kFaster, Effect::Nothing},
    {"Mouse_SlowerOnTheTitle", kTitle, kSlower, Effect::Nothing},
    {"Mouse_MenuOnTheTitle", kTitle, kMenu, Effect::Nothing},
    {"Mouse_MenuInTheSetUp", kSetUp, kMenu, Effect::Nothing},
    {"Mouse_FasterInTheSetUp", kSetUp, kFaster, Effect::Nothing},
    {"Keys_FasterInTheRide", Keys(kRide), kFaster, Effect::SpeedUp},
    {"Keys_SlowerInTheRide", Keys(kRide), kSlower, Effect::SlowDown},
    {"Keys_MenuInTheRide", Keys(kRide), kMenu, Effect::RequestAbort},
    {"Keys_FasterOnTheReadyScreen", Keys(kReady), kFaster, Effect::Ride},
    {"Keys_SlowerOnTheReadyScreen", Keys(kReady), kSlower, Effect::Nothing},
    {"Keys_MenuOnTheReadyScreen", Keys(kReady), kMenu, Effect::ShowTitle},
    {"Keys_MenuInTheApproach", Keys(kApproach), kMenu, Effect::RequestAbort},
    {"Keys_FasterInTheDemo", Keys(kDemo), kFaster, Effect::Nothing},
    {"Keys_MenuInTheDemo", Keys(kDemo), kMenu, Effect::RequestAbort},
    {"Keys_FasterOnTheTitle", Keys(kTitle), kFaster, Effect::Nothing},
    {"Keys_SlowerOnTheTitle", Keys(kTitle), kSlower, Effect::Nothing},
    {"Keys_MenuOnTheTitle", Keys(kTitle), kMenu, Effect::MouseMode},
    {"Keys_MenuInTheSetUp", Keys(kSetUp), kMenu, Effect::Nothing},
};

class TouchTable : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchTable, DoesWhatItsRowSays) {
  const TouchCase& k = GetParam();
  Dispatch d(k.setting);
  // Goes through the same Dispatch as keys and clicks, so a touch counts as SpeedUp only if it
  // changes the state exactly as the other inputs do.
  const Effect got = d.Observe([&](Context& c) { Form_TouchDown(c, k.control); });
  EXPECT_STREQ(Name(got), Name(k.effect));
}

INSTANTIATE_TEST_SUITE_P(Rows, TouchTable, ::testing::ValuesIn(kTouchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- mode switches

// The calls after the title screen's last flip: Alt+K pumps once more than a click.
TEST(ModeSwitch, AltKPumpsOnceMoreThanTheModeBar) {
  struct Case {
    const char* name;
    bool byKey;
    // The calls expected after the last ddFlip, in order. The two lists differ by the PumpEvents
    // between ddClear and ShowCursor 0.
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      {"AltK", true, {"PumpEvents", "ddClear", "PumpEvents", "ShowCursor 0", "PumpEvents"}},
      {"ModeBar", false, {"PumpEvents", "ddClear", "ShowCursor 0", "PumpEvents"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TitleGame g(1);
    // Kept before the switch, because the check below is about the change and not the absolute
    // count.
    const int cursorBefore = g.fake.cursorCount;
    if (k.byKey) {
      Form_KeyDown(g.c, kKeyK, kAltMask);
    } else {
      Form_MouseDown(g.c, kButtonLeft, 0, 400, 558);
    }
    const auto& calls = g.fake.calls;
    // Searching from the back finds the last flip. Its base() points one element further on, so
    // the tail starts with the call right after ddFlip.
    const auto flip = std::find(calls.rbegin(), calls.rend(), "ddFlip");
    // Without a flip, base() would be the start of the log and the tail would be all of it; the
    // test stops here instead.
    ASSERT_NE(flip, calls.rend());
    std::vector<std::string> tail(flip.base(), calls.end());
    for (std::string& call : tail) {
      // Drops the arguments of ddClear, since only the order of the calls is compared. The search
      // at position 0 matches the call only at the start of the line.
      if (call.rfind("ddClear ", 0) == 0) call = "ddClear";
    }
    EXPECT_EQ(tail, k.tail);
    EXPECT_EQ(g.s.KeyboardMode, kTrue);
    // The cursor's visibility is a count, as with the Windows call, so a switch must lower it
    // exactly once or one later ShowCursor 1 would not bring it back.
    EXPECT_EQ(g.fake.cursorCount, cursorBefore - 1);
    EXPECT_EQ(g.s.Scene, 0);
  }
}

TEST(ModeSwitch, AltMShowsTheCursorAtTheScreenCentre) {
  TitleGame g(2);
  // Alt+M does nothing on a title in mouse mode, so the game is put into keyboard mode first.
  Form_KeyDown(g.c, kKeyK, kAltMask);
  const int hidden = g.fake.cursorCount;
  Form_KeyDown(g.c, kKeyM, kAltMask);
  EXPECT_EQ(g.s.KeyboardMode, kFalse);
  EXPECT_EQ(g.fake.cursorCount, hidden + 1);
  // 512, 384 is the middle of a 1024 by 768 screen.
  EXPECT_EQ(g.fake.cursorX, 512);
  EXPECT_EQ(g.fake.cursorY, 384);
  const auto& calls = g.fake.calls;
  // Guards the step of four back from the end, which needs at least that many calls.
  ASSERT_GE(calls.size(), 4u);
  const std::vector<std::string> tail(calls.end() - 4, calls.end());
  // The order is part of the check: the cursor is shown first, then moved to the centre, and the
  // events are pumped after that.
  EXPECT_EQ(tail, (std::vector<std::string>{"PumpEvents", "ShowCursor 1", "SetCursorPos 512 384",
                                            "PumpEvents"}));
}

// ---------------------------------------------------------------- the event sink

TEST(FormEvents, DeliversEachEventToItsHandler) {
  // Sends input through the fake's queue instead of calling a handler: a push only stores the
  // event, and PumpEvents delivers it. The steps share one game, each starting in the mode the one
  // before left.
  TitleGame g(1);
  g.fake.PushMouse(kButtonLeft, 400, 558);  // the mode bar
  g.fake.PumpEvents();
  EXPECT_EQ(g.s.KeyboardMode, kTrue);
  g.fake.PushKey(kKeyM, kAltMask);
  g.fake.PumpEvents();
  EXPECT_EQ(g.s.KeyboardMode, kFalse);
  // Counts run over the whole log, so one of each shows that neither switch ran twice.
  EXPECT_EQ(g.Count("ShowCursor 0"), 1);
  EXPECT_EQ(g.Count("ShowCursor 1"), 1);

  g.fake.PushMouse(kButtonLeft, 400, 558);
  g.fake.PumpEvents();
  EXPECT_EQ(g.s.KeyboardMode, kTrue);
  g.fake.PushTouch(TouchControl::Menu);  // the way back from the mode bar's keyboard mode
  g.fake.PumpEvents();
  EXPECT_EQ(g.s.KeyboardMode, kFalse);
  // The second time since the start of the test: once for Alt+M and once for MENU.
  EXPECT_EQ(g.Count("ShowCursor 1"), 2);

  g.fake.PushClose();
  // Closing the window ends the game by an exception thrown out of the pump, so it has to be the
  // last step here.
  EXPECT_THROW(g.fake.PumpEvents(), ProgramEnd);
  // The drawing side is shut down once, even though the exception leaves the pump early.
  EXPECT_EQ(g.Count("ddQuit"), 1);
}

}  // namespace
}  // namespace qd::testing
