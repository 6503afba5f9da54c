// Follows a running ride through the fake's hooks: feeds scripted inputs at given track
// positions and records every step's frame and the state the closing scene starts from.
#pragma once

#include <functional>
#include <vector>

#include "tests/ride/title_fixture.h"

namespace qd::testing {

enum class Leg { Out, Return };
// BeforeStep: in the pump at the top of the step that moves the ball to the position, so the
// input counts in that step. AfterFrame: in the pump after that position's frame was flipped.
// TimedPump: in the extra pump of return position 2, before the clock is read.
enum class When { BeforeStep, AfterFrame, TimedPump };

struct PlayerInput {
  enum Kind { Click, Key, HoldEsc } kind;
  int16_t code = 0;  // button or key code
  int16_t shift = 0;
  float x = 400, y = 300;
};

inline PlayerInput LeftClick() {
  return {PlayerInput::Click, kButtonLeft};
}
inline PlayerInput RightClick() {
  return {PlayerInput::Click, kButtonRight};
}
inline PlayerInput EscBoxClick() {
  return {PlayerInput::Click, kButtonLeft, 0, 730, 33};
}
inline PlayerInput KeyPress(int16_t key, int16_t shift = 0) {
  return {PlayerInput::Key, key, shift};
}
inline PlayerInput HoldEsc() {
  return {PlayerInput::HoldEsc};
}

struct ScriptLine {
  Leg run;
  int16_t pos;
  When when;
  PlayerInput input;
  int times = 1;
};

// One drawn step, as the wait at its end finds it.
struct StepFrame {
  Leg run;
  int16_t pos;
  int32_t level;
  int16_t overheats;
  int32_t interval;
};

class RideRecorder {
 public:
  // For a player ride, make it on the ready screen. For a demo, make it on the title with
  // afterPause true: it wakes when the demo's one-second pause ends.
  RideRecorder(TitleGame& game, std::vector<ScriptLine> script, bool afterPause = false)
      : g_(game), script_(std::move(script)), armed_(!afterPause) {
    g_.fake.onPump = [this] { OnPump(); };
    g_.fake.onWait = [this] { OnWait(); };
    lastFlips_ = g_.fake.flips;
  }
  ~RideRecorder() {
    g_.fake.onPump = nullptr;
    g_.fake.onWait = nullptr;
  }

  std::vector<StepFrame> frames;
  // Runs at every recorded step, before its wait.
  std::function<void(const StepFrame&)> onStep;
  // The state the closing scene found: recorded at its first pump.
  bool closed = false;
  int16_t closingOutcome = -1;
  int16_t closingPos = -1;
  // The clock and the ride's start time at the extra pump of return position 2.
  bool timedPumpSeen = false;
  double clockAtTimedPump = 0;
  double clockAtTurn = 0;  // the first return pump: the split time was just taken
  // Script lines that never found their moment.
  size_t Unused() const { return script_.size(); }

 private:
  bool Riding() const {
    const GameState& s = g_.s;
    return s.Busy != kFalse && s.Outcome == OutcomeRunning;
  }

  void OnPump() {
    if (!armed_ || skipPump_) {
      skipPump_ = false;
      return;
    }
    const bool flipped = g_.fake.flips != lastFlips_;
    lastFlips_ = g_.fake.flips;
    if (!Riding()) {
      if (!closed) {
        closed = true;
        closingOutcome = g_.s.Outcome;
        closingPos = g_.s.TrackPos;
      }
      return;
    }
    if (flipped) {
      lastWasTop_ = false;
      Feed(run_, g_.s.TrackPos, When::AfterFrame);
      return;
    }
    // Two pumps with no frame between: the turn (outward), or the timed pump at position 2.
    if (lastWasTop_ && run_ == Leg::Return) {
      timedPumpSeen = true;
      clockAtTimedPump = g_.fake.Clock();
      Feed(run_, g_.s.TrackPos, When::TimedPump);
      return;
    }
    if (lastWasTop_) {
      run_ = Leg::Return;
      clockAtTurn = g_.fake.Clock();
    }
    lastWasTop_ = true;
    const int16_t arriving = g_.s.TrackPos + (run_ == Leg::Out ? 1 : -1);
    Feed(run_, arriving, When::BeforeStep);
  }

  void OnWait() {
    if (!armed_ && g_.s.TrackPos == kApproachPoints) {
      armed_ = true;  // the pause after the approach; its own pump comes next
      skipPump_ = true;
      lastFlips_ = g_.fake.flips;
      return;
    }
    if (!armed_ || !Riding()) return;
    const GameState& s = g_.s;
    frames.push_back({run_, s.TrackPos, s.SpeedLevel, s.OverheatCount, s.StepInterval});
    if (onStep) onStep(frames.back());
  }

  void Feed(Leg run, int16_t pos, When when) {
    for (size_t i = 0; i < script_.size();) {
      const ScriptLine& line = script_[i];
      if (line.run != run || line.pos != pos || line.when != when) {
        ++i;
        continue;
      }
      for (int n = 0; n < line.times; ++n) Push(line.input);
      script_.erase(script_.begin() + static_cast<long>(i));
    }
  }

  void Push(const PlayerInput& in) {
    switch (in.kind) {
      case PlayerInput::Click:
        g_.fake.PushMouse(in.code, in.x, in.y, in.shift);
        break;
      case PlayerInput::Key:
        g_.fake.PushKey(in.code, in.shift);
        break;
      case PlayerInput::HoldEsc:
        g_.fake.escHeld = true;
        break;
    }
  }

  TitleGame& g_;
  std::vector<ScriptLine> script_;
  Leg run_ = Leg::Out;
  bool lastWasTop_ = false;
  int lastFlips_ = 0;
  bool armed_;
  bool skipPump_ = false;
};

}  // namespace qd::testing
