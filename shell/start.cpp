// The program's start: the single-instance and desktop checks, then the main form's life.
#include "shell/program_end.h"
#include "shell/shell.h"
#include "shell/warnings.h"

namespace qd {

namespace {
constexpr int32_t kMinScreenW = 800;
constexpr int32_t kMinScreenH = 600;
}  // namespace

void Main(Context& c, MainForm& form, EventSink& events) {
  GameState& s = c.s;
  // A second copy ends silently, before it opens any window.
  if (c.host.AnotherInstanceRunning()) throw ProgramEnd{0};

  const ScreenSize desktop = c.host.DesktopSize();
  s.ScreenW = static_cast<int16_t>(desktop.width);
  s.ScreenH = static_cast<int16_t>(desktop.height);
  if (desktop.width < kMinScreenW || desktop.height < kMinScreenH) {
    c.host.WarningBox(kWarnSmallScreen, kGameCaption, FileFault::kUnknown);
    throw ProgramEnd{1};
  }
  s.ScreenCX = static_cast<int16_t>(s.ScreenW / 2);
  s.ScreenCY = static_cast<int16_t>(s.ScreenH / 2);

  // Showing the main form: its load event, then its first activation.
  c.host.SetEventSink(&events);
  Form_Load(c);
  Form_Activate(c, form);

  // The game lives on in the main form's events until its unload throws ProgramEnd.
  for (;;) {
    c.host.WaitForEvent();
    c.host.PumpEvents();
  }
}

}  // namespace qd
