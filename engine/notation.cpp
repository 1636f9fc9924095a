#include "engine/notation.h"

#include <cstdlib>

#include "engine/search.h"
#include "support/strings.h"

std::string PieceText(int32_t code) {
  if (code == 0) return "0";
  if (code == OffBoard) return "_";
  const int32_t a = std::abs(code);
  return a <= MaxPieceCode ? PieceLetter[a] : "?";
}

std::string SquareToText(int32_t sq) {
  const TSquareXY xy = SquareToXY(sq);
  return char(97 + xy.X) + std::to_string(xy.Y + 1);
}

std::string MoveToText(const TMove& move) {
  if (move.Piece == 0) return "0000";
  const uint8_t kind = move.Kind;
  // A kind that is a piece code of either sign is a promotion to that piece.
  if ((kind >= 1 && kind <= MaxPieceCode) || kind >= 256 - MaxPieceCode)
    return SquareToText(move.FromSq) + SquareToText(move.ToSq) + LowerCase(PieceText(int8_t(kind)));
  if (kind == mkDrop) return PieceText(move.Piece) + "@" + SquareToText(move.ToSq);
  return SquareToText(move.FromSq) + SquareToText(move.ToSq);
}

std::string ScoreToText(int16_t score, uint8_t bound) {
  std::string text;
  const int32_t a = std::abs(int32_t(score));
  // No score yet, or an infinite one, has no UCI form: GUIs read "score" as a number.
  if (score == ScoreNone || a == ScoreInfinite) return text;
  if (a < MateThreshold)
    text = "cp " + std::to_string(score);
  else
    text = (score < 0 ? "mate -" : "mate ") + std::to_string(MateDistance(score));
  if (bound == sbLower) text += " lowerbound";
  if (bound == sbUpper) text += " upperbound";
  return text;
}
