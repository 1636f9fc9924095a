/*
 * Turns typed text into a move of the current position or into a sentence that says why it is
 * refused, and writes moves and lines in standard notation. ReadTypedMove looks for a readable
 * form of the text and decides by how many legal moves fit it: one is the answer unless it claims
 * a capture that does not happen, several are ambiguous, and none sends the text to RefusalReason.
 * The matching calls take no game, so EnterPosition has to come before them.
 */
#include "client/movetext.h"

#include <algorithm>
#include <cstdlib>

#include "book/board.h"
#include "book/notation.h"
#include "engine/attacks.h"
#include "engine/movegen.h"
#include "engine/notation.h"

namespace {

const char* const PieceNames[] = {"", "pawn", "knight", "bishop", "rook", "queen", "king"};

std::string WithoutMarks(std::string text) {
  while (!text.empty() && std::string("+#!?").find(text.back()) != std::string::npos)
    text.pop_back();
  return text;
}

bool IsCastling(const std::string& text) {
  return text == "O-O" || text == "0-0" || text == "O-O-O" || text == "0-0-0";
}

// Tests the shape but not the fifth character: "e7e8q" passes and so does "e2e4+", which is why
// ReadableForm takes the marks off first.
bool IsLongForm(const std::string& text) {
  return (text.size() == 4 || text.size() == 5) && IsFileLetter(text[0]) && IsRankDigit(text[1]) &&
         IsFileLetter(text[2]) && IsRankDigit(text[3]);
}

std::string Candidates(const std::vector<TMove>& fits) {
  std::string list;
  for (const TMove& move : fits) list += (list.empty() ? "" : ", ") + MoveToSan(move);
  return list;
}

std::string LongFormReason(const TPosition& pos, const std::string& text) {
  const int32_t from = SquareNamed(text[0], text[1]);
  const TPiece piece = pos.Board[from];
  const std::string square = text.substr(0, 2);
  if (piece == 0) return "there is no piece on " + square;
  // Negative codes are the pieces of side 1, so the two comparisons differ just when the piece is
  // the opponent's.
  if ((piece < 0) != (pos.SideToMove == 1)) return "the piece on " + square + " is not yours";
  return "the " + std::string(PieceNames[piece < 0 ? -piece : piece]) + " on " + square +
         " cannot go to " + text.substr(2, 2);
}

// Why the king cannot castle to that wing: no right, a piece between king and rook, or
// check on the king's square, the square it passes or the one it lands on.
std::string CastlingReason(const TPosition& pos, int32_t wing) {
  const int32_t side = pos.SideToMove;
  const char* const wingName = wing == 0 ? "king-side" : "queen-side";
  // The right comes first: without it king or rook may have left its home square, and the tests
  // below start from those squares.
  if (pos.CastleRight[side][wing] == 0)
    return SideName(side) + " has no right to castle " + wingName;
  const int32_t king = KingHome[side], rook = RookHome[side][wing];
  // One loop serves both wings and leaves out both ends: with king e1 and rook a1, step is -1 and
  // the loop looks at d1, c1 and b1.
  const int32_t y = SquareXY[king].Y, step = SquareXY[rook].X > SquareXY[king].X ? 1 : -1;
  for (int32_t x = SquareXY[king].X + step; x != SquareXY[rook].X; x += step)
    if (pos.Board[SquareOf(x, y)] != 0)
      return "the piece on " + SquareToText(SquareOf(x, y)) + " stands between king and rook";
  const int32_t by = 1 - side;
  if (Attacked(king, by)) return "the king is in check";
  const int32_t through = SquareOf(SquareXY[king].X + step, y),
                lands = SquareOf(SquareXY[king].X + 2 * step, y);
  if (Attacked(through, by)) return "the king would pass through check on " + SquareToText(through);
  if (Attacked(lands, by)) return "the king would land in check on " + SquareToText(lands);
  return "castling is not possible now";
}

int32_t Distance(int32_t a, int32_t b) {
  return std::max(std::abs(SquareXY[a].X - SquareXY[b].X), std::abs(SquareXY[a].Y - SquareXY[b].Y));
}

// A king's step to a square next to it that holds none of its own pieces fails only by check.
bool KingStepIntoCheck(const TPosition& pos, int32_t kind, int32_t target) {
  // SanReason passes -1 when the text names no square; it must be stopped before Board is indexed.
  if (kind != King || target < 0) return false;
  const TPiece own = pos.SideToMove == 0 ? King : -King;
  const TPiece there = pos.Board[target];
  // A target held by the player's own piece is refused for that, not for check; an enemy piece
  // there could be a capture.
  if (there != 0 && (there < 0) == (own < 0)) return false;
  for (int32_t i = 0; i < SquareCount; ++i)
    if (pos.Board[SquareList[i]] == own) return Distance(SquareList[i], target) == 1;
  return false;
}

// What the written move asks for, in words, when no move of the position fits it.
std::string SanReason(const TPosition& pos, const std::string& text) {
  const std::string bare = WithoutMarks(text);
  if (IsCastling(bare)) return CastlingReason(pos, bare.size() == 3 ? 0 : 1);
  int32_t kind = Pawn;
  if (!bare.empty() && bare[0] >= 'A' && bare[0] <= 'Z') kind = PieceFromLetter(bare.substr(0, 1));
  // The target is the last two characters left after cutting at "=" and dropping a tail without a
  // rank digit: "Nbxd7" gives "d7", "e8Q" gives "e8". The loop stops at two characters, so the
  // message still has something to name.
  std::string target = bare.substr(0, bare.find('='));
  while (target.size() > 2 && !IsRankDigit(target.back())) target.pop_back();
  target = target.size() >= 2 ? target.substr(target.size() - 2) : target;
  if (kind == 0) return "there is no such piece";
  const int32_t square = target.size() == 2 && IsFileLetter(target[0]) && IsRankDigit(target[1])
                             ? SquareNamed(target[0], target[1])
                             : -1;
  if (KingStepIntoCheck(pos, kind, square)) return "the king would be in check on " + target;
  return "no " + std::string(PieceNames[kind]) + " can reach " + target;
}

bool Fits(const TGame& game, const std::string& text, bool pseudoLegal) {
  EnterPosition(game);
  std::vector<TMove> fits;
  return FittingMoves(text, pseudoLegal, fits) && !fits.empty();
}

// A capture written (Nxf3, e4xd5) where the move takes nothing.
bool CapturesNothing(const std::string& text, const TMove& move) {
  // En passant takes a pawn that does not stand on the target square, so the kind is tested as
  // well as Captured.
  return WithoutMarks(text).find('x') != std::string::npos && move.Captured == 0 &&
         move.Kind != mkEnPassant;
}

std::string NothingToCapture(const std::string& text, const TMove& move) {
  return text + ": there is nothing to capture on " + SquareToText(move.ToSq);
}

// Called when no legal move fits. It widens the search in steps: moves that ignore the king's
// safety, then the text with a promotion added, last a look at the board. The order matters, since
// a later sentence would be untrue of a move that fails by check.
std::string RefusalReason(const TGame& game, const std::string& text) {
  std::vector<TMove> fits;
  EnterPosition(game);
  if (FittingMoves(text, true, fits) && fits.size() == 1 && CapturesNothing(text, fits[0]))
    return NothingToCapture(text, fits[0]).substr(text.size() + 2);
  if (!fits.empty()) {
    const bool inCheck = KingAttacked[CurrentPosition(game).SideToMove] != 0;
    return inCheck ? "it does not answer the check" : "it would leave the king in check";
  }
  const bool promotes =
      text.find('=') != std::string::npos || (IsLongForm(text) && text.size() == 5);
  // Tries the text with a queen added: "e7e8" becomes "e7e8q", "e8" becomes "e8=Q". If that is
  // legal, the missing piece was the trouble.
  const std::string promoted = IsLongForm(text) ? text + "q" : WithoutMarks(text) + "=Q";
  if (!promotes && Fits(game, promoted, false))
    return "say which piece the pawn becomes, as in " + promoted;
  EnterPosition(game);
  if (IsLongForm(text)) return LongFormReason(CurrentPosition(game), text);
  return SanReason(CurrentPosition(game), text);
}

// A hurried hand writes piece and promotion letters small and castles with o: nf3,
// e8q, bxc8q, o-o. Read so only when the text is no move as written (bxc3 stays a
// pawn's capture): first with the promotion letter raised, then the piece letter too.
std::vector<std::string> FormsInCapitals(std::string text) {
  std::vector<std::string> forms;
  const size_t bare = WithoutMarks(text).size();
  if (bare < 3) return forms;
  if (text.rfind("o-o", 0) == 0)
    for (char& c : text) c = c == 'o' ? 'O' : c;
  // Counted without the marks, so that in "e8q+" the q is looked at and not the sign.
  const size_t last = bare - 1;
  const char before = text[last - 1];
  const bool promotion = before == '=' || before == '1' || before == char('1' + MaxY);
  if (promotion && std::string("nbrq").find(text[last]) != std::string::npos)
    text[last] = char(text[last] - 'a' + 'A');
  // The pawn reading goes in before the piece reading: "bxc8q" gives "bxc8Q", then "Bxc8Q", and
  // ReadableForm takes the first that can be read.
  forms.push_back(text);
  const bool pieceMove = text[1] == 'x' || IsFileLetter(text[1]);
  if (pieceMove && std::string("nbrqk").find(text[0]) != std::string::npos) {
    text[0] = char(text[0] - 'a' + 'A');
    forms.push_back(text);
  }
  return forms;
}

// The text as a move is read: as written (a coordinate move without its check mark),
// else in a form with capitals; empty when none.
std::string ReadableForm(const TGame& game, const std::string& typed, std::vector<TMove>& fits) {
  EnterPosition(game);
  if (IsLongForm(WithoutMarks(typed)) && FittingMoves(WithoutMarks(typed), false, fits))
    return WithoutMarks(typed);
  EnterPosition(game);
  if (FittingMoves(typed, false, fits)) return typed;
  for (const std::string& form : FormsInCapitals(typed)) {
    EnterPosition(game);
    if (form != typed && FittingMoves(form, false, fits)) return form;
  }
  return "";
}

// A pawn's move to the last rank that asks for a king or a pawn (a8=K, b1=P): a move,
// though one no rule allows.
bool PromotionToNoPiece(const std::string& typed, std::string& message) {
  const std::string bare = WithoutMarks(typed);
  const size_t mark = bare.find('=');
  if (mark == std::string::npos || mark + 2 != bare.size() || mark < 2) return false;
  const char piece = static_cast<char>(bare.back() & ~0x20);
  const char rank = bare[mark - 1];
  if ((piece != 'K' && piece != 'P') || !IsFileLetter(bare[mark - 2]) ||
      (rank != '1' && rank != char('1' + MaxY)))
    return false;
  message = bare + ": a pawn becomes a queen, rook, bishop or knight, not a " +
            (piece == 'K' ? "king" : "pawn");
  return true;
}

}  // namespace

TMoveReading ReadTypedMove(const TGame& game, const std::string& typed, TMove& move,
                           std::string& message) {
  std::vector<TMove> fits;
  const std::string text = ReadableForm(game, typed, fits);
  // Text that is no move leaves message as it came; move is written for mrMove alone.
  if (text.empty()) return PromotionToNoPiece(typed, message) ? mrRefused : mrNotAMove;
  if (fits.size() == 1 && CapturesNothing(text, fits[0])) {
    message = NothingToCapture(text, fits[0]);
    return mrRefused;
  }
  if (fits.size() == 1) {
    move = fits[0];
    return mrMove;
  }
  if (fits.size() > 1) {
    EnterPosition(game);
    message = text + " is ambiguous: " + Candidates(fits);
  } else {
    message = text + ": " + RefusalReason(game, text);
  }
  return mrRefused;
}

bool FindLongMove(const TGame& game, const std::string& text, TMove& move) {
  if (!IsLongForm(text)) return false;
  EnterPosition(game);
  return FindLegalMove(text, move);
}

std::vector<std::string> LineInSan(const TGame& game, const std::vector<std::string>& moves) {
  std::vector<std::string> sans;
  EnterPosition(game);
  for (const std::string& text : moves) {
    TMove move;
    if (!IsLongForm(text) || !FindLegalMove(text, move)) break;
    // Notation depends on the position the move is played from, so it is taken before the move is
    // made. The game stays as it was while the entered position moves on, so later users must
    // enter theirs anew.
    sans.push_back(MoveToSan(move));
    PlayBookMove(move);
  }
  return sans;
}

std::vector<std::string> MoveListLines(const TGame& game, size_t width) {
  const int32_t firstPly = game.Positions.front().PlyNumber;
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < game.Sans.size(); ++i) {
    const int32_t ply = firstPly + int32_t(i);
    std::string word;
    // Even plies are White's: ply 6 gives "4. ". A black move is numbered just when it opens the
    // list: ply 7 then gives "4... ".
    if (ply % 2 == 0)
      word = std::to_string(ply / 2 + 1) + ". ";
    else if (i == 0)
      word = std::to_string(ply / 2 + 1) + "... ";
    word += game.Sans[i];
    // The 1 is the blank before the word. Number and move are one word, so a line break does not
    // part them.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
