// The game's own warning window: the warning's carried picture and an OK button, drawn with
// SDL's software renderer so that it needs no fonts, no graphics driver and no helper.
#include "platform/sdl/sdl_warning_window.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/pixels.h"
#include "platform/sdl/display_fit.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/system_screen.h"

namespace qd {

bool PressesOk(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

bool PadPressesOk(uint8_t button) {
  return button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_B;
}

namespace {

// The window's size in its own units and in output pixels, and where the picture sits in it.
struct WarningLayout {
  int winW = 0;
  int winH = 0;
  int outW = 0;
  int outH = 0;
  FitRect at;
};

WarningLayout Layout(const WarningArt& art, SDL_Window* window, SDL_Renderer* renderer) {
  WarningLayout l;
  SDL_GetWindowSize(window, &l.winW, &l.winH);
  if (SDL_GetRendererOutputSize(renderer, &l.outW, &l.outH) != 0) {
    l.outW = l.winW;
    l.outH = l.winH;
  }
  l.at = WarningPlacement(l.outW, l.outH, l.winW, l.winH, art.picture.width, art.picture.height);
  return l;
}

// Whether a click at (x, y) in window units lands on the OK button.
bool OnOk(const WarningArt& art, SDL_Window* window, SDL_Renderer* renderer, int32_t x, int32_t y) {
  const WarningLayout l = Layout(art, window, renderer);
  if (l.winW <= 0 || l.winH <= 0) return false;
  // A click on the bars is on no button (the mapping would move it to the picture's edge).
  const int64_t ox = int64_t{x} * l.outW / l.winW;
  const int64_t oy = int64_t{y} * l.outH / l.winH;
  if (ox < l.at.x || ox >= l.at.x + l.at.w || oy < l.at.y || oy >= l.at.y + l.at.h) return false;
  const GamePoint p = WindowToPicture(static_cast<float>(x), static_cast<float>(y), l.winW, l.winH,
                                      l.outW, l.outH, l.at, art.picture.width, art.picture.height);
  return p.x >= art.okX && p.x < art.okX + art.okW && p.y >= art.okY && p.y < art.okY + art.okH;
}

// How often the warning looks for the player's answer.
constexpr uint32_t kPollMs = 10;

// Waits until OK is pressed or the window is closed.
void RunWarningWindow(const WarningArt& art, SDL_Window* window, SDL_Renderer* renderer,
                      SDL_Texture* texture, SdlGamepads* pads) {
  const uint32_t id = SDL_GetWindowID(window);
  bool pressedOnButton = false;  // a click is a press and a release on the button
  bool drawn = false;
  for (;;) {
    if (!drawn) {
      // The picture keeps its shape in a window of any shape (a browser page's canvas).
      const FitRect at = Layout(art, window, renderer).at;
      const SDL_Rect to{at.x, at.y, at.w, at.h};
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, &to);
      SDL_RenderPresent(renderer);
      drawn = true;
    }
    SDL_Event e;
    // Looked for, not waited for: SDL's wait on X11 wakes itself with a message to this window
    // over a second connection, which can reach the X server after OK has closed the window and
    // end the program with an X error (BadWindow) instead of its own exit code.
    if (!SDL_PollEvent(&e)) {
      SDL_Delay(kPollMs);
      continue;
    }
    switch (e.type) {
      case SDL_QUIT:
        return;
      case SDL_KEYDOWN:
        if (e.key.windowID == id && PressesOk(e.key.keysym.sym)) return;
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (PadPressesOk(e.cbutton.button)) return;
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        // A pad plugged in before the start is reported here when the warning comes first.
        if (pads) pads->Deliver(e, nullptr);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) {
          pressedOnButton = OnOk(art, window, renderer, e.button.x, e.button.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT && pressedOnButton &&
            OnOk(art, window, renderer, e.button.x, e.button.y)) {
          return;
        }
        pressedOnButton = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != id) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          drawn = false;
          // Without a window manager nobody gives the new window the keyboard.
          if (e.window.event == SDL_WINDOWEVENT_SHOWN) SDL_SetWindowInputFocus(window);
        }
        break;
      default:
        break;
    }
  }
}

// Hides the game's window while a warning is up and brings it back after: a full-screen window
// stays above every ordinary window on many desktops (and under Wine), so the warning would
// open behind it and the game would look frozen until a blind click found the hidden OK.
class GameWindowStepsAside {
 public:
  explicit GameWindowStepsAside(SDL_Window* game)
      : game_(game && HidesGameDuringWarning() && (SDL_GetWindowFlags(game) & SDL_WINDOW_SHOWN)
                  ? game
                  : nullptr) {}
  GameWindowStepsAside(const GameWindowStepsAside&) = delete;
  GameWindowStepsAside& operator=(const GameWindowStepsAside&) = delete;
  // Called once the warning is on view, so that the keyboard passes to it and not elsewhere.
  void StepAside() {
    if (!game_) return;
    SDL_HideWindow(game_);
    hidden_ = true;
  }
  ~GameWindowStepsAside() {
    if (!hidden_) return;
    // Shown again, it covers the desktop as before and takes the keyboard back: the game goes
    // on after a warning that does not end it.
    SDL_ShowWindow(game_);
    SDL_RaiseWindow(game_);
    SDL_SetWindowInputFocus(game_);
  }

 private:
  SDL_Window* game_;
  bool hidden_ = false;
};

// Puts the window in front with the keyboard. A window system may refuse the focus to a
// program that is not in front: for the moment of the request SDL joins its thread to the input
// of the window in front, which the system allows.
void BringToFront(SDL_Window* window) {
  const char* held = SDL_GetHint(SDL_HINT_FORCE_RAISEWINDOW);
  const std::string force = held ? held : "";
  SDL_SetHint(SDL_HINT_FORCE_RAISEWINDOW, "1");
  SDL_RaiseWindow(window);
  SDL_SetHint(SDL_HINT_FORCE_RAISEWINDOW, held ? force.c_str() : nullptr);
  SDL_SetWindowInputFocus(window);
}

}  // namespace

bool ShowWarningWindow(const WarningArt& art, const std::string& caption, SDL_Window* parent,
                       SdlGamepads* pads) {
  const Bitmap& pic = art.picture;
  if (pic.width <= 0 || pic.height <= 0 ||
      pic.pixels.size() < static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height)) {
    return false;
  }
  // Destroyed before the game's window is shown again (members go in reverse order).
  GameWindowStepsAside aside(parent);
  std::unique_ptr<SDL_Window, SdlWindowDeleter> window(
      SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayOf(parent)),
                       SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayOf(parent)), pic.width, pic.height,
                       WarningWindowFlags()));
  if (!window) return false;
  std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer(
      SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  SdlTexturePtr texture(renderer
                            ? SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_STATIC, pic.width, pic.height)
                            : nullptr);
  if (!texture) return false;
  uint32_t colors[256];
  PaletteToArgb(pic.colors, colors);
  std::vector<uint32_t> argb(static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height));
  ConvertPixels(
      PixelView{const_cast<uint8_t*>(pic.pixels.data()), pic.width, pic.width, pic.height}, colors,
      argb.data(), pic.width * 4);
  SDL_UpdateTexture(texture.get(), nullptr, argb.data(), pic.width * 4);
  // The game's window goes only once the warning stands: the window system hands the keyboard
  // to the program's other window then, not to another program.
  aside.StepAside();
  BringToFront(window.get());

  // SDL drops pad events while none of its windows has the keyboard, and a window manager may
  // leave it with another program: the pads answer the warning wherever the focus is.
  const char* held = SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
  const std::string background = held ? held : "";
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  RunWarningWindow(art, window.get(), renderer.get(), texture.get(), pads);
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, held ? background.c_str() : nullptr);
  return true;
}

}  // namespace qd
