// Scripted player inputs shared by the ride replays: the demo's course played by hand.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/ride/ride_recorder.h"

namespace qd::testing {

// A speed input of the player: +1 speeds up, -1 slows down, before the step to pos.
struct Change {
  Leg run;
  int16_t pos;
  int delta;
};

// The demo's inputs, played by hand: a ride that comes back to the start.
inline const std::vector<Change> kRoundTrip = {
    {Leg::Out, 5, 1},      {Leg::Out, 8, 1},      {Leg::Out, 11, 1},     {Leg::Out, 14, 1},
    {Leg::Out, 17, 1},     {Leg::Out, 20, 1},     {Leg::Out, 52, 1},     {Leg::Out, 64, 1},
    {Leg::Out, 76, 1},     {Leg::Out, 100, -1},   {Leg::Out, 112, -1},   {Leg::Out, 124, -1},
    {Leg::Out, 136, -1},   {Leg::Out, 148, -1},   {Leg::Out, 170, -1},   {Leg::Out, 174, -1},
    {Leg::Out, 182, -1},   {Leg::Out, 206, -1},   {Leg::Out, 262, -1},   {Leg::Return, 266, 1},
    {Leg::Return, 262, 1}, {Leg::Return, 194, 1}, {Leg::Return, 182, 1}, {Leg::Return, 172, 1},
    {Leg::Return, 160, 1}, {Leg::Return, 148, 1}, {Leg::Return, 136, 1}, {Leg::Return, 124, 1},
    {Leg::Return, 112, 1}, {Leg::Return, 100, 1}, {Leg::Return, 70, -1}, {Leg::Return, 64, -1},
    {Leg::Return, 40, -1},
};

// The round trip with extra inputs and without the inputs at the dropped places.
inline std::vector<Change> RoundTripWith(std::vector<Change> extra, std::vector<Change> drop = {}) {
  std::vector<Change> changes;
  for (const Change& c : kRoundTrip) {
    const bool dropped = std::any_of(drop.begin(), drop.end(), [&](const Change& d) {
      return d.run == c.run && d.pos == c.pos;
    });
    if (!dropped) changes.push_back(c);
  }
  changes.insert(changes.end(), extra.begin(), extra.end());
  return changes;
}

// The changes as recorder script lines, each before its step: clicks, or the Left and Right
// keys when keys is true.
inline std::vector<ScriptLine> SpeedScript(const std::vector<Change>& changes, bool keys = false) {
  std::vector<ScriptLine> script;
  for (const Change& ch : changes) {
    PlayerInput in = keys ? KeyPress(ch.delta > 0 ? kKeyLeft : kKeyRight)
                          : (ch.delta > 0 ? LeftClick() : RightClick());
    script.push_back({ch.run, ch.pos, When::BeforeStep, in, std::abs(ch.delta)});
  }
  return script;
}

}  // namespace qd::testing
