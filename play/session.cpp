#include "play/session.h"

#include <sstream>

#include "book/notation.h"
#include "client/movetext.h"
#include "client/pgnfile.h"
#include "play/console.h"
#include "play/openings.h"
#include "play/thinking.h"
#include "support/strings.h"

namespace {

const char* const HelpText =
    "Moves: e4, Nf3, exd5, O-O, e8=Q (+ and # may be added) or e2e4, e7e8q.\n"
    "Commands:\n"
    "  help               this list\n"
    "  new                a new game, same sides and level\n"
    "  undo               take back your last move and the reply\n"
    "  flip               turn the board round\n"
    "  go                 the engine plays the side to move (sides switch)\n"
    "  hint               the engine suggests a move\n"
    "  analyse [N]        the engine thinks until a key or stop, with N lines\n"
    "  level 5+3          minutes for the game + seconds a move\n"
    "  level depth 8      the engine searches 8 plies deep\n"
    "  level movetime 2000  the engine thinks 2000 ms a move\n"
    "  fen                the position as FEN\n"
    "  setboard FEN       play on from a position (you take the side to move)\n"
    "  save FILE          the game as PGN\n"
    "  load FILE          the last game of a PGN file (you take the side to move)\n"
    "  resign             give up the game\n"
    "  quit               leave\n";

int32_t HumanSide(const TSession& s) { return 1 - s.EngineSide; }

TPanel PanelOf(const TSession& s) {
  TPanel panel;
  for (int32_t side = 0; side < 2; ++side) {
    panel.Players[side] = side == s.EngineSide ? s.Engine.Name : "You";
    panel.Clocks[side] = ClockOf(s.Clocks, s.Level, side);
  }
  panel.PlayerSide = HumanSide(s);
  panel.Level = LevelText(s.Level);
  if (s.Game.StartFen.empty()) panel.Opening = OpeningName(LongMoves(s.Game));
  return panel;
}

void ShowBoard(const TSession& s) { Say(DrawBoard(s.Game, s.Style, PanelOf(s))); }

std::string PlayerName(const TSession& s, int32_t side) { return side == s.EngineSide ? s.Engine.Name : "Player"; }

void SaveTo(const TSession& s, const std::string& path) {
  std::string error;
  if (SaveGame(path, GameAsPgn(s.Game, PlayerName(s, 0), PlayerName(s, 1)), error))
    Say("Game saved to " + path + "\n");
  else
    Say(error + "\n");
}

void SaveFinished(TSession& s) {
  if (s.PgnPath.empty() || !s.Unsaved) return;
  SaveTo(s, s.PgnPath);
  s.Unsaved = false;
}

void EngineFailure(TSession& s, const std::string& failure) {
  Say("The engine " + failure + "; kpx-play stops.\n");
  s.EngineFailed = true;
  s.Quit = true;
}

// A move played on the board, and the clock handed over. A flag that fell first loses
// instead, and the move is not played (false).
bool Played(TSession& s, const TMove& move) {
  const int32_t side = SideToMove(s.Game);
  const bool late = FlagFallen(s.Clocks, s.Level, side);
  StopClock(s.Clocks, s.Level);
  s.Unsaved = true;
  if (late)
    EndGame(s.Game, 1 - side, SideName(side) + " lost on time");
  else
    PlayMove(s.Game, move);
  return !late;
}

void NewPosition(TSession& s, bool playerToMove) {
  SendToEngine(s.Engine, "ucinewgame");
  ResetClocks(s.Clocks, s.Level);
  if (playerToMove && !GameOver(s.Game)) s.EngineSide = 1 - SideToMove(s.Game);
  s.Unsaved = false;
  ShowBoard(s);
}

// What stands beside the engine's move: its line, else why it has none.
std::string MoveNote(const TGame& game, const TThought& thought) {
  if (thought.HasLine) return "   (" + ThinkingLine(game, thought.Last) + ")";
  if (LegalMoveCount(game) == 1) return "   (the only move)";
  return thought.Searched ? "" : "   (book)";
}

void EngineMove(TSession& s) {
  const int32_t side = SideToMove(s.Game);
  // After "go" the clock of the side to move is already running: the time spent on this
  // move so far stays spent.
  if (s.Clocks.Running != side) StartClock(s.Clocks, side);
  TThought thought;
  std::string failure;
  if (!Think(s.Engine, s.Game, GoCommand(s.Level, s.Clocks), ThinkingTimeMs(s.Level, s.Clocks, side),
             thought, failure))
    return EngineFailure(s, failure);
  TMove move;
  if (!FindLongMove(s.Game, thought.BestMove, move))
    return EngineFailure(s, "answered the move '" + thought.BestMove + "', which is not legal here");
  const std::string line = MoveNote(s.Game, thought);
  if (Played(s, move)) Say(s.Engine.Name + " plays " + s.Game.Sans.back() + line + "\n");
  ShowBoard(s);
}

void Hint(TSession& s) {
  if (GameOver(s.Game)) return Say("The game is over.\n");
  TThought thought;
  std::string failure;
  const int32_t side = SideToMove(s.Game);
  if (!Think(s.Engine, s.Game, GoCommand(s.Level, s.Clocks), ThinkingTimeMs(s.Level, s.Clocks, side),
             thought, failure))
    return EngineFailure(s, failure);
  const std::vector<std::string> san = LineInSan(s.Game, {thought.BestMove});
  if (san.empty()) return EngineFailure(s, "suggested '" + thought.BestMove + "', which is not legal here");
  Say("Hint: " + san[0] + (thought.HasLine ? "   (" + ThinkingLine(s.Game, thought.Last) + ")" : "") + "\n");
}

void Undo(TSession& s) {
  const int32_t plies = SideToMove(s.Game) == HumanSide(s) ? 2 : 1;
  if (int32_t(s.Game.Moves.size()) < plies) return Say("There is no move of yours to take back.\n");
  TakeBack(s.Game, plies);
  ShowBoard(s);
}

void Level(TSession& s, const std::string& rest) {
  std::string error;
  if (!ReadLevel(rest, s.Level, error)) return Say(error + "\n");
  ResetClocks(s.Clocks, s.Level);
  Say("Level " + LevelText(s.Level) + "\n");
}

void SetBoard(TSession& s, const std::string& fen) {
  std::string error;
  TGame game;
  if (!StartGameFrom(game, fen, error)) return Say("Bad FEN: " + error + "; the game goes on.\n");
  s.Game = std::move(game);
  NewPosition(s, true);
}

void Load(TSession& s, const std::string& path) {
  std::string error;
  if (path.empty()) return Say("load: give a file name\n");
  if (!LoadLastGame(path, s.Game, error)) return Say(error + "; the game goes on.\n");
  NewPosition(s, true);
}

void Save(const TSession& s, const std::string& path) {
  if (path.empty()) return Say("save: give a file name\n");
  SaveTo(s, path);
}

void Analysis(TSession& s, const std::string& rest) {
  int32_t lines = 1;
  if (!rest.empty()) {
    std::istringstream words(rest);
    if (!(words >> lines) || lines < 1 || lines > 64) return Say("analyse: give a number of lines, 1 to 64\n");
  }
  if (GameOver(s.Game)) return Say("The game is over.\n");
  std::string failure;
  if (!Analyse(s.Engine, s.Game, lines, failure)) EngineFailure(s, failure);
}

void Resign(TSession& s) {
  if (GameOver(s.Game)) return Say("The game is over.\n");
  StopClock(s.Clocks, s.Level);
  EndGame(s.Game, s.EngineSide, SideName(HumanSide(s)) + " resigns");
  s.Unsaved = true;
  ShowBoard(s);
}

void TypedMove(TSession& s, const std::string& text) {
  TMove move;
  std::string message;
  const TMoveReading reading = ReadTypedMove(s.Game, text, move, message);
  if (reading == mrNotAMove) return Say("Unknown command '" + text + "'; type help for the list.\n");
  if (GameOver(s.Game)) return Say("The game is over: new, undo, load or quit.\n");
  if (reading == mrRefused) return Say(message + "\n");
  Played(s, move);
  if (SideToMove(s.Game) != s.EngineSide || GameOver(s.Game)) ShowBoard(s);
}

bool Command(TSession& s, const std::string& word, const std::string& rest) {
  if (word == "help") Say(HelpText);
  else if (word == "new") {
    StartGame(s.Game);
    NewPosition(s, false);
  } else if (word == "undo") Undo(s);
  else if (word == "flip") {
    s.Style.Flipped = !s.Style.Flipped;
    ShowBoard(s);
  } else if (word == "go") {
    if (GameOver(s.Game)) Say("The game is over.\n");
    else s.EngineSide = SideToMove(s.Game);
  } else if (word == "hint") Hint(s);
  else if (word == "analyse" || word == "analyze") Analysis(s, rest);
  else if (word == "level") Level(s, rest);
  else if (word == "fen") Say(PositionText(CurrentPosition(s.Game)) + "\n");
  else if (word == "setboard") SetBoard(s, rest);
  else if (word == "save") Save(s, rest);
  else if (word == "load") Load(s, rest);
  else if (word == "resign") Resign(s);
  else if (word == "board") ShowBoard(s);
  else if (word == "quit" || word == "exit") s.Quit = true;
  else if (word == "stop") Say("Nothing to stop.\n");
  else return false;
  return true;
}

void Typed(TSession& s, const std::string& line) {
  std::istringstream words(line);
  std::string word, rest;
  if (!(words >> word)) return;
  std::getline(words >> std::ws, rest);
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  // Commands are known in any case (Undo, QUIT); moves keep theirs, where it tells pieces from files.
  std::string command = word;
  for (char& c : command) c = LowerChar(c);
  if (!Command(s, command, rest)) TypedMove(s, word + (rest.empty() ? "" : " " + rest));
}

void PlayerTurn(TSession& s) {
  const int32_t side = SideToMove(s.Game);
  if (!GameOver(s.Game) && s.Clocks.Running != side) StartClock(s.Clocks, side);
  if (GameOver(s.Game)) SaveFinished(s);
  Say("> ");
  std::string line;
  if (!ReadTypedLine(line)) {
    Say("\n");
    s.Quit = true;
    return;
  }
  Typed(s, line);
}

}  // namespace

int32_t RunSession(TSession& s) {
  StartTyping();
  ResetClocks(s.Clocks, s.Level);
  SendToEngine(s.Engine, "ucinewgame");
  ShowBoard(s);
  while (!s.Quit) {
    if (!GameOver(s.Game) && SideToMove(s.Game) == s.EngineSide)
      EngineMove(s);
    else
      PlayerTurn(s);
  }
  StopTyping();
  if (!s.EngineFailed) SaveFinished(s);
  StopEngine(s.Engine);
  return s.EngineFailed ? 1 : 0;
}
