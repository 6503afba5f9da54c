// The main form's key and mouse handlers: decision tables by control mode, scene and region.
#include "input/input.h"

#include "besttimes/ghost_store.h"
#include "ride/ghost.h"
#include "ride/replay.h"
#include "ride/ride.h"
#include "scenes/scenes.h"
#include "shell/shell.h"

namespace qd {

namespace {

constexpr int16_t kAnyScene = -100;  // matches every scene, also the set-up's -1
constexpr int16_t kSetUpScene = -1;

// A row's test, given the key's modifier mask or the mouse button.
using Condition = bool (*)(const GameState& s, int16_t shiftOrButton);
using Action = void (*)(Context& c);

bool Always(const GameState&, int16_t) {
  return true;
}
bool ReadyScreenIdle(const GameState& s, int16_t) {
  return s.Scene == 1 && s.Busy == kFalse;
}
bool RideOrBusy(const GameState& s, int16_t) {
  return s.Scene == 2 || s.Busy != kFalse;
}
bool OnTitle(const GameState& s, int16_t) {
  return s.Scene == 0;
}
bool PlayerReadyIdle(const GameState& s, int16_t) {
  return s.DemoMode == 0 && s.Busy == kFalse;
}
bool NoModifiers(const GameState&, int16_t shift) {
  return shift == 0;
}
bool ShiftHeld(const GameState&, int16_t shift) {
  return (shift & kShiftMask) != 0;
}
// The title screen waiting for input, not one drawn inside a running sequence.
bool TitleIdle(const GameState& s, int16_t) {
  return s.Busy == kFalse;
}
bool AltHeld(const GameState&, int16_t shift) {
  return (shift & kAltMask) != 0;
}
// Alt+K during the set-up would draw the title screen before the surfaces and sounds it uses
// exist, so the switch is ignored until the set-up has finished.
bool AltHeldAfterSetUp(const GameState& s, int16_t shift) {
  return s.Scene != kSetUpScene && AltHeld(s, shift);
}
bool AltHeldWhileBusy(const GameState& s, int16_t shift) {
  return s.Busy != kFalse && AltHeld(s, shift);
}

void StopSoundsAndQuit(Context& c) {
  StopOneShotSounds(c);
  QuitGame(c);
}

// Alt+K pumps events once more between the title screen and hiding the cursor.
void EnterKeyboardModeByKey(Context& c) {
  c.s.KeyboardMode = kTrue;
  ShowTitle(c);
  c.host.PumpEvents();
  c.host.ShowCursor(false);
  c.host.PumpEvents();
}

// Alt+K while an approach, ride, demo or failure scene runs: a title screen drawn inside it
// would put the ball back to the start, give Esc the title's meaning (quit) and let Space start
// a second approach inside the ride. Only the mode changes; the sequence runs on under the keys,
// draws its later screens in keyboard mode, and its own end brings the title as usual.
void EnterKeyboardModeInSequence(Context& c) {
  c.s.KeyboardMode = kTrue;
  c.host.ShowCursor(false);
}

struct KeyRow {
  int16_t keyboardMode;
  int16_t scene;
  int16_t keyCode;
  Condition when;
  Action action;
};

// The first row that matches wins; a key that matches none does nothing.
constexpr KeyRow kKeyTable[] = {
    // Mouse mode, whatever the scene.
    {kFalse, kAnyScene, kKeyEsc, ReadyScreenIdle, ShowTitle},
    {kFalse, kAnyScene, kKeyEsc, RideOrBusy, RequestAbort},
    {kFalse, kAnyScene, kKeyEsc, OnTitle, QuitGame},
    {kFalse, kAnyScene, kKeyK, AltHeldWhileBusy, EnterKeyboardModeInSequence},
    {kFalse, kAnyScene, kKeyK, AltHeldAfterSetUp, EnterKeyboardModeByKey},
    {kFalse, 0, kKeyG, TitleIdle, ToggleGhost},
    {kFalse, 0, kKeyX, TitleIdle, ClearRival},
    {kFalse, 0, kKeyR, TitleIdle, StartReplay},
    // Keyboard mode, ride.
    {kTrue, 2, kKeyEsc, Always, RequestAbort},
    {kTrue, 2, kKeyLeft, Always, SpeedUp},
    {kTrue, 2, kKeyRight, Always, SlowDown},
    // Keyboard mode, approach, ready screen and demo.
    {kTrue, 1, kKeyEsc, PlayerReadyIdle, ShowTitle},
    {kTrue, 1, kKeyEsc, Always, RequestAbort},
    {kTrue, 1, kKeyLeft, Always, StartRide},
    {kTrue, 1, kKeySpace, Always, StartRide},
    // Keyboard mode, title.
    {kTrue, 0, kKeySpace, NoModifiers, StartPlayerRun},
    {kTrue, 0, kKeySpace, ShiftHeld, StartDemoRun},
    {kTrue, 0, kKeyEsc, Always, StopSoundsAndQuit},
    {kTrue, 0, kKeyM, AltHeld, EnterMouseMode},
    {kTrue, 0, kKeyG, TitleIdle, ToggleGhost},
    {kTrue, 0, kKeyX, TitleIdle, ClearRival},
    {kTrue, 0, kKeyR, TitleIdle, StartReplay},
    // Keyboard mode, replay: only an end to it.
    {kTrue, kReplayScene, kKeyEsc, Always, RequestAbort},
};

// A screen region; every bound is strict, so a point on a border belongs to none.
struct Region {
  float left, right, top, bottom;
  bool Contains(float x, float y) const { return left < x && x < right && top < y && y < bottom; }
};

constexpr float kFar = 1.0e6f;
constexpr Region kEscBox{695, 770, 20, 46};
constexpr Region kEscBand{-kFar, kFar, 20, 46};
constexpr Region kPlayButton{100, 300, 472, 528};
constexpr Region kDemoButton{300, 498, 472, 528};
constexpr Region kExitButton{498, 698, 472, 528};
constexpr Region kButtonRow{-kFar, kFar, 472, 528};
constexpr Region kModeBar{225, 575, 543, 573};
constexpr Region kAnywhere{-kFar, kFar, -kFar, kFar};

bool LeftButton(const GameState&, int16_t button) {
  return button == kButtonLeft;
}
bool OtherButton(const GameState&, int16_t button) {
  return button != kButtonLeft;
}

struct ClickRow {
  int16_t scene;
  const Region* where;
  Condition when;  // given the button
  Action action;   // nullptr: the click does nothing
};

// Mouse mode only. The bands come before the places inside them, so a click in the ESC band
// is never a speed click or a ride start, and the button row is tested before the mode bar.
constexpr ClickRow kClickTable[] = {
    // Ride.
    {2, &kEscBox, Always, RequestAbort},
    {2, &kEscBand, Always, nullptr},
    {2, &kAnywhere, LeftButton, SpeedUp},
    {2, &kAnywhere, OtherButton, SlowDown},
    // Approach, ready screen and demo.
    {1, &kEscBox, PlayerReadyIdle, ShowTitle},
    {1, &kEscBox, Always, RequestAbort},
    {1, &kEscBand, Always, nullptr},
    {1, &kAnywhere, Always, StartRide},
    // Title.
    {0, &kPlayButton, Always, StartPlayerRun},
    {0, &kDemoButton, Always, StartDemoRun},
    {0, &kExitButton, Always, StopSoundsAndQuit},
    {0, &kButtonRow, Always, nullptr},
    {0, &kModeBar, Always, EnterKeyboardMode},
    // Replay: the ESC box ends it; nothing else does anything.
    {kReplayScene, &kEscBox, Always, RequestAbort},
};

}  // namespace

void Form_KeyDown(Context& c, int16_t keyCode, int16_t shift) {
  const GameState& s = c.s;
  const int16_t mode = s.KeyboardMode != kFalse ? kTrue : kFalse;
  for (const KeyRow& row : kKeyTable) {
    if (row.keyboardMode != mode || row.keyCode != keyCode) continue;
    if (row.scene != kAnyScene && row.scene != s.Scene) continue;
    if (!row.when(s, shift)) continue;
    row.action(c);
    return;
  }
}

void Form_MouseDown(Context& c, int16_t button, int16_t /*shift*/, float x, float y) {
  const GameState& s = c.s;
  if (s.KeyboardMode != kFalse) return;
  for (const ClickRow& row : kClickTable) {
    if (row.scene != s.Scene || !row.where->Contains(x, y)) continue;
    if (!row.when(s, button)) continue;
    if (row.action) row.action(c);
    return;
  }
}

void Form_PadDown(Context& c, int16_t keyCode, int16_t shift) {
  // A pad plays as the keyboard does; a press that found the game in mouse mode only brings
  // the keyboard mode, so it cannot also quit or start something the player has not seen.
  if (c.s.KeyboardMode == kFalse) {
    Form_KeyDown(c, kKeyK, kAltMask);
    return;
  }
  Form_KeyDown(c, keyCode, shift);
}

void Form_TouchDown(Context& c, TouchControl control) {
  // The middle of the picture: outside the ESC band and the title's buttons, so a click there
  // is a speed click in a ride, starts the ride from the ready screen and does nothing on the
  // title.
  constexpr float kMiddleX = 400;
  constexpr float kMiddleY = 300;
  const bool keyboard = c.s.KeyboardMode != kFalse;
  switch (control) {
    case TouchControl::Faster:
      if (keyboard) {
        Form_KeyDown(c, kKeyLeft, 0);
      } else {
        Form_MouseDown(c, kButtonLeft, 0, kMiddleX, kMiddleY);
      }
      break;
    case TouchControl::Slower:
      if (keyboard) {
        Form_KeyDown(c, kKeyRight, 0);
      } else {
        Form_MouseDown(c, kButtonRight, 0, kMiddleX, kMiddleY);
      }
      break;
    case TouchControl::Menu:
      if (c.s.Scene == 0) {
        Form_KeyDown(c, kKeyM, kAltMask);
      } else {
        Form_KeyDown(c, kKeyEsc, 0);
      }
      break;
  }
}

void Form_FileDropped(Context& c, const std::string& path) {
  // A ride, the ready screen or a demo goes on as it was.
  if (c.ghost == nullptr || c.s.Scene != 0 || c.s.Busy != kFalse) return;
  if (LoadRival(c, path)) RedrawGhostMarks(c);
}

void StopOneShotSounds(Context& c) {
  c.ds.dsStop(c.s.SndFailure);
  c.ds.dsStop(c.s.SndBravo);
  c.ds.dsStop(c.s.SndCue);
  c.ds.dsStop(c.s.SndOpening);
}

void StartPlayerRun(Context& c) {
  StopOneShotSounds(c);
  c.s.DemoMode = 0;
  c.s.Scene = 1;
  ++c.sequencesStarted;
  RunApproach(c);
}

void StartReplay(Context& c) {
  if (!ReplayOffered(c)) return;  // the title shows no "R replay" then
  StopOneShotSounds(c);
  c.s.DemoMode = 0;
  c.s.Scene = kReplayScene;
  ++c.sequencesStarted;
  RunReplay(c);
}

void StartDemoRun(Context& c) {
  StopOneShotSounds(c);
  c.s.DemoMode = 1;
  c.s.Scene = 1;
  ++c.sequencesStarted;
  RunDemo(c);
}

// Busy is the one guard against a second ride started from inside a running sequence.
void StartRide(Context& c) {
  if (c.s.Busy != kFalse) return;
  c.s.Scene = 2;
  ++c.sequencesStarted;
  RunRide(c);
  c.s.Scene = 0;
}

void RequestAbort(Context& c) {
  c.s.AbortRequest = kTrue;
}

void QuitGame(Context& c) {
  Form_QueryUnload(c);
}

void EnterKeyboardMode(Context& c) {
  c.s.KeyboardMode = kTrue;
  ShowTitle(c);
  c.host.ShowCursor(false);
  c.host.PumpEvents();
}

void EnterMouseMode(Context& c) {
  c.s.KeyboardMode = kFalse;
  ShowTitle(c);
  c.host.PumpEvents();
  c.host.ShowCursor(true);
  c.host.SetCursorPos(c.s.ScreenCX, c.s.ScreenCY);
  c.host.PumpEvents();
}

void FormEvents::KeyDown(int16_t keyCode, int16_t shift) {
  Form_KeyDown(c_, keyCode, shift);
}

void FormEvents::PadButtonDown(int16_t keyCode, int16_t shift) {
  Form_PadDown(c_, keyCode, shift);
}

void FormEvents::MouseDown(int16_t button, int16_t shift, float x, float y) {
  Form_MouseDown(c_, button, shift, x, y);
}

void FormEvents::TouchControlDown(TouchControl control) {
  Form_TouchDown(c_, control);
}

void FormEvents::CloseRequested() {
  Form_QueryUnload(c_);
}

void FormEvents::FileDropped(const std::string& path) {
  Form_FileDropped(c_, path);
}

}  // namespace qd
