// A touch player has only the picture's taps and the on-screen controls. Whatever runs and
// whichever mode the game is in, MENU leads to the title in mouse mode without quitting, where
// a tap on PLAY plays again.
#include <gtest/gtest.h>

#include <string>

#include "input/input.h"
#include "shell/program_end.h"
#include "tests/ride/title_fixture.h"

namespace qd::testing {
namespace {

enum class Start { Approach, ReadyScreen, Ride, Demo, Title };

struct StrandCase {
  const char* name;
  bool keyboard;  // reached by a tap on the mode bar, as a touch player does by mistake
  Start start;
  int taps;  // MENU taps that reach the mouse-mode title
};

std::ostream& operator<<(std::ostream& out, const StrandCase& k) {
  return out << k.name;
}

const StrandCase kCases[] = {
    {"Mouse_Approach", false, Start::Approach, 1},
    {"Mouse_ReadyScreen", false, Start::ReadyScreen, 1},
    {"Mouse_Ride", false, Start::Ride, 1},
    {"Mouse_Demo", false, Start::Demo, 1},
    {"Keys_Title", true, Start::Title, 1},
    {"Keys_Approach", true, Start::Approach, 2},
    {"Keys_ReadyScreen", true, Start::ReadyScreen, 2},
    {"Keys_Ride", true, Start::Ride, 2},
    {"Keys_Demo", true, Start::Demo, 2},
};

class MenuTaps : public ::testing::TestWithParam<StrandCase> {};

TEST_P(MenuTaps, LeadBackToTheMouseModeTitleAndPlayAgain) {
  const StrandCase& k = GetParam();
  TitleGame g(1);
  int steps = 0;
  int taps = 0;
  // The first MENU tap lands in a running sequence, after a few of its steps.
  const bool running = k.start != Start::ReadyScreen && k.start != Start::Title;
  g.fake.onWait = [&] {
    if (!running || taps > 0 || g.s.Busy == kFalse) return;
    if (k.start == Start::Ride && g.s.Scene != 2) return;
    if (++steps == 10) {
      g.fake.PushTouch(TouchControl::Menu);
      ++taps;
    }
  };
  auto tapMenu = [&] {
    g.fake.PushTouch(TouchControl::Menu);
    ++taps;
    g.fake.PumpEvents();
  };
  try {
    if (k.keyboard) {
      // In keyboard mode a touch player can start nothing: the keys' hints mean nothing there.
      Form_MouseDown(g.c, kButtonLeft, 0, 400, 558);  // the mode bar
      ASSERT_EQ(g.s.KeyboardMode, kTrue);
    }
    const int16_t mode = g.s.KeyboardMode;
    // The sequence, started as the keys or the picture start it.
    switch (k.start) {
      case Start::Title:
        break;
      case Start::Demo:
        if (k.keyboard) {
          Form_KeyDown(g.c, kKeySpace, kShiftMask);
        } else {
          Form_MouseDown(g.c, kButtonLeft, 0, 400, 500);
        }
        break;
      case Start::Approach:
      case Start::ReadyScreen:
      case Start::Ride:
        if (k.keyboard) {
          Form_KeyDown(g.c, kKeySpace, 0);
        } else {
          Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);
        }
        if (k.start == Start::Ride) Form_TouchDown(g.c, TouchControl::Faster);
        break;
    }
    EXPECT_EQ(g.s.KeyboardMode, mode);
    if (!running) tapMenu();
    EXPECT_EQ(g.s.Scene, 0) << "the first MENU tap did not end on the title";
    while (g.s.KeyboardMode != kFalse && taps < 3) tapMenu();
  } catch (const ProgramEnd&) {
    FAIL() << "MENU quit the game";
  }
  EXPECT_EQ(taps, k.taps);
  EXPECT_EQ(g.s.KeyboardMode, kFalse);
  EXPECT_EQ(g.s.Scene, 0);
  EXPECT_EQ(g.s.Busy, kFalse);
  g.fake.onWait = nullptr;
  const int approaches = g.Count(Call("dsPlay", {g.s.SndApproach}));
  Form_MouseDown(g.c, kButtonLeft, 0, 200, 500);  // PLAY
  EXPECT_EQ(g.Count(Call("dsPlay", {g.s.SndApproach})), approaches + 1);
  EXPECT_EQ(g.s.Scene, 1) << "PLAY did not lead to the ready screen";
}

INSTANTIATE_TEST_SUITE_P(Scenes, MenuTaps, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd::testing
