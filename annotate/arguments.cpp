/*
 * Turns the command line into TSettings, from left to right, and stops at the first argument it
 * cannot follow. ReadArguments handles flags and inputs itself and hands each option with a value
 * to ReadOption, which checks the value and stores it. On failure the error text holds the reason,
 * and the settings may already be partly changed.
 */
#include "annotate/arguments.h"

#include <climits>

// The defaults named here are set elsewhere, such as the 400 ms in TSettings, and must be changed
// together with them.
const char* const Usage =
    "usage: kpx-annotate [options] GAMES.pgn ...   (- reads the standard input)\n"
    "  --depth N            search every position to depth N\n"
    "  --nodes N            or N nodes a position\n"
    "  --movetime MS        or MS milliseconds a position (default 400)\n"
    "  --engine PATH        the UCI engine (default: kpx beside this program)\n"
    "  --option Name=Value  sent to the engine as setoption (default Hash=64)\n"
    "  --jobs N             engines working side by side (default: one per core)\n"
    "  --games A-B          only games A to B of the input (also A-, or A)\n"
    "  -o FILE              write the games there instead of the standard output\n"
    "  --html FILE          and a report with graphs and boards there\n"
    "  --quiet              no progress bar and no summary\n";

namespace {

// Only digits pass, so a sign or a space is refused, and the limit of 12 digits keeps std::stoll
// from throwing on overflow. The value is stored even when it is below low.
bool ReadCount(const std::string& text, int64_t low, int64_t& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12)
    return false;
  value = std::stoll(text);
  return value >= low;
}

// "3-7" gives games 3 to 7, "5-" runs from 5 to INT32_MAX and "5" is that game alone. "-7" fails
// on its empty start, and "7-3" fails because the first number is the lower bound for the last.
bool ReadRange(const std::string& text, TSettings& settings) {
  const size_t dash = text.find('-');
  int64_t first = 0, last = INT32_MAX;
  if (!ReadCount(text.substr(0, dash), 1, first)) return false;
  if (dash == std::string::npos)
    last = first;
  else if (dash + 1 < text.size() && !ReadCount(text.substr(dash + 1), first, last))
    return false;
  settings.FirstGame = int32_t(first);
  settings.LastGame = int32_t(std::min<int64_t>(last, INT32_MAX));
  return true;
}

bool SetLimit(const std::string& option, const std::string& value, TSettings& settings, bool& given,
              std::string& error) {
  int64_t number = 0;
  // The comma expression sets the reason and then returns false. The flag is shared by the three
  // limits, so repeating the same one is refused too.
  if (given) return error = "give only one of --depth, --nodes and --movetime", false;
  if (!ReadCount(value, 1, number) || number > INT32_MAX)
    return error = option + " takes a positive number", false;
  given = true;
  // Without its two dashes the option is the word of the UCI command: "--depth" with "12" becomes
  // "go depth 12".
  const std::string word = option.substr(2);
  settings.Go = "go " + word + " " + value;
  // Depth and nodes must clear the default of 400, as this time is added to the silence allowed to
  // an engine.
  settings.MoveTimeMs = word == "movetime" ? int32_t(number) : 0;
  return true;
}

// An option listed here needs its own branch in ReadOption, or its value would be read as a range
// of games.
bool TakesValue(const std::string& arg) {
  for (const char* option : {"--depth", "--nodes", "--movetime", "--engine", "--option", "--jobs",
                             "--games", "-o", "--html"})
    if (arg == option) return true;
  return false;
}

bool ReadOption(const std::string& arg, const std::string& value, TSettings& settings,
                bool& limited, std::string& error) {
  int64_t number = 0;
  if (arg == "--depth" || arg == "--nodes" || arg == "--movetime")
    return SetLimit(arg, value, settings, limited, error);
  // A value that fails its check falls through to the next branch of the same option, which
  // reports it. What is left at the end is taken for --games.
  if (arg == "--engine")
    settings.Engine = value;
  else if (arg == "-o")
    settings.Output = value;
  else if (arg == "--html")
    settings.Html = value;
  else if (arg == "--option" && value.find('=') != std::string::npos && value[0] != '=')
    settings.Options.push_back(value);
  else if (arg == "--option")
    return error = "--option takes Name=Value", false;
  else if (arg == "--jobs" && ReadCount(value, 1, number) && number <= 256)
    settings.Jobs = int32_t(number);
  else if (arg == "--jobs")
    return error = "--jobs takes a number from 1 to 256", false;
  else if (!ReadRange(value, settings))
    return error = "--games takes A-B, A- or A (game numbers from 1)", false;
  return true;
}

}  // namespace

bool ReadArguments(const std::vector<std::string>& args, TSettings& settings, std::string& error) {
  bool limited = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      settings.Help = true;
    } else if (arg == "--quiet" || arg == "-q") {
      settings.Quiet = true;
    } else if (TakesValue(arg)) {
      if (i + 1 >= args.size()) return error = arg + " needs a value", false;
      // The next argument is consumed as the value even if it starts with a dash. A lone "-" is no
      // option and ends up among the inputs.
      if (!ReadOption(arg, args[++i], settings, limited, error)) return false;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return error = "unknown option " + arg, false;
    } else {
      settings.Inputs.push_back(arg);
    }
  }
  // Help needs no games, but it does not end the loop, so a bad argument after it is still an
  // error.
  if (settings.Inputs.empty() && !settings.Help) return error = "no games given", false;
  return true;
}
