#include "app/commands.h"

#include <cctype>
#include <cstdlib>

#include "app/commandqueue.h"
#include "book/book.h"
#include "engine/flags.h"
#include "engine/hash.h"
#include "engine/makemove.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/report.h"
#include "engine/rules.h"
#include "engine/setup.h"
#include "engine/timecontrol.h"
#include "support/strings.h"

namespace {

std::string ReadWord(const std::string& line, int32_t& pos) { return ReadToChar(line, pos, ' '); }

void UciCommand() {
  WriteLine("id name KPX");
  WriteLine("id author Tevmil");
  for (int32_t i = 0; i < OptionCount; ++i) WriteLine(OptionLine(i));
  WriteLine("uciok");
}

void DebugCommand(const std::string& line, int32_t& pos) {
  std::string word = ReadWord(line, pos);
  if (word == "on") {
    DebugMode = true;
  } else if (word == "off") {
    DebugMode = false;
  } else {
    ReportUnknown(word);
  }
}

// The position reader's repair messages, one diagnostic per line.
void ReportPositionMessages(const std::string& messages) {
  int32_t pos = 1;
  while (pos <= int32_t(messages.size())) InfoString(ReadToChar(messages, pos, '\n'));
}

// A position text of another size rebuilds the board for that size; the initial
// position is the chess one, so the 8 x 8 board comes back first.
void SetStandardBoard() {
  if (GameOpt.BoardWidth == 8 && GameOpt.BoardHeight == 8) return;
  GameOpt.BoardWidth = 8;
  GameOpt.BoardHeight = 8;
  NewGame();
}

void PositionCommand(const std::string& line, int32_t& pos) {
  std::string word = ReadWord(line, pos);
  if (word == "startpos") {
    SetStandardBoard();
    GamePos = StartPos;
  } else if (word == "fen") {
    FenPos = StartPos;
    std::string messages;
    ReadPositionText(line, pos, messages);
    ReportPositionMessages(messages);
    GamePos = FenPos;
    SkipBlanks(line, pos);
  } else {
    ReportUnknown(word);
    return;
  }
  CopyPosition(GamePos, CurPos);
  ResetRepetitions(CurPos);
  word = ReadWord(line, pos);
  if (word.empty()) return;
  if (word != "moves") {
    ReportUnknown(word);
    return;
  }
  PlayMoveList(pos <= int32_t(line.size()) ? line.substr(pos - 1) : "");
  GamePos = CurPos;
}

void GoCommand(const std::string& line, int32_t& pos) {
  try {
    TCSide = GamePos.SideToMove;
    DefaultMovesToGo();
    if (OptionValue(opOwnBook) && !BookLoaded) LoadBook();
    ResetTimeControls();
    ReadGoParameters(line, pos);
    ComputeLimits();
    StopCode = scRunning;
    GoMode = gmSearching;
  } catch (const std::exception& e) {
    InfoString(e.what());
  }
}

void NewGameCommand() {
  ClearHash();
  SetStandardBoard();
  GamePos = StartPos;
}

// A pawn's two-rank advance from its double-step zone over an empty square: made as a
// double step, so that the en-passant square is set as when the search makes the move.
bool IsDoubleStep(const TMove& move) {
  int32_t side = move.Piece < 0 ? 1 : 0;
  int32_t forward = SideTables[side][stForward];
  int32_t passed = move.FromSq + forward;
  return move.ToSq == passed + forward && CurPos.Board[passed] == 0 &&
         SideTables[side][stDoubleStepFirst] <= passed &&
         passed <= SideTables[side][stDoubleStepLast];
}

// Castling and en passant are told by the board: the king's two-file step, and a pawn's
// diagonal step onto an empty square beside an enemy pawn.
uint8_t SpecialKind(const TMove& move) {
  int32_t from = move.FromSq, to = move.ToSq;
  if (std::abs(move.Piece) == King) {
    if (from == to + 2) return mkCastleLong;
    if (to == from + 2) return mkCastleShort;
  } else if (std::abs(move.Piece) == Pawn && move.Captured == 0) {
    TPiece enemy = TPiece(-move.Piece);
    if ((to > from && CurPos.Board[to - RowStride] == enemy) ||
        (to <= from && CurPos.Board[to + RowStride] == enemy))
      return mkEnPassant;
    if (IsDoubleStep(move)) return mkDoubleStep;
  }
  return move.Kind;
}

// After a "stop" the search is ending, and what follows (typically "position" and "go")
// belongs to the next one: it waits, in order, for the "bestmove". "isready" is answered
// at once as always, and "quit" acts at once.
bool WaitsForBestMove(const std::string& word) {
  return GoMode != gmIdle && StopReceived && word != "isready" && word != "quit";
}

}  // namespace

void HandleCommand(const std::string& line) {
  int32_t pos = 1;
  std::string word = ReadWord(line, pos);
  if (WaitsForBestMove(word)) {
    DeferCommand(line);
  } else if (word == "go") {
    if (GoMode == gmIdle) GoCommand(line, pos);
  } else if (word == "ucinewgame") {
    if (GoMode != gmIdle) {
      DeferCommand(line);
    } else {
      NewGameCommand();
    }
  } else if (word == "stop" || word == "exit") {
    StopCode = scStopped;
    if (GoMode != gmIdle) StopReceived = true;
  } else if (word == "uci") {
    UciCommand();
  } else if (word == "debug") {
    DebugCommand(line, pos);
  } else if (word == "isready") {
    WriteLine("readyok");
  } else if (word == "position") {
    if (GoMode == gmIdle) PositionCommand(line, pos);
  } else if (word == "setoption") {
    // Options, the table and the book are read by the search: a change waits for its end.
    if (GoMode != gmIdle) {
      DeferCommand(line);
    } else {
      SetOptionCommand(line, pos);
    }
  } else if (word == "quit") {
    StopCode = scStopped;
    Running = false;
  } else {
    ReportUnknown(word);
  }
}

void PlayMoveList(const std::string& text) {
  int32_t pos = 1;
  while (pos <= int32_t(text.size())) ParseMove(ReadWord(text, pos));
}

void ParseMove(const std::string& text) {
  if (text.size() < 4) {
    InfoString("Invalid move format");
    return;
  }
  TMove move{};
  if (text.size() == 5) {
    char letter = char(std::toupper(static_cast<unsigned char>(text[4])));
    move.Kind = uint8_t(PieceFromLetter(std::string(1, letter)));
  }
  move.FromSq = TSquare(SquareFromText(text.substr(0, 2)));
  move.ToSq = TSquare(SquareFromText(text.substr(2, 2)));
  if (move.FromSq == 0 || move.ToSq == 0) {
    InfoString("Can not do move " + text);
    return;
  }
  move.Captured = CurPos.Board[move.ToSq];
  move.Piece = CurPos.Board[move.FromSq];
  move.Kind = SpecialKind(move);
  CurMove = &move;
  MakeMove();
  // The move is made as the board says, legal or not: a piece onto its own square leaves
  // the square empty, and one from an empty square moves nothing. The piece sets follow
  // MakeMove only for moves of the board's own pieces, so they are read from the board.
  ComputePieceSets(CurPos);
  SwitchSide();
  RecordPosition(CurPos);
  CurMove = nullptr;
}
