// Whole runs with the game's own input handlers: quitting from the title in either mode.
#include <gtest/gtest.h>

#include "input/input.h"
#include "tests/shell/shell_world.h"

namespace qd::testing {
namespace {

struct QuitCase {
  const char* name;
  bool switchToKeyboard;  // Alt+K on the title first
  std::vector<std::string> cursorCalls;
};

// Test output names a case by its name.
void PrintTo(const QuitCase& c, std::ostream* os) {
  *os << c.name;
}

class QuitFromTitle : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitFromTitle, EscEndsTheProgramWithTheCursorAsItWas) {
  ShellWorld w;
  FormEvents events(w.c);
  w.fake.onIdle = [&, step = 0]() mutable {
    if (step++ == 0 && GetParam().switchToKeyboard) {
      w.fake.PushKey(kKeyK, kAltMask);
    } else {
      w.fake.PushKey(kKeyEsc);
    }
  };
  ASSERT_EQ(w.RunWith(events), 0);
  EXPECT_EQ(w.fake.CallsStartingWith("ShowCursor"), GetParam().cursorCalls);
  EXPECT_EQ(w.fake.cursorCount, 0);
  EXPECT_EQ(w.fake.CallsStartingWith("ddQuit").size(), 1u);
  EXPECT_EQ(w.fake.CallsStartingWith("SetCursorPos").back(), "SetCursorPos 960 540");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, QuitFromTitle,
    ::testing::Values(QuitCase{"mouse_mode", false, {"ShowCursor 1", "ShowCursor 0"}},
                      QuitCase{"keyboard_mode", true, {"ShowCursor 1", "ShowCursor 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd::testing
