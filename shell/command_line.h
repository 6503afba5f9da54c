// The command line: --help, --version, --window, --fullscreen, --ghost FILE, in the usual GNU
// form.
#pragma once

#include <string>
#include <vector>

namespace qd {

// What the program does after reading its command line.
enum class CommandAction { Run, Help, Version, BadUsage };

struct CommandLine {
  CommandAction action = CommandAction::Run;
  bool windowed = false;  // --window: start in a window instead of full screen
  std::string rivalFile;  // --ghost FILE: someone else's ghost file to race ("" for none)
  std::string error;      // BadUsage: the one-line reason, without the program's name
};

// Reads the arguments after the program's name. The first of --help and --version wins;
// of --window and --fullscreen, and of several --ghost, the last one given counts.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help: usage, options, where the best times are kept.
std::string HelpText();
// The text of --version: name and version.
std::string VersionText();
// What a bad command line prints on standard error: the reason and the hint to --help.
std::string BadUsageText(const CommandLine& parsed);

// Exit status of a bad command line, as GNU programs use it.
constexpr int kExitBadUsage = 2;

}  // namespace qd
