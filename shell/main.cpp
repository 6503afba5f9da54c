// The game executable: the command line, the SDL platform, the one game-state record and the
// main form's life.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "input/input.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/command_line.h"
#include "shell/program_end.h"
#include "shell/shell.h"
#include "shell/warning_art.h"

int main(int argc, char** argv) {
  const qd::CommandLine command =
      qd::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (command.action) {
    case qd::CommandAction::Help:
      std::fputs(qd::HelpText().c_str(), stdout);
      return 0;
    case qd::CommandAction::Version:
      std::fputs(qd::VersionText().c_str(), stdout);
      return 0;
    case qd::CommandAction::BadUsage:
      std::fputs(qd::BadUsageText(command).c_str(), stderr);
      return qd::kExitBadUsage;
    case qd::CommandAction::Run:
      break;
  }

  std::string error;
  std::unique_ptr<qd::SdlPlatform> platform = qd::SdlPlatform::Create(error);
  if (!platform) {
    std::fprintf(stderr, "quillamar-dervosk: %s\n", error.c_str());
    return 1;
  }
  platform->SetStartWindowed(command.windowed);
  // The warnings come in a window of the game's own, from their carried pictures.
  platform->SetWarningArt(&qd::FindWarningArt);
  auto state = std::make_unique<qd::GameState>();  // zeroed; too large for the stack
  auto ghost = std::make_unique<qd::Ghost>();      // the best ride raced, beside the state
  ghost->rivalFile = command.rivalFile;
  qd::Context context{*state, *platform, *platform, *platform, ghost.get()};
  auto form = std::make_unique<qd::MainForm>();
  qd::FormEvents events(context);
  try {
    qd::Main(context, *form, events);
  } catch (const qd::ProgramEnd& end) {
    return end.code;
  }
  return 0;
}
