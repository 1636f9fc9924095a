// kpx-play: play and analyse with a UCI engine (KPX unless told otherwise) in a terminal.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "play/console.h"
#include "play/openings.h"
#include "play/session.h"
#include "support/strings.h"

namespace {

// How long the engine may take to answer "isready" after an option.
constexpr int32_t ReadyMs = 10000;

const char* const Usage =
    "usage: kpx-play [options]\n"
    "  --engine PATH        the UCI engine to play (default: kpx beside this program)\n"
    "  --white, --black     the side you play (default white)\n"
    "  --level L            5+3 (minutes+seconds a move), 5, 40/5 (moves/minutes),\n"
    "                       0.5+1, depth N or movetime MS\n"
    "  --fen FEN            start from this position\n"
    "  --option Name=Value  sent to the engine as setoption\n"
    "  --pgn FILE           add each game to this PGN file when it ends or is left\n"
    "  --name NAME          your name in the PGN tags (default: your login name)\n"
    "  --ascii              letters instead of chess figures\n"
    "  --version            the program's version\n"
    "  --help               this text\n";

// What needs more work once all arguments are read: SetUp uses the level, side and position,
// StartPlayingEngine the engine and its options. The other values go straight into the session.
struct TArguments {
  std::string Engine;
  std::string Fen;
  std::string Level;
  std::vector<std::string> Options;
  bool Black = false;
};

// Keeps the trailing slash, so that a file name can be appended directly: "bin/kpx" gives "bin/",
// and a bare "kpx" gives "", which leaves the appended name relative to the current directory.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The value after an option; a level may take two words ("depth 8").
bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value) {
  if (i + 1 >= args.size()) return false;
  value = args[++i];
  // For "--level depth 8" this yields "depth 8" and leaves i on the "8". A "depth" that ends the
  // arguments is passed on alone, for ReadLevel to judge.
  if ((value == "depth" || value == "movetime") && i + 1 < args.size()) value += " " + args[++i];
  return true;
}

// A repeated option overrides the earlier one, except --option, whose values add up in order. On
// false, what was read before the bad argument stays in a and s.
bool ReadArguments(const std::vector<std::string>& args, TArguments& a, TSession& s,
                   std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    const bool valued = arg == "--engine" || arg == "--level" || arg == "--fen" ||
                        arg == "--option" || arg == "--pgn" || arg == "--name";
    // For --level this test itself takes the value and moves i on; for the others it only checks
    // that a next argument exists, which is taken below. The value may look like an option:
    // "--name --black" sets the name to "--black".
    if (valued && !(arg == "--level" ? TakeValue(args, i, value) : i + 1 < args.size())) {
      error = arg + " needs a value";
      return false;
    }
    if (valued && arg != "--level") value = args[++i];
    if (arg == "--engine")
      a.Engine = value;
    else if (arg == "--level")
      a.Level = value;
    else if (arg == "--fen")
      a.Fen = value;
    else if (arg == "--pgn")
      s.PgnPath = value;
    else if (arg == "--name")
      s.PlayerName = value;
    else if (arg == "--option" && value.find('=') != std::string::npos)
      a.Options.push_back(value);
    else if (arg == "--white")
      a.Black = false;
    else if (arg == "--black")
      a.Black = true;
    else if (arg == "--ascii")
      s.Style.Ascii = true;
    else {
      // A known --option gets here only when its value has no '='.
      error = arg == "--option" ? "--option takes Name=Value" : "unknown option " + arg;
      return false;
    }
  }
  return true;
}

bool SetUp(const TArguments& a, TSession& s, std::string& error) {
  if (!a.Level.empty() && !ReadLevel(a.Level, s.Level, error)) return false;
  // Side 0 is White and 1 is Black. With --fen too, the sides follow --white or --black, not the
  // side to move in the position.
  s.EngineSide = a.Black ? 0 : 1;
  if (a.Fen.empty()) {
    StartGame(s.Game);
  } else if (!StartGameFrom(s.Game, a.Fen, error)) {
    error = "bad FEN: " + error;
    return false;
  }
  return true;
}

// Sends Name=Value as setoption and waits for "readyok"; what the engine writes before it
// is its answer, shown when it says something, and for an option it did not offer in
// any case. False when the engine does not answer "isready".
bool SetEngineOption(TEngineClient& engine, const std::string& option) {
  // The first '=' splits, so "A=b=c" sets A to "b=c". ReadArguments has made sure that there is
  // one.
  const size_t equals = option.find('=');
  const std::string name = option.substr(0, equals);
  SendToEngine(engine, "setoption name " + name + " value " + option.substr(equals + 1));
  SendToEngine(engine, "isready");
  std::vector<std::string> answer;
  std::string line;
  // ReadyMs bounds the wait for each line, not for the whole answer. The loop stops as soon as
  // "readyok" is read, so any other last line means that the engine went silent or ended.
  while (NextEngineEvent(engine, line, ReadyMs) == eeLine && line != "readyok")
    answer.push_back(line);
  if (line != "readyok") return false;
  const bool offered = OffersOption(engine, name);
  if (offered && answer.empty()) return true;
  std::string text = offered ? "--option " + name + ": " + engine.Name + " answered:"
                             : engine.Name + " offers no option '" + name + "'";
  if (!offered)
    text += answer.empty() ? "; it gave no answer to --option " + option : "; it answered:";
  for (const std::string& said : answer) text += "\n    " + Printable(said, 0);
  Say(text + "\n");
  return true;
}

// On false the engine may already be running, as when an option gets no "readyok"; main then stops
// it.
bool StartPlayingEngine(const TArguments& a, TSession& s, std::string& error) {
  const std::string home = FolderOf(platform::ExecutablePath());
  const std::string path = a.Engine.empty() ? home + "kpx" : a.Engine;
  // Another engine may bring no names of its own; KPX's beside this program serve then.
  LoadOpeningNames(FolderOf(path) + "ECO/ECONames.txt");
  if (!HasOpeningNames()) LoadOpeningNames(home + "ECO/ECONames.txt");
  if (!StartEngine(s.Engine, path, error)) return false;
  for (const std::string& option : a.Options)
    if (!SetEngineOption(s.Engine, option)) {
      error = path + " did not answer \"isready\"";
      return false;
    }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto given = [&args](const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
  };
  // Looked for before the arguments are read, so help is shown even beside an unknown option.
  if (given("--help") || given("-h")) {
    Say(Usage);
    return 0;
  }
  if (given("--version")) {
    Say("kpx-play " KPX_VERSION "\n");
    return 0;
  }
  InitChessBoard();
  TSession session;
  // These defaults come before ReadArguments, so that --name can replace the login name.
  session.Style.Colour = ColourWanted();
  session.PlayerName = platform::LoginName();
  if (session.PlayerName.empty()) session.PlayerName = "Player";
  TArguments arguments;
  std::string error;
  // SetUp runs only when all arguments were read, and error holds the message of whichever failed.
  // Exit code 2 is for bad arguments, 1 for an engine that fails.
  if (!ReadArguments(args, arguments, session, error) || !SetUp(arguments, session, error)) {
    Say("kpx-play: " + error + "\n" + Usage);
    return 2;
  }
  if (!StartPlayingEngine(arguments, session, error)) {
    Say("kpx-play: " + error + "\n");
    StopEngine(session.Engine);
    return 1;
  }
  Say("Playing " + session.Engine.Name + ". Type help for the commands.\n");
  // RunSession stops the engine itself before it returns the exit code.
  return RunSession(session);
}
