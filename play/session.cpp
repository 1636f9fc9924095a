#include "play/session.h"

#include <sstream>

#include "book/notation.h"
#include "client/movetext.h"
#include "client/pgnfile.h"
#include "platform/platform.h"
#include "play/console.h"
#include "play/openings.h"
#include "play/thinking.h"
#include "support/strings.h"

namespace {

// The engine takes a draw offered after move 30 when its score is within this of 0.
constexpr int32_t DrawMoveNumber = 30;
constexpr int32_t DrawMarginCp = 25;
// How much of a typed line an answer shows again.
constexpr size_t EchoColumns = 40;
constexpr size_t MessageColumns = 300;
const char* const LostOnTime = " lost on time";

const char* const HelpText =
    "Moves: e4, Nf3, exd5, O-O, e8=Q (+ and # may be added) or e2e4, e7e8q.\n"
    "Commands:\n"
    "  help               this list\n"
    "  new                a new game, same sides and level\n"
    "  undo               take back your last move and the reply\n"
    "  back, forward      step through the game; a move played there goes on from it\n"
    "  moves              the whole list of moves\n"
    "  board, flip        the board again; turned round\n"
    "  go                 the engine plays the side to move (sides switch)\n"
    "  hint               the engine suggests a move\n"
    "  analyse, analyze   the engine thinks until a key or stop; analyse N: N lines\n"
    "  level              the level; level 5+3: minutes a game + seconds a move,\n"
    "                     level 5, level 40/5 (moves in minutes), level 0.5+1,\n"
    "                     level depth 8, level movetime 2000 (ms a move)\n"
    "  draw               offer the engine a draw\n"
    "  fen                the position as FEN\n"
    "  setboard FEN       play on from a position (you take the side to move)\n"
    "  save FILE          add the game to a PGN file\n"
    "  load FILE [N]      game N of a PGN file, else its last; you move next\n"
    "  resign             give up the game\n"
    "  quit, exit         leave (Ctrl-C twice too)\n"
    "While the engine thinks, Ctrl-C or Esc makes it play its best move so far.\n";

// Where the commands' descriptions start in the help.
constexpr size_t HelpIndent = 21;

// The help cut at blanks to the width, a cut line going on under its description.
std::string HelpForWidth(size_t width) {
  std::istringstream lines(HelpText);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    const size_t indent = line.rfind("  ", 0) == 0 ? HelpIndent : 2;
    for (size_t cut = line.rfind(' ', width);
         line.size() > width && cut != std::string::npos && cut > indent;
         cut = line.rfind(' ', width)) {
      text += line.substr(0, cut) + "\n";
      line = std::string(indent, ' ') + line.substr(cut + 1);
    }
    text += line + "\n";
  }
  return text;
}

// Side 0 is White and side 1 is Black, so 1 - side is the opponent.
int32_t HumanSide(const TSession& s) { return 1 - s.EngineSide; }

bool Reviewing(const TSession& s) { return !s.Later.Positions.empty(); }

// The game as far as it went, also while stepping back through it.
const TGame& WholeGame(const TSession& s) { return Reviewing(s) ? s.Later : s.Game; }

TPanel PanelOf(const TSession& s) {
  TPanel panel;
  for (int32_t side = 0; side < 2; ++side) {
    panel.Players[side] = side == s.EngineSide ? s.Engine.Name : "You";
    panel.Clocks[side] = ClockOf(s.Clocks, s.Level, side);
  }
  panel.PlayerSide = HumanSide(s);
  panel.Stepping = Reviewing(s);
  panel.Level = LevelText(s.Level);
  if (s.Game.StartFen.empty()) panel.Opening = OpeningName(LongMoves(s.Game));
  return panel;
}

void ShowBoard(TSession& s) {
  s.Drawing = DrawBoard(s.Game, s.Style, PanelOf(s), ScreenColumns());
  s.BoardLine = LinesWritten();
  Say(s.Drawing.Text);
  if (Reviewing(s))
    Say("Move " + std::to_string(s.Game.Moves.size()) + " of " +
        std::to_string(s.Later.Moves.size()) +
        " (in plies): back, forward; a move played here goes on from it.\n");
}

// The running clock on the last board drawn, once a second.
void TickClock(const TSession& s) {
  const int32_t side = s.Clocks.Running;
  if (side < 0 || s.BoardLine < 0) return;
  WriteAbove(s.BoardLine + s.Drawing.ClockRow[side], s.Drawing.ClockColumn[side],
             ClockOf(s.Clocks, s.Level, side) + "\x1b[K");
}

std::string PlayerName(const TSession& s, int32_t side) {
  return side == s.EngineSide ? s.Engine.Name : s.PlayerName;
}

// The PGN Termination of a game: how it ended, or that it has not.
std::string TerminationOf(const TGame& game) {
  if (!GameOver(game)) return "unterminated";
  return game.Ending.find(LostOnTime) != std::string::npos ? "time forfeit" : "normal";
}

bool SaveTo(const TSession& s, const std::string& path) {
  const TGame& game = WholeGame(s);
  const TGameTags tags{PlayerName(s, 0), PlayerName(s, 1), TimeControlTag(s.Level),
                       TerminationOf(game)};
  std::string error;
  bool appended = false;
  if (AppendGame(path, GameAsPgn(game, tags), appended, error)) {
    Say(std::string(appended ? "Game appended to " : "Game saved to ") +
        Printable(path, MessageColumns) + "\n");
    return true;
  }
  Say(Printable(error, MessageColumns) + "\n");
  return false;
}

// The game goes to the --pgn file when it ends, and unfinished when it is left.
void SaveToPgnFile(TSession& s) {
  if (s.PgnPath.empty() || !s.Unsaved) return;
  if (SaveTo(s, s.PgnPath)) s.Unsaved = false;
}

void Leave(TSession& s) { s.Quit = true; }

void EngineFailure(TSession& s, const std::string& failure) {
  Say("The engine " + failure + "; kpx-play stops.\n");
  s.EngineFailed = true;
  Leave(s);
}

void LoseOnTime(TSession& s, int32_t side) {
  PauseClock(s.Clocks);
  EndGame(s.Game, 1 - side, SideName(side) + LostOnTime);
  s.Unsaved = true;
}

// A move played on the board, and the clock handed over. A flag that fell first loses
// instead, and the move is not played (false).
bool Played(TSession& s, const TMove& move) {
  const int32_t side = SideToMove(s.Game);
  if (FlagFallen(s.Clocks, s.Level, side)) {
    LoseOnTime(s, side);
    return false;
  }
  StopClock(s.Clocks, s.Level);
  s.Unsaved = true;
  PlayMove(s.Game, move);
  return true;
}

void NewPosition(TSession& s, bool playerToMove) {
  SendToEngine(s.Engine, "ucinewgame");
  ResetClocks(s.Clocks, s.Level);
  s.Later = TGame();
  s.EngineScoreKnown = false;
  if (playerToMove && !GameOver(s.Game)) s.EngineSide = 1 - SideToMove(s.Game);
  s.Unsaved = false;
  ShowBoard(s);
}

// What stands beside the engine's move: its line, else why it has none.
std::string MoveNote(const TGame& game, const TThought& thought) {
  if (thought.HasLine) return "   (" + ThinkingLine(game, thought.Last) + ")";
  // Asked before the book case: an engine may answer a forced move without searching, and that
  // would otherwise be labelled as a book move.
  if (LegalMoveCount(game) == 1) return "   (the only move)";
  return thought.Searched ? "" : "   (book)";
}

// A wait for the engine that did not end with its move; false when there was none.
bool ThinkEnded(TSession& s, TThinkEnd end, const std::string& failure) {
  if (end == tkFailed) EngineFailure(s, failure);
  if (end == tkLeave) Leave(s);
  if (end == tkFlagFell) {
    LoseOnTime(s, SideToMove(s.Game));
    ShowBoard(s);
  }
  return end == tkMove;
}

TThinkEnd ThinkOnTurn(TSession& s, TThought& thought, std::string& failure) {
  const int32_t side = SideToMove(s.Game);
  const TClockWatch watch{s.Clocks, s.Level, [&s] { TickClock(s); }};
  return Think(s.Engine, s.Game, GoCommand(s.Level, s.Clocks, side),
               ThinkingTimeMs(s.Level, s.Clocks, side), watch, thought, failure);
}

void EngineMove(TSession& s) {
  // After "go" the clock of the side to move is already running: the time spent on this
  // move so far stays spent.
  if (s.Clocks.Running != SideToMove(s.Game)) StartClock(s.Clocks, SideToMove(s.Game));
  TThought thought;
  std::string failure;
  if (!ThinkEnded(s, ThinkOnTurn(s, thought, failure), failure)) return;
  TMove move;
  if (!FindLongMove(s.Game, thought.BestMove, move))
    return EngineFailure(s, "answered the move '" + Printable(thought.BestMove, EchoColumns) +
                                "', which is not legal here");
  s.EngineScoreKnown = thought.HasLine && !thought.Last.Mate;
  s.EngineScore = thought.Last.Score;
  const std::string line = MoveNote(s.Game, thought);
  if (Played(s, move)) Say(s.Engine.Name + " plays " + s.Game.Sans.back() + line + "\n");
  ShowBoard(s);
}

void Hint(TSession& s) {
  if (GameOver(s.Game)) return Say("The game is over.\n");
  TThought thought;
  std::string failure;
  if (!ThinkEnded(s, ThinkOnTurn(s, thought, failure), failure)) return;
  const std::vector<std::string> san = LineInSan(s.Game, {thought.BestMove});
  if (san.empty())
    return EngineFailure(
        s, "suggested '" + Printable(thought.BestMove, EchoColumns) + "', which is not legal here");
  Say("Hint: " + san[0] +
      (thought.HasLine ? "   (" + ThinkingLine(s.Game, thought.Last) + ")" : "") + "\n");
}

void Undo(TSession& s) {
  s.Later = TGame();
  const int32_t plies = SideToMove(s.Game) == HumanSide(s) ? 2 : 1;
  if (int32_t(s.Game.Moves.size()) < plies) return Say("There is no move of yours to take back.\n");
  TakeBack(s.Game, plies);
  ShowBoard(s);
}

void Back(TSession& s) {
  if (s.Game.Moves.empty()) return Say("This is the first position of the game.\n");
  if (!Reviewing(s)) {
    PauseClock(s.Clocks);
    s.Later = s.Game;
  }
  TakeBack(s.Game, 1);
  ShowBoard(s);
}

void Forward(TSession& s) {
  if (!Reviewing(s)) return Say("This is the last position of the game.\n");
  PlayMove(s.Game, s.Later.Moves[s.Game.Moves.size()]);
  // At the end the game is again as it went, its ending (a resignation, a flag) too.
  if (s.Game.Moves.size() == s.Later.Moves.size()) {
    s.Game = s.Later;
    s.Later = TGame();
  }
  ShowBoard(s);
}

// An act on the game as a whole (a resignation, a draw) while stepping through it: back
// to where it stands.
void BackToTheEnd(TSession& s) {
  if (!Reviewing(s)) return;
  s.Game = s.Later;
  s.Later = TGame();
}

// Play goes on from the position stepped back to, the player taking the side to move.
void PlayOnFromHere(TSession& s) {
  if (!Reviewing(s)) return;
  s.Later = TGame();
  s.EngineSide = 1 - SideToMove(s.Game);
}

void ShowMoves(const TSession& s) {
  const std::vector<std::string> lines = MoveListLines(WholeGame(s), ScreenColumns() - 1);
  if (lines.empty()) return Say("No moves have been played.\n");
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  Say(text);
}

std::string ClocksAfterChange(const TSession& s) {
  if (s.Game.Moves.empty() || GameOver(s.Game)) return "";
  if (s.Level.Kind == lkClock) return "; both clocks start again from " + ClockText(s.Level.BaseMs);
  return "; the clocks count the time used from 0:00 again";
}

void Level(TSession& s, const std::string& rest) {
  if (rest.empty()) return Say("Level " + LevelText(s.Level) + "\n");
  std::string error;
  TLevel level;
  if (!ReadLevel(rest, level, error)) return Say(error + "\n");
  s.Level = level;
  ResetClocks(s.Clocks, s.Level);
  Say("Level " + LevelText(s.Level) + ClocksAfterChange(s) + "\n");
}

void SetBoard(TSession& s, const std::string& fen) {
  std::string error;
  TGame game;
  if (!StartGameFrom(game, fen, error))
    return Say("Bad FEN: " + Printable(error, MessageColumns) + "; the game goes on.\n");
  SaveToPgnFile(s);
  s.Game = std::move(game);
  NewPosition(s, true);
}

// "load FILE" takes the file's last game, "load FILE N" its game N.
void Load(TSession& s, const std::string& rest) {
  if (rest.empty()) return Say("load: give a file name\n");
  std::string path = rest;
  int32_t number = 0;
  const size_t blank = rest.rfind(' ');
  const std::string last = blank == std::string::npos ? "" : rest.substr(blank + 1);
  if (!last.empty() && last.size() <= 6 &&
      last.find_first_not_of("0123456789") == std::string::npos) {
    number = std::stoi(last);
    path = rest.substr(0, rest.find_last_not_of(' ', blank) + 1);
    if (number == 0) return Say("load: games are counted from 1\n");
  }
  std::string error;
  TGame game;
  int32_t games = 0;
  if (!LoadGame(path, number, game, games, error))
    return Say(Printable(error, MessageColumns) + "; the game goes on.\n");
  SaveToPgnFile(s);
  s.Game = std::move(game);
  Say("Game " + std::to_string(number == 0 ? games : number) + " of " + std::to_string(games) +
      " in " + Printable(path, MessageColumns) + "\n");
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
    if (!(words >> lines) || lines < 1 || lines > 64)
      return Say("analyse: give a number of lines, 1 to 64\n");
  }
  if (LegalMoveCount(s.Game) == 0)
    return Say("There is nothing to analyse: " + s.Game.Ending + ".\n");
  TThought thought;
  std::string failure;
  const TThinkEnd end = Analyse(s.Engine, s.Game, lines, thought, failure);
  if (end == tkFailed) EngineFailure(s, failure);
  if (end == tkLeave) Leave(s);
}

void Resign(TSession& s) {
  BackToTheEnd(s);
  if (GameOver(s.Game)) return Say("The game is over.\n");
  PauseClock(s.Clocks);
  EndGame(s.Game, s.EngineSide, SideName(HumanSide(s)) + " resigns");
  s.Unsaved = true;
  ShowBoard(s);
}

std::string PawnsText(int32_t centipawns) {
  TEngineInfo info;
  info.Score = centipawns;
  return WhiteScoreText(info, 0);
}

// The engine takes the draw after move 30 when its own score of its last move is close
// to 0; it says why either way.
void OfferDraw(TSession& s) {
  BackToTheEnd(s);
  if (GameOver(s.Game)) return Say("The game is over.\n");
  const std::string& name = s.Engine.Name;
  const int32_t moveNumber = CurrentPosition(s.Game).PlyNumber / 2 + 1;
  if (moveNumber <= DrawMoveNumber)
    return Say(name + " declines the draw: it takes none before move " +
               std::to_string(DrawMoveNumber) + " is over.\n");
  if (!s.EngineScoreKnown)
    return Say(name + " declines the draw: it has no score of its own for the position.\n");
  if (s.EngineScore > DrawMarginCp || s.EngineScore < -DrawMarginCp)
    return Say(name + " declines the draw: it scores its position " + PawnsText(s.EngineScore) +
               ".\n");
  Say(name + " accepts the draw (it scores its position " + PawnsText(s.EngineScore) + ").\n");
  PauseClock(s.Clocks);
  EndGame(s.Game, -1, "Draw by agreement");
  s.Unsaved = true;
  ShowBoard(s);
}

void TypedMove(TSession& s, const std::string& text) {
  TMove move;
  std::string message;
  const TMoveReading reading = ReadTypedMove(s.Game, text, move, message);
  if (reading == mrNotAMove)
    return Say("Unknown command '" + Printable(text, EchoColumns) + "'; type help for the list.\n");
  if (GameOver(s.Game)) return Say("The game is over: new, undo, back, load or quit.\n");
  if (reading == mrRefused) return Say(Printable(message, MessageColumns) + "\n");
  PlayOnFromHere(s);
  Played(s, move);
  if (SideToMove(s.Game) != s.EngineSide || GameOver(s.Game)) ShowBoard(s);
}

// The commands that change the game or who plays it.
bool GameCommand(TSession& s, const std::string& word, const std::string& rest) {
  if (word == "new") {
    SaveToPgnFile(s);
    StartGame(s.Game);
    NewPosition(s, false);
  } else if (word == "undo")
    Undo(s);
  else if (word == "back")
    Back(s);
  else if (word == "forward")
    Forward(s);
  else if (word == "go") {
    if (GameOver(s.Game)) return Say("The game is over.\n"), true;
    PlayOnFromHere(s);
    s.EngineSide = SideToMove(s.Game);
  } else if (word == "level")
    Level(s, rest);
  else if (word == "setboard")
    SetBoard(s, rest);
  else if (word == "load")
    Load(s, rest);
  else if (word == "resign")
    Resign(s);
  else if (word == "draw")
    OfferDraw(s);
  else
    return false;
  return true;
}

bool Command(TSession& s, const std::string& word, const std::string& rest) {
  if (GameCommand(s, word, rest)) return true;
  if (word == "help")
    Say(HelpForWidth(ScreenColumns() - 1));
  else if (word == "flip") {
    s.Style.Flipped = !s.Style.Flipped;
    ShowBoard(s);
  } else if (word == "hint")
    Hint(s);
  else if (word == "analyse" || word == "analyze")
    Analysis(s, rest);
  else if (word == "fen")
    Say(PositionText(CurrentPosition(s.Game)) + "\n");
  else if (word == "save")
    Save(s, rest);
  else if (word == "moves")
    ShowMoves(s);
  else if (word == "board")
    ShowBoard(s);
  else if (word == "quit" || word == "exit")
    Leave(s);
  else if (word == "stop")
    Say("Nothing to stop.\n");
  else
    return false;
  return true;
}

void Typed(TSession& s, const std::string& line) {
  std::istringstream words(line);
  std::string word, rest;
  if (!(words >> word)) return;
  std::getline(words >> std::ws, rest);
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  // Commands are known in any case (Undo, QUIT); moves keep theirs, where it tells pieces from
  // files.
  const std::string command = LowerCase(word);
  if (!Command(s, command, rest)) TypedMove(s, word + (rest.empty() ? "" : " " + rest));
}

// Ctrl-C at the prompt asks first; a second one, or yes, leaves.
void AskToQuit(TSession& s) {
  DropPrompt(false);
  std::string answer;
  for (;;) {
    const TTypedEvent event = AwaitTypedLine("Quit? (y/n) ", answer, -1);
    if (event == tyEnded) return Leave(s);
    if (event == tyLine) {
      if (!answer.empty() && LowerChar(answer[0]) == 'y') Leave(s);
      return;
    }
    const platform::TSignal signal = platform::TakeSignal();
    if (signal == platform::sgInterrupt || signal == platform::sgTerminate ||
        signal == platform::sgHangUp) {
      DropPrompt(false);
      return Leave(s);
    }
    if (signal == platform::sgResumed) RedrawPrompt();
  }
}

// A signal at the prompt; false when the prompt is given up.
bool Signalled(TSession& s) {
  switch (platform::TakeSignal()) {
    case platform::sgInterrupt:
      AskToQuit(s);
      return false;
    case platform::sgTerminate:
    case platform::sgHangUp:
      DropPrompt(false);
      Leave(s);
      return false;
    case platform::sgResumed:
      // The shell wrote to the screen meanwhile: the board is drawn again under its lines.
      ForgetScreen();
      DropPrompt(true);
      ShowBoard(s);
      return false;
    default:
      return true;
  }
}

// Until the next change of the running clock's second, or its flag; -1 when none runs.
int32_t UntilNextSecond(const TSession& s) {
  if (s.Clocks.Running < 0) return -1;
  const int64_t left = TimeLeft(s.Clocks, s.Clocks.Running);
  if (s.Level.Kind == lkClock)
    return int32_t(left < 1000 ? std::max<int64_t>(1, left) : left % 1000 + 1);
  return int32_t(1000 - RunningMs(s.Clocks) % 1000);
}

void PlayerTurn(TSession& s) {
  const int32_t side = SideToMove(s.Game);
  if (!GameOver(s.Game) && !Reviewing(s) && s.Clocks.Running != side) StartClock(s.Clocks, side);
  if (GameOver(s.Game)) SaveToPgnFile(s);
  std::string line;
  for (;;) {
    const TTypedEvent event = AwaitTypedLine("> ", line, UntilNextSecond(s));
    if (event == tyLine) return Typed(s, line);
    if (event == tyEnded) return Leave(s);
    if (event == tySignal && !Signalled(s)) return;
    if (event != tyTimeout) continue;
    if (FlagFallen(s.Clocks, s.Level, side) && s.Clocks.Running == side) {
      DropPrompt(false);
      LoseOnTime(s, side);
      return ShowBoard(s);
    }
    TickClock(s);
  }
}

}  // namespace

int32_t RunSession(TSession& s) {
  StartTyping();
  ResetClocks(s.Clocks, s.Level);
  SendToEngine(s.Engine, "ucinewgame");
  ShowBoard(s);
  while (!s.Quit) {
    if (!GameOver(s.Game) && !Reviewing(s) && SideToMove(s.Game) == s.EngineSide)
      EngineMove(s);
    else
      PlayerTurn(s);
  }
  StopTyping();
  // Every way out keeps the game, finished or not.
  SaveToPgnFile(s);
  StopEngine(s.Engine);
  return s.EngineFailed ? 1 : 0;
}
