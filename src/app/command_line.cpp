/*
 * Reads the command line into a ProgramArgs value and supplies the help text. Parsing only records
 * what was asked for: printing, exiting and opening the log are left to the caller, which has to
 * look at the error text first. ProgramUsage is fixed text, so a new option has to be added both
 * there and in the parser.
 */
#include "app/command_line.h"

namespace kestrel {

// Stops at the first argument it cannot use, leaving the options read before it filled in. Help
// does not end the parsing, so "--help --x" is still an error; with several log options the last
// one wins.
ParsedArgs ParseProgramArgs(std::span<const std::string_view> arguments) {
  ParsedArgs parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    if (a == "--help" || a == "-h") {
      parsed.args.help = true;
    } else if (a == "--version") {
      parsed.args.version = true;
    } else if (a == "--log") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        parsed.error = "--log needs a file name";
        return parsed;
      }
      // Takes the next argument whatever it looks like, so "--log --help" names a file "--help";
      // the increment keeps it from being read again as an option.
      parsed.args.logFile = std::string(arguments[++i]);
    } else if (a.starts_with("--log=") && a.size() > 6) {
      parsed.args.logFile = std::string(a.substr(6));
    } else {
      parsed.error = "unknown argument '" + std::string(a) + "'";
      return parsed;
    }
  }
  return parsed;
}

std::string ProgramUsage() {
  return "Usage: kestrel [--log FILE] [--version] [--help]\n"
         "\n"
         "Plumkin Slots Kestrel sits beside the browser that shows the Plumkin Slots game,\n"
         "shows the next button to press as a blinking hint, and presses it on request\n"
         "(Play Hint) or plays on its own (AutoPlay). It needs an X11 session (or XWayland)\n"
         "and the game at 100 % zoom; it resets a browser's zoom with Ctrl+0 when needed.\n"
         "\n"
         "Options:\n"
         "  --log FILE   write one line per event (status, game window, states, hints,\n"
         "               clicks, counters, auto-play on and off) to FILE\n"
         "  --version    print the program's name and version, and exit\n"
         "  --help       print this help, and exit\n"
         "\n"
         "Settings live in Wrenfield.ini beside the program; KESTREL_CONFIG_DIR names\n"
         "another folder; an installed program whose folder is not writable keeps them in\n"
         "$XDG_CONFIG_HOME/kestrel/ (by default ~/.config/kestrel/). Holding Ctrl while\n"
         "Kestrel starts leaves the news ticker off; KESTREL_TICKER_URL names another\n"
         "https address for the news.\n";
}

}  // namespace kestrel
