/*
 * Keeps a chess game as parallel lists of positions, repetition keys, moves and their notation,
 * and decides when it ends. Positions and Keys hold one entry more than Moves and Sans, since the
 * start comes first. PlayMove and TakeBack change the lists together and then call ApplyEndRules.
 * Move listing runs through the engine's shared CurPos and move pointers, so most questions about
 * a position overwrite them. InitChessBoard has to run before a game is started.
 */
#include "client/game.h"

#include <algorithm>

#include "book/board.h"
#include "book/notation.h"
#include "engine/driver.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/rules.h"
#include "engine/setup.h"

namespace {

// Shared by all calls of ListLegal; its contents hold until the next one.
TMove Replies[MaxRootMoves];

// Lists the legal moves of pos into Replies and returns their number. It leaves CurPos at pos and
// the move pointers at Replies, and callers read KingAttacked straight after it.
int32_t ListLegal(const TPosition& pos) {
  CopyPosition(pos, CurPos);
  MoveTop = Replies;
  MoveEnd = Replies + MaxRootMoves;
  EmitMoves = 1;
  GenerateMoves();
  FilterLegalMoves(false);
  return NumMoves;
}

// An en-passant square counts for repetitions only while a capture there is legal.
uint64_t RepetitionKey(const TPosition& pos) {
  // The position's own hash serves while an en-passant capture is legal, otherwise the key without
  // that square. So the position after a double pawn step that nobody can capture matches the same
  // position reached later without the square.
  const int32_t count = ListLegal(pos);
  for (int32_t i = 0; i < count; ++i)
    if (Replies[i].Kind == mkEnPassant) return static_cast<uint64_t>(pos.HashHi) << 32 | pos.HashLo;
  return BookKeyOf(pos);
}

void Begin(TGame& game, const TPosition& start, const std::string& fen) {
  // Clears everything first, so start must not refer to a position inside this same game.
  game = TGame();
  game.StartFen = fen;
  game.Positions.push_back(start);
  game.Keys.push_back(RepetitionKey(start));
}

int32_t Occurrences(const TGame& game, uint64_t key) {
  int32_t count = 0;
  // The current position's key is already in Keys and is counted too.
  for (const uint64_t k : game.Keys) count += k == key;
  return count;
}

// The caller asks only whether all bishops share a colour, so it does not matter which parity is
// called light.
bool LightSquare(int32_t sq) { return (SquareXY[sq].X + SquareXY[sq].Y) % 2 == 1; }

// Neither side can mate by any series of moves: bare kings, a lone minor piece, or
// bishops that all stand on squares of one colour. This is the rule that ends a game,
// not the search's MaterialDraw, which scores as drawn what neither side can force a
// win with: king and two knights against a king goes on here (the weaker side can
// still blunder into a mate), and bishops of one colour on both sides end it here
// while the search has no pattern for them.
bool MaterialInsufficient(const TPosition& pos) {
  int32_t knights = 0, bishops = 0, lightBishops = 0;
  for (int32_t i = 0; i < SquareCount; ++i) {
    const int32_t sq = SquareList[i];
    // Black's pieces are the negated numbers of White's, so the sign is dropped to get the kind.
    const int32_t kind = pos.Board[sq] < 0 ? -pos.Board[sq] : pos.Board[sq];
    if (kind == Pawn || kind == Rook || kind == Queen) return false;
    knights += kind == Knight;
    bishops += kind == Bishop;
    lightBishops += kind == Bishop && LightSquare(sq);
  }
  if (knights + bishops <= 1) return true;
  // Two bishops on light squares give 2 of 2 and end the game, whichever side owns them; one light
  // and one dark give 1 of 2 and play goes on. A knight beside another minor piece also lets it go
  // on.
  return knights == 0 && (lightBishops == 0 || lightBishops == bishops);
}

// Mate and stalemate are tested first, so a mating move that also brings the clock to 100 still
// wins. KingAttacked is valid here because ListLegal has just run for this position. An earlier
// ending is not cleared here; TakeBack does that beforehand.
void ApplyEndRules(TGame& game) {
  const TPosition& pos = CurrentPosition(game);
  const int32_t side = pos.SideToMove;
  if (ListLegal(pos) == 0) {
    if (KingAttacked[side] != 0)
      EndGame(game, 1 - side, "Checkmate: " + SideName(1 - side) + " wins");
    else
      EndGame(game, -1, "Stalemate: the game is drawn");
  } else if (Occurrences(game, game.Keys.back()) >= 3) {
    EndGame(game, -1, "Draw by threefold repetition");
  } else if (pos.HalfMoveClock >= 100) {
    EndGame(game, -1, "Draw by the fifty-move rule");
  } else if (MaterialInsufficient(pos)) {
    EndGame(game, -1, "Draw: neither side has the material to mate");
  }
}

// The king is passed with its sign, King for White and -King for Black.
int32_t KingsOf(const TPosition& pos, TPiece king) {
  int32_t count = 0;
  for (int32_t i = 0; i < SquareCount; ++i) count += pos.Board[SquareList[i]] == king;
  return count;
}

bool PawnOnEdgeRank(const TPosition& pos) {
  for (int32_t i = 0; i < SquareCount; ++i) {
    const int32_t sq = SquareList[i];
    const int32_t y = SquareXY[sq].Y;
    if ((pos.Board[sq] == Pawn || pos.Board[sq] == -Pawn) && (y == 0 || y == MaxY)) return true;
  }
  return false;
}

// The side not to move may not stand in check: it would be captured.
bool WaitingSideInCheck(const TPosition& pos) {
  // The turn is switched on a copy, so that generating moves fills KingAttacked for the side that
  // is waiting. CurPos is overwritten on the way.
  TPosition turned = pos;
  turned.SideToMove = 1 - pos.SideToMove;
  ListLegal(turned);
  return KingAttacked[turned.SideToMove] != 0;
}

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    // Without a further blank, find answers npos and the field runs to the end of the text. Runs
    // of blanks separate fields just once.
    const size_t end = std::min(text.find(' ', at), text.size());
    fields.push_back(text.substr(at, end - at));
    at = end;
  }
  return fields;
}

// The board field read rank by rank, so that a problem can be named by its rank.
std::string BoardProblem(const std::string& board) {
  // The added "/" closes the last rank like the others. Each closed rank lowers the counter, so
  // eight ranks end at 0; "8/8" ends at 6 and is reported as 2 ranks.
  int32_t rank = 8, squares = 0;
  for (const char c : board + "/") {
    if (c == '/') {
      if (squares != 8)
        return "rank " + std::to_string(rank) + " has " + std::to_string(squares) +
               " squares, not 8";
      --rank;
      squares = 0;
    } else if (c >= '1' && c <= '8') {
      squares += c - '0';
    } else if (std::string("pnbrqkPNBRQK").find(c) != std::string::npos) {
      ++squares;
    } else {
      return std::string("'") + c + "' is no piece";
    }
  }
  return rank == 0 ? "" : "the board has " + std::to_string(8 - rank) + " ranks, not 8";
}

// What the position reader would only repair, and what no legal game can reach.
std::string TextProblem(const std::string& fen) {
  const std::vector<std::string> fields = Fields(fen);
  // The two counters may be left out, so four fields are enough.
  if (fields.size() < 4 || fields.size() > 6)
    return "a FEN has the fields board, side to move, castling, en passant and two counters";
  if (fields[1] != "w" && fields[1] != "b") return "the side to move must be w or b";
  if (fields[2] != "-" && fields[2].find_first_not_of("KQkq") != std::string::npos)
    return "castling must be - or letters of KQkq";
  const std::string& ep = fields[3];
  if (ep != "-" && (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || (ep[1] != '3' && ep[1] != '6')))
    return "the en-passant square must be - or a square of rank 3 or 6";
  for (size_t i = 4; i < fields.size(); ++i)
    if (fields[i].find_first_not_of("0123456789") != std::string::npos)
      return "the counters must be numbers";
  return BoardProblem(fields[0]);
}

// A castling right needs its king and rook on their home squares.
std::string CastlingProblem(const TPosition& pos) {
  static const char* const letters[2][2] = {{"K", "Q"}, {"k", "q"}};
  for (int32_t side = 0; side < 2; ++side) {
    const TPiece sign = side == 0 ? 1 : -1;
    for (int32_t wing = 0; wing < 2; ++wing)
      if (pos.CastleRight[side][wing] != 0 && (pos.Board[KingHome[side]] != sign * King ||
                                               pos.Board[RookHome[side][wing]] != sign * Rook))
        return std::string("castling ") + letters[side][wing] +
               " needs the king and the rook at home";
  }
  return "";
}

// Judges FenPos, so ReadPositionText must have run. Of the reader's messages only the first line
// is passed on. Kings are counted before the check test, which therefore meets exactly one king on
// each side.
std::string PositionProblem(const std::string& messages) {
  if (!messages.empty()) return messages.substr(0, messages.find('\n'));
  if (KingsOf(FenPos, King) != 1 || KingsOf(FenPos, -King) != 1) return "each side needs one king";
  if (PawnOnEdgeRank(FenPos)) return "a pawn stands on the first or last rank";
  if (WaitingSideInCheck(FenPos)) return "the side not to move is in check";
  return CastlingProblem(FenPos);
}

}  // namespace

void InitChessBoard() {
  InitColourNames();
  InitBookBoard();
}

// The empty FEN makes PositionCommand write "startpos".
void StartGame(TGame& game) { Begin(game, StartPos, ""); }

// The text is checked before it is read, and the position before Begin, so a refusal leaves game
// as it was.
bool StartGameFrom(TGame& game, const std::string& fen, std::string& error) {
  error = TextProblem(fen);
  if (!error.empty()) return false;
  std::string messages;
  int32_t pos = 1;
  ReadPositionText(fen, pos, messages);
  error = PositionProblem(messages);
  if (!error.empty()) return false;
  // A copy, so the new game does not depend on the shared FenPos.
  const TPosition read = FenPos;
  // StartFen is written from the position rather than taken from the input, so it has the counters
  // even when the text left them out.
  Begin(game, read, PositionText(read));
  // The given position may already be mate or a draw; the game then starts as ended and the answer
  // is still true.
  ApplyEndRules(game);
  return true;
}

// Needs a started game, as a fresh TGame has no positions. The reference holds until Positions
// changes.
const TPosition& CurrentPosition(const TGame& game) { return game.Positions.back(); }

int32_t SideToMove(const TGame& game) { return CurrentPosition(game).SideToMove; }

void EnterPosition(const TGame& game) { CopyPosition(CurrentPosition(game), CurPos); }

bool GameOver(const TGame& game) { return !game.Ending.empty(); }

// Leaves CurPos at the game's current position.
int32_t LegalMoveCount(const TGame& game) { return ListLegal(CurrentPosition(game)); }

// Checks neither that the move is legal nor that the game is still on; the caller must see to
// both.
void PlayMove(TGame& game, const TMove& move) {
  EnterPosition(game);
  game.Sans.push_back(MoveToSan(move));
  game.Moves.push_back(move);
  // MoveToSan works on CurPos, so the position is entered again before the move is played.
  EnterPosition(game);
  PlayBookMove(move);
  // Raised before the position is stored, so that the stored copy carries the new number.
  ++CurPos.PlyNumber;
  game.Positions.push_back(CurPos);
  // Must be added before ApplyEndRules, which takes the last key as that of the current position.
  game.Keys.push_back(RepetitionKey(CurPos));
  ApplyEndRules(game);
}

void TakeBack(TGame& game, int32_t plies) {
  // Stops at the start when plies exceeds the moves played, so the starting position and its key
  // stay.
  for (; plies > 0 && !game.Moves.empty(); --plies) {
    game.Moves.pop_back();
    game.Sans.pop_back();
    game.Positions.pop_back();
    game.Keys.pop_back();
  }
  // Also lifts an ending by resignation or on time, even when no move was taken back. The rules
  // then run again, because the position reached may itself be an ended start.
  game.Result = "*";
  game.Ending.clear();
  ApplyEndRules(game);
}

// A negative winner means a draw, 0 White and 1 Black. The words must not be empty, since GameOver
// goes by them.
void EndGame(TGame& game, int32_t winner, const std::string& words) {
  game.Result = winner < 0 ? "1/2-1/2" : winner == 0 ? "1-0" : "0-1";
  game.Ending = words;
}

// Gives the start and all moves rather than the current position alone, so the engine also
// receives the positions that led here.
std::string PositionCommand(const TGame& game) {
  std::string text = game.StartFen.empty() ? "position startpos" : "position fen " + game.StartFen;
  if (game.Moves.empty()) return text;
  text += " moves";
  for (const std::string& move : LongMoves(game)) text += " " + move;
  return text;
}

std::vector<std::string> LongMoves(const TGame& game) {
  std::vector<std::string> moves;
  for (const TMove& move : game.Moves) moves.push_back(MoveToText(move));
  return moves;
}

std::string SideName(int32_t side) { return side == 0 ? "White" : "Black"; }
