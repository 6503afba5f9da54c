// The game executable: the SDL platform, the one game-state record and the main form's life.
#include <cstdio>
#include <memory>
#include <string>

#include "input/input.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/program_end.h"
#include "shell/shell.h"

int main() {
  std::string error;
  std::unique_ptr<qd::SdlPlatform> platform = qd::SdlPlatform::Create(error);
  if (!platform) {
    std::fprintf(stderr, "quillamar-dervosk: %s\n", error.c_str());
    return 1;
  }
  auto state = std::make_unique<qd::GameState>();  // zeroed; too large for the stack
  qd::Context context{*state, *platform, *platform, *platform};
  auto form = std::make_unique<qd::MainForm>();
  qd::FormEvents events(context);
  try {
    qd::Main(context, *form, events);
  } catch (const qd::ProgramEnd& end) {
    return end.code;
  }
  return 0;
}
