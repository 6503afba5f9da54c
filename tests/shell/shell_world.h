// A whole program run over the recording fake: Main with a small main-form event sink.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "tests/support/fake_platform.h"
#include "tests/support/world_support.h"

namespace qd::testing {

// Closing the window unloads the main form; keys and clicks are only recorded.
class QuitSink : public EventSink {
 public:
  explicit QuitSink(Context& c) : c_(c) {}
  void KeyDown(int16_t keyCode, int16_t) override { received.push_back(keyCode); }
  void PadButtonDown(int16_t keyCode, int16_t) override { received.push_back(2000 + keyCode); }
  void MouseDown(int16_t button, int16_t, float, float) override {
    received.push_back(1000 + button);
  }
  void CloseRequested() override { Form_QueryUnload(c_); }
  std::vector<int> received;

 private:
  Context& c_;
};

class ShellWorld {
 public:
  ShellWorld();
  ~ShellWorld();

  FakePlatform fake;
  std::unique_ptr<GameState> state;
  Context c;
  MainForm form;
  QuitSink sink;
  std::string programDir;  // a fresh writable directory
  std::string userDir;     // another one

  GameState& s() { return *state; }
  // Runs Main to its end and returns the exit code; kIdle when it waited with nothing to do.
  static constexpr int kIdle = -100;
  int Run();
  // The same with other handlers for the main form's events.
  int RunWith(EventSink& events);
  // Closes the window as soon as the game waits idle on the title screen.
  void CloseWhenIdle();
  // Moves the clock on by ms at the pump that follows the loading of the pictures.
  void LoadTakes(double ms);
  std::string ReadFile(const std::string& path) const;
  void WriteFile(const std::string& path, const std::string& text) const;
  // Index of the first logged call equal to call at or after from, or -1.
  int IndexOf(const std::string& call, int from = 0) const;
};

}  // namespace qd::testing
