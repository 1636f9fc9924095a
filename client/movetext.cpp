#include "client/movetext.h"

#include "book/board.h"
#include "book/notation.h"
#include "engine/movegen.h"
#include "engine/notation.h"

namespace {

const char* const PieceNames[] = {"", "pawn", "knight", "bishop", "rook", "queen", "king"};

std::string WithoutMarks(std::string text) {
  while (!text.empty() && std::string("+#!?").find(text.back()) != std::string::npos) text.pop_back();
  return text;
}

bool IsCastling(const std::string& text) {
  return text == "O-O" || text == "0-0" || text == "O-O-O" || text == "0-0-0";
}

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
  if ((piece < 0) != (pos.SideToMove == 1)) return "the piece on " + square + " is not yours";
  return "the " + std::string(PieceNames[piece < 0 ? -piece : piece]) + " on " + square +
         " cannot go to " + text.substr(2, 2);
}

// What the written move asks for, in words, when no move of the position fits it.
std::string SanReason(const std::string& text) {
  const std::string bare = WithoutMarks(text);
  if (IsCastling(bare)) return "castling is not possible now";
  int32_t kind = Pawn;
  if (!bare.empty() && bare[0] >= 'A' && bare[0] <= 'Z') kind = PieceFromLetter(bare.substr(0, 1));
  std::string target = bare.substr(0, bare.find('='));
  while (target.size() > 2 && !IsRankDigit(target.back())) target.pop_back();
  target = target.size() >= 2 ? target.substr(target.size() - 2) : target;
  if (kind == 0) return "there is no such piece";
  return "no " + std::string(PieceNames[kind]) + " can reach " + target;
}

bool Fits(const TGame& game, const std::string& text, bool pseudoLegal) {
  EnterPosition(game);
  std::vector<TMove> fits;
  return FittingMoves(text, pseudoLegal, fits) && !fits.empty();
}

std::string RefusalReason(const TGame& game, const std::string& text) {
  if (Fits(game, text, true)) {
    const bool inCheck = KingAttacked[CurrentPosition(game).SideToMove] != 0;
    return inCheck ? "it does not answer the check" : "it would leave the king in check";
  }
  const bool promotes = text.find('=') != std::string::npos || (IsLongForm(text) && text.size() == 5);
  const std::string promoted = IsLongForm(text) ? text + "q" : WithoutMarks(text) + "=Q";
  if (!promotes && Fits(game, promoted, false))
    return "say which piece the pawn becomes, as in " + promoted;
  if (IsLongForm(text)) return LongFormReason(CurrentPosition(game), text);
  return SanReason(text);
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
  const size_t last = bare - 1;
  const char before = text[last - 1];
  const bool promotion = before == '=' || before == '1' || before == char('1' + MaxY);
  if (promotion && std::string("nbrq").find(text[last]) != std::string::npos) text[last] = char(text[last] - 'a' + 'A');
  forms.push_back(text);
  const bool pieceMove = text[1] == 'x' || IsFileLetter(text[1]);
  if (pieceMove && std::string("nbrqk").find(text[0]) != std::string::npos) {
    text[0] = char(text[0] - 'a' + 'A');
    forms.push_back(text);
  }
  return forms;
}

// The text as a move is read: as written, else in a form with capitals; empty when none.
std::string ReadableForm(const TGame& game, const std::string& typed, std::vector<TMove>& fits) {
  EnterPosition(game);
  if (FittingMoves(typed, false, fits)) return typed;
  for (const std::string& form : FormsInCapitals(typed)) {
    EnterPosition(game);
    if (form != typed && FittingMoves(form, false, fits)) return form;
  }
  return "";
}

}  // namespace

TMoveReading ReadTypedMove(const TGame& game, const std::string& typed, TMove& move, std::string& message) {
  std::vector<TMove> fits;
  const std::string text = ReadableForm(game, typed, fits);
  if (text.empty()) return mrNotAMove;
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
    if (ply % 2 == 0) word = std::to_string(ply / 2 + 1) + ". ";
    else if (i == 0) word = std::to_string(ply / 2 + 1) + "... ";
    word += game.Sans[i];
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
