// Host services: clock, event pump (keys, clicks, dropped files), warning box, cursor, Esc test,
// single instance, screen, folders, pad rumble.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_fault.h"

namespace qd {

// Modifier bits of a key or mouse event.
constexpr int16_t kShiftMask = 1;
constexpr int16_t kCtrlMask = 2;
constexpr int16_t kAltMask = 4;

// Virtual-key codes the game reads.
constexpr int16_t kKeyEsc = 27;
constexpr int16_t kKeySpace = 32;
constexpr int16_t kKeyLeft = 37;
constexpr int16_t kKeyRight = 39;
constexpr int16_t kKeyG = 71;
constexpr int16_t kKeyK = 75;
constexpr int16_t kKeyM = 77;
constexpr int16_t kKeyR = 82;
constexpr int16_t kKeyX = 88;

// Mouse buttons.
constexpr int16_t kButtonLeft = 1;
constexpr int16_t kButtonRight = 2;
constexpr int16_t kButtonMiddle = 4;

// The on-screen controls of a touch screen (the page in a phone's browser). Values travel
// through the platform's event queue as small integers.
enum class TouchControl : int16_t {
  Faster = 1,  // the right thumb: the left button, or the Left key in keyboard mode
  Slower = 2,  // the left thumb: the right button, or the Right key in keyboard mode
  Menu = 3,    // leaves what runs for the title, and the keyboard mode for the mouse mode
};

// The game's handlers that the pump delivers events to.
class EventSink {
 public:
  virtual ~EventSink() = default;
  // A key went down (auto-repeats included): virtual-key code and modifier mask.
  virtual void KeyDown(int16_t keyCode, int16_t shift) = 0;
  // A pad button went down: the key-down it stands for (no repeats while it is held).
  virtual void PadButtonDown(int16_t keyCode, int16_t shift) = 0;
  // A mouse button went down at (x, y) in 800x600 game pixels.
  virtual void MouseDown(int16_t button, int16_t shift, float x, float y) = 0;
  // An on-screen touch control was tapped; a sink without touch controls ignores it.
  virtual void TouchControlDown(TouchControl /*control*/) {}
  // The window system asked the main window to close.
  virtual void CloseRequested() = 0;
  // A file was dropped onto the window: its path, UTF-8. Sinks that take no files ignore it.
  virtual void FileDropped(const std::string& path) { (void)path; }
};

struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Seconds since the program started; monotonic, never goes backwards. A double keeps it
  // exact to far below a hundredth however long the program runs.
  virtual double Clock() = 0;
  // Where PumpEvents delivers events; nullptr drops them.
  virtual void SetEventSink(EventSink* sink) = 0;
  // Delivers pending key, mouse and window events to the sink, then returns.
  virtual void PumpEvents() = 0;
  // Sleeps until an event is pending or a short while has passed (the idle title screen).
  virtual void WaitForEvent() = 0;
  // A modal warning box with one OK button; returns when it is closed. fault: what a failed
  // save met, for the line that tells the player how to mend it (kUnknown when not known or
  // not about a file).
  virtual void WarningBox(const std::string& text, const std::string& caption, FileFault fault) = 0;
  // Raises (true) or lowers (false) the cursor's display count; returns the new count.
  virtual int32_t ShowCursor(bool show) = 0;
  // Puts the pointer at a point in screen pixels.
  virtual void SetCursorPos(int32_t x, int32_t y) = 0;
  // Whether the Esc key is held down at this moment.
  virtual bool EscHeld() = 0;
  // Whether another copy of the game is already running.
  virtual bool AnotherInstanceRunning() = 0;
  // The desktop size in pixels.
  virtual ScreenSize DesktopSize() = 0;
  // The program's directory, ending in the path separator.
  virtual std::string ProgramDirectory() = 0;
  // The per-user data directory, ending in the path separator ("" when there is none). It is
  // only named here, not made: the first save into it makes it.
  virtual std::string UserDataDirectory() = 0;
  // Whether this copy was built or installed for installing (an installer marks the copy it
  // lays down): it keeps the player's files in the per-user data directory, never beside
  // itself, whoever runs it.
  virtual bool InstalledCopy() = 0;
  // A short rumble of every pad that can; nothing happens where none can.
  virtual void Rumble() = 0;
  // Whether the player reads Japanese (the system's language says so); everyone else gets
  // the game's own lines with an English line beside them.
  virtual bool ReadsJapanese() = 0;
};

}  // namespace qd
