// Input dispatch: what keys and mouse buttons do in each scene and control mode.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"
#include "shell/context.h"

namespace qd {

// The main form's key-down handler (virtual-key code, modifier mask).
void Form_KeyDown(Context& c, int16_t keyCode, int16_t shift);
// The main form's mouse-down handler (button 1 left, 2 right, 4 middle; game pixels).
void Form_MouseDown(Context& c, int16_t button, int16_t shift, float x, float y);
// A pad button, given as the key-down it stands for: in keyboard mode that key; in mouse mode
// the first press switches to keyboard mode as Alt+K does, and does nothing else.
void Form_PadDown(Context& c, int16_t keyCode, int16_t shift);
// An on-screen touch control, given as the input it stands for in the current mode: FASTER and
// SLOWER are the left and right buttons clicked in the middle of the picture in mouse mode,
// the Left and Right keys in keyboard mode; MENU is Alt+M on the title (back to mouse mode) and
// Esc elsewhere (leave the ride, approach, demo or ready screen for the title), so it never
// quits and a touch player always finds the way back to the title in mouse mode.
void Form_TouchDown(Context& c, TouchControl control);

// A file dropped onto the window: on the title waiting for input it becomes the rival (a bad
// one changes nothing and says why on standard error); anywhere else it is ignored.
void Form_FileDropped(Context& c, const std::string& path);

void StopOneShotSounds(Context& c);
void StartPlayerRun(Context& c);
void StartDemoRun(Context& c);
void StartReplay(Context& c);
void StartRide(Context& c);
void RequestAbort(Context& c);
void QuitGame(Context& c);
void EnterKeyboardMode(Context& c);
void EnterMouseMode(Context& c);

// Delivers the platform's events to the main form's handlers.
class FormEvents : public EventSink {
 public:
  explicit FormEvents(Context& c) : c_(c) {}
  void KeyDown(int16_t keyCode, int16_t shift) override;
  void PadButtonDown(int16_t keyCode, int16_t shift) override;
  void MouseDown(int16_t button, int16_t shift, float x, float y) override;
  void TouchControlDown(TouchControl control) override;
  void CloseRequested() override;
  void FileDropped(const std::string& path) override;

 private:
  Context& c_;
};

}  // namespace qd
