// SDL key, modifier and mouse button values to the game's codes.
#include "platform/sdl/sdl_input.h"

namespace qd {
namespace {

// One pairing for the linear search in VirtualKeyFromSdl. Several SDL keys may share a code, as
// both Shift keys give 16, so a code does not lead back to one key.
struct KeyCode {
  SDL_Keycode sdl;
  int16_t vk;
};

// Keys other than letters and digits that have a virtual-key code.
constexpr KeyCode kKeyTable[] = {
    {SDLK_BACKSPACE, 8},  {SDLK_TAB, 9},         {SDLK_RETURN, 13},       {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},    {SDLK_RSHIFT, 16},     {SDLK_LCTRL, 17},        {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},      {SDLK_RALT, 18},       {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},    {SDLK_SPACE, 32},      {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},       {SDLK_HOME, 36},       {SDLK_LEFT, 37},         {SDLK_UP, 38},
    {SDLK_RIGHT, 39},     {SDLK_DOWN, 40},       {SDLK_INSERT, 45},       {SDLK_DELETE, 46},
    {SDLK_KP_0, 96},      {SDLK_KP_1, 97},       {SDLK_KP_2, 98},         {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},     {SDLK_KP_5, 101},      {SDLK_KP_6, 102},        {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},     {SDLK_KP_9, 105},      {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111},   {SDLK_F1, 112},
    {SDLK_F2, 113},       {SDLK_F3, 114},        {SDLK_F4, 115},          {SDLK_F5, 116},
    {SDLK_F6, 117},       {SDLK_F7, 118},        {SDLK_F8, 119},          {SDLK_F9, 120},
    {SDLK_F10, 121},      {SDLK_F11, 122},       {SDLK_F12, 123},
};

}  // namespace

// Letters and digits are computed from their offset, so SDLK_c gives 65 + 2 = 67; other keys go
// through the table.
int16_t VirtualKeyFromSdl(SDL_Keycode key) {
  // SDL names a letter key by its lower-case label; the game by the upper-case letter.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<int16_t>('A' + (key - SDLK_a));
  // Top-row digits only: SDLK_5 gives 53, while SDLK_KP_5 gets 101 from the table.
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int16_t>('0' + (key - SDLK_0));
  for (const KeyCode& k : kKeyTable) {
    if (k.sdl == key) return k.vk;
  }
  return 0;
}

// Each KMOD mask covers the left and right key, and the bits add up: Ctrl+Shift gives 3.
int16_t ShiftMaskFromSdl(uint16_t mod) {
  int16_t mask = 0;
  if (mod & KMOD_SHIFT) mask |= 1;
  if (mod & KMOD_CTRL) mask |= 2;
  if (mod & KMOD_ALT) mask |= 4;
  return mask;
}

int16_t ButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) &&
         (key.keysym.mod & KMOD_ALT) != 0;
}

// VirtualKeyFromSdl still gives 123 for F12, so a caller must test this first to keep F12 from the
// game.
bool IsScreenshotKey(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_F12 || key.keysym.sym == SDLK_PRINTSCREEN;
}

// Each gain restarts the waiting time that IsGameClick measures.
void FocusClickFilter::FocusGained(uint32_t timestampMs) {
  focused_ = true;
  gained_ = true;
  gainedMs_ = timestampMs;
}

bool FocusClickFilter::IsGameClick(uint32_t timestampMs) const {
  if (!focused_) return false;
  // Until a first gain is reported there is no wait. After a gain at 1000, a press at 1149 is
  // dropped and one at 1150 counts. The unsigned difference stays right when the millisecond
  // counter wraps between the two.
  return !gained_ || timestampMs - gainedMs_ >= kFocusClickMs;
}

}  // namespace qd
