// The command line, read with getopt_long so abbreviations and "--" behave as in GNU tools.
#include "shell/command_line.h"

#include <getopt.h>

#include "version.h"

namespace qd {

namespace {

enum OptionId { kOptHelp = 'h', kOptVersion = 'V', kOptWindow = 1000, kOptFullscreen, kOptGhost };

constexpr option kOptions[] = {{"help", no_argument, nullptr, kOptHelp},
                               {"version", no_argument, nullptr, kOptVersion},
                               {"window", no_argument, nullptr, kOptWindow},
                               {"fullscreen", no_argument, nullptr, kOptFullscreen},
                               {"ghost", required_argument, nullptr, kOptGhost},
                               {nullptr, 0, nullptr, 0}};

// The option as the player wrote it, up to any "=value".
std::string Spelled(const char* arg) {
  const std::string text(arg ? arg : "");
  return text.substr(0, text.find('='));
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.push_back(kProgramName);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  CommandLine result;
  // getopt keeps its place in globals: 0 starts a fresh scan. Its own messages stay off so
  // that the one-line reason made here is the only output.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int id = getopt_long(argc, argv.data(), "hV", kOptions, nullptr);
    if (id == -1) break;
    switch (id) {
      // As in GNU tools, --help and --version act as soon as they are read.
      case kOptHelp:
        result.action = CommandAction::Help;
        return result;
      case kOptVersion:
        result.action = CommandAction::Version;
        return result;
      case kOptWindow:
        result.windowed = true;
        break;
      case kOptFullscreen:
        result.windowed = false;
        break;
      case kOptGhost:
        result.rivalFile = optarg;
        break;
      default: {
        // getopt tells the kind of mistake by optopt; a long option is the word just read
        // (plain words before it have been moved behind it, so counting from the start of the
        // scan would name the wrong word).
        result.action = CommandAction::BadUsage;
        if (optopt == 0) {
          result.error = "unrecognized option '" + Spelled(argv[optind - 1]) + "'";
        } else if (optopt == kOptGhost) {
          result.error = "option '--ghost' requires an argument";
        } else if (optopt == kOptHelp || optopt == kOptVersion || optopt == kOptWindow ||
                   optopt == kOptFullscreen) {
          // A known long option given a value ("--window=1"); -h and -V never fail.
          result.error = "option '" + Spelled(argv[optind - 1]) + "' doesn't allow an argument";
        } else {
          result.error = "invalid option -- '" + std::string(1, char(optopt)) + "'";
        }
        return result;
      }
    }
  }
  if (optind < argc) {
    result.action = CommandAction::BadUsage;
    result.error = "unexpected argument '" + std::string(argv[optind]) + "'";
  }
  return result;
}

std::string HelpText() {
  const std::string name = kProgramName;
  return "Usage: " + name +
         " [OPTION]...\n"
         "Quillamar Dervosk: a ball rides a rail track; you set its speed.\n"
         "\n"
         "  -h, --help        show this help and exit\n"
         "  -V, --version     show the name and version and exit\n"
         "      --window      start in a window instead of full screen\n"
         "      --fullscreen  start full screen (the default)\n"
         "      --ghost=FILE  race the ride in someone else's ghost file (their GHOST.txt)\n"
         "\n"
         "Alt+Enter switches between a window and full screen while the game runs.\n"
         "\n"
         "The speed class and the five best times are kept in SCORE.txt beside the\n"
         "program when its folder can be written, otherwise in\n"
         "$XDG_DATA_HOME/" +
         name + "/ (by default ~/.local/share/" + name +
         "/).\n"
         "Delete the file to clear the ranking and have the machine measured again.\n";
}

std::string VersionText() {
  return std::string("Quillamar Dervosk (") + kProgramName + ") " + kProgramVersion + "\n";
}

std::string BadUsageText(const CommandLine& parsed) {
  const std::string name = kProgramName;
  return name + ": " + parsed.error + "\nTry '" + name + " --help' for more information.\n";
}

}  // namespace qd
