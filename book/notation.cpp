/*
 * Translates between move text and the engine's moves, and writes a position as FEN text. Reading
 * never builds a move from the text: it lists the moves of CurPos and picks those that match, by
 * exact text for the long form and by parsed features for SAN. The list is one static buffer
 * shared by reading and writing and refilled by each call, so CurPos must hold the position before
 * the move, and calls must not overlap.
 */
#include "book/notation.h"

#include <cstdlib>

#include "engine/driver.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/rules.h"

namespace {

TMove LegalMoves[MaxRootMoves];
int32_t LegalCount = 0;

// What a move in standard algebraic notation says about itself.
struct TSanMove {
  int32_t Piece = Pawn;
  int32_t ToSq = 0;
  int32_t FromFile = -1;  // -1: not given
  int32_t FromRank = -1;
  int32_t Promotion = 0;
  int32_t Castle = 0;  // mkCastleShort or mkCastleLong
};

// Points the engine's global move area at buffer, which must have room for MaxRootMoves, and
// leaves the count in NumMoves. MoveTop and MoveEnd are not restored afterwards.
void ListMoves(TMove* buffer, bool pseudoLegal) {
  MoveTop = buffer;
  MoveEnd = buffer + MaxRootMoves;
  EmitMoves = 1;
  GenerateMoves();
  if (!pseudoLegal) FilterLegalMoves(false);
}

void ListLegalMoves(bool pseudoLegal = false) {
  ListMoves(LegalMoves, pseudoLegal);
  LegalCount = NumMoves;
}

// Kind is stored unsigned, so the cast brings back the sign: 0xFD becomes -3 and gives 3.
// Magnitudes from mkDrop up are other kinds of move and give 0.
int32_t PromotionOf(const TMove& move) {
  const int32_t kind = static_cast<int8_t>(move.Kind);
  return kind != 0 && std::abs(kind) < mkDrop ? std::abs(kind) : 0;
}

bool IsCastle(const TMove& move) { return move.Kind == mkCastleShort || move.Kind == mkCastleLong; }

// Only the bare form counts: "e2e4" and "e7e8Q" pass, while "e2-e4" and "Ng1f3" go to the SAN
// reader, which takes a full origin square too.
bool LooksLikeLongForm(const std::string& text) {
  if (text.size() != 4 && text.size() != 5) return false;
  if (!IsFileLetter(text[0]) || !IsRankDigit(text[1]) || !IsFileLetter(text[2]) ||
      !IsRankDigit(text[3]))
    return false;
  return text.size() == 4 || std::string("qrbnQRBN").find(text[4]) != std::string::npos;
}

bool FindLongForm(std::string text, TMove& move) {
  // Setting bit 0x20 lowers the promotion letter, as the comparison below is exact.
  if (text.size() == 5) text[4] = static_cast<char>(text[4] | 0x20);
  for (int32_t i = 0; i < LegalCount; ++i) {
    if (MoveToText(LegalMoves[i]) != text) continue;
    move = LegalMoves[i];
    return true;
  }
  return false;
}

int32_t PieceOfLetter(char c) {
  return c >= 'A' && c <= 'Z' ? PieceFromLetter(std::string(1, c)) : 0;
}

// The promotion written at the end ("=Q" or a bare "Q"), cut off the text.
bool ReadPromotion(std::string& text, TSanMove& san) {
  const size_t mark = text.find('=');
  if (mark != std::string::npos) {
    // Exactly one character must follow the mark: in "e8=Q" it stands at 2 and the size is 4.
    // Check signs are already cut off by then.
    if (mark + 2 != text.size()) return false;
    san.Promotion = PieceOfLetter(static_cast<char>(text[mark + 1] & ~0x20));
    text.resize(mark);
    return san.Promotion > Pawn && san.Promotion < King;
  }
  // A bare letter must be a capital; "e8q" keeps its q and is refused when the target square is
  // read.
  if (san.Piece == Pawn && text.size() >= 3 && PieceOfLetter(text.back()) != 0) {
    san.Promotion = PieceOfLetter(text.back());
    text.pop_back();
    return san.Promotion > Pawn && san.Promotion < King;
  }
  return true;
}

// Castling is tested before the dashes are removed, since "O-O" needs them. What is left ends in
// the target square, and anything before it is the origin: "Nbd2" becomes "bd2", file 1 and target
// d2. A second origin file or rank makes the text unreadable.
bool ParseSan(std::string text, TSanMove& san) {
  while (!text.empty() && std::string("+#!?").find(text.back()) != std::string::npos)
    text.pop_back();
  if (text == "O-O" || text == "0-0" || text == "O-O-O" || text == "0-0-0") {
    san.Castle = text.size() == 3 ? mkCastleShort : mkCastleLong;
    return true;
  }
  if (!text.empty() && PieceOfLetter(text[0]) != 0) {
    san.Piece = PieceOfLetter(text[0]);
    text.erase(0, 1);
  }
  if (!ReadPromotion(text, san)) return false;
  std::erase_if(text, [](char c) { return c == 'x' || c == ':' || c == '-'; });
  const size_t n = text.size();
  if (n < 2 || !IsFileLetter(text[n - 2]) || !IsRankDigit(text[n - 1])) return false;
  san.ToSq = SquareNamed(text[n - 2], text[n - 1]);
  for (size_t i = 0; i + 2 < n; ++i) {
    if (IsFileLetter(text[i]) && san.FromFile < 0)
      san.FromFile = text[i] - 'a';
    else if (IsRankDigit(text[i]) && san.FromRank < 0)
      san.FromRank = text[i] - '1';
    else
      return false;
  }
  // A pawn without a file of origin moves straight ahead.
  if (san.Piece == Pawn && san.FromFile < 0) san.FromFile = SquareXY[san.ToSq].X;
  return true;
}

bool Fits(const TMove& move, const TSanMove& san) {
  if (san.Castle != 0) return move.Kind == san.Castle;
  // A castling move is matched only by its castling text, never as a king move such as "Kg1".
  if (IsCastle(move) || std::abs(move.Piece) != san.Piece || move.ToSq != san.ToSq) return false;
  // A promoting move written without its piece fits nothing, as 0 differs from each promotion.
  if (PromotionOf(move) != san.Promotion) return false;
  const TSquareXY from = SquareXY[move.FromSq];
  return (san.FromFile < 0 || from.X == san.FromFile) &&
         (san.FromRank < 0 || from.Y == san.FromRank);
}

bool SanFits(const std::string& text, std::vector<TMove>& fits) {
  TSanMove san;
  if (!ParseSan(text, san)) return false;
  for (int32_t i = 0; i < LegalCount; ++i)
    if (Fits(LegalMoves[i], san)) fits.push_back(LegalMoves[i]);
  return true;
}

// The origin a piece move must name: its file, else its rank, else both, when another
// piece of the same kind could go to the same square.
std::string Disambiguation(const TMove& move) {
  bool clash = false, sameFile = false, sameRank = false;
  const TSquareXY from = SquareXY[move.FromSq];
  for (int32_t i = 0; i < LegalCount; ++i) {
    const TMove& other = LegalMoves[i];
    if (other.Piece != move.Piece || other.ToSq != move.ToSq || other.FromSq == move.FromSq)
      continue;
    clash = true;
    // Knights on b1 and f3 that both reach d2 differ in file, giving "Nbd2"; rooks on a1 and a5
    // that both reach a3 share it, giving "R1a3".
    sameFile |= SquareXY[other.FromSq].X == from.X;
    sameRank |= SquareXY[other.FromSq].Y == from.Y;
  }
  const std::string square = SquareToText(move.FromSq);
  if (!clash) return "";
  if (!sameFile) return square.substr(0, 1);
  if (!sameRank) return square.substr(1);
  return square;
}

std::string SanBody(const TMove& move) {
  if (move.Kind == mkCastleShort) return "O-O";
  if (move.Kind == mkCastleLong) return "O-O-O";
  // En passant lands on an empty square, so the kind is asked as well as the captured piece.
  const bool capture = move.Captured != 0 || move.Kind == mkEnPassant;
  const int32_t kind = std::abs(move.Piece);
  std::string text;
  if (kind == Pawn)
    text = capture ? SquareToText(move.FromSq).substr(0, 1) : "";
  else
    text = PieceLetter[kind] + Disambiguation(move);
  text += (capture ? "x" : "") + SquareToText(move.ToSq);
  if (PromotionOf(move) != 0) text += std::string("=") + PieceLetter[PromotionOf(move)];
  return text;
}

// "+" or "#" for the position after move, which CurPos is left unchanged by.
std::string CheckMark(const TMove& move) {
  // A buffer of its own, so that listing the replies leaves LegalMoves intact.
  static TMove replies[MaxRootMoves];
  TMove made = move;
  CurMove = &made;
  TUndo undo;
  MakeMove(undo);
  SwitchSide();
  ListMoves(replies, false);
  const bool check = KingAttacked[CurPos.SideToMove] != 0;
  const bool noReply = NumMoves == 0;
  // Undone in reverse order: the turn goes back first, and CurMove is set again so that UnmakeMove
  // works on this move whatever the listing did to it.
  SwitchSide();
  CurMove = &made;
  UnmakeMove(undo);
  // No reply without check is stalemate, which gets no mark.
  return !check ? "" : noReply ? "#" : "+";
}

}  // namespace

bool IsFileLetter(char c) { return c >= 'a' && c - 'a' <= MaxX; }

bool IsRankDigit(char c) { return c >= '1' && c - '1' <= MaxY; }

int32_t SquareNamed(char file, char rank) { return SquareOf(file - 'a', rank - '1'); }

bool FindLegalMove(const std::string& text, TMove& move) {
  std::vector<TMove> fits;
  // Two or more fits mean the text is ambiguous, and it is refused like an illegal move.
  if (!FittingMoves(text, false, fits) || fits.size() != 1) return false;
  move = fits[0];
  return true;
}

bool FittingMoves(const std::string& text, bool pseudoLegal, std::vector<TMove>& fits) {
  fits.clear();
  ListLegalMoves(pseudoLegal);
  // False means the text could not be read as SAN. A readable move that fits nothing returns true
  // with fits empty, so callers must look at both.
  if (!LooksLikeLongForm(text)) return SanFits(text, fits);
  TMove move;
  if (FindLongForm(text, move)) fits.push_back(move);
  return true;
}

std::string MoveToSan(const TMove& move) {
  ListLegalMoves();
  return SanBody(move) + CheckMark(move);
}

std::string PositionText(const TPosition& pos) {
  std::string text;
  for (int32_t y = MaxY; y >= 0; --y) {
    int32_t empty = 0;
    for (int32_t x = 0; x <= MaxX; ++x) {
      const TPiece piece = pos.Board[SquareOf(x, y)];
      if (piece == 0) {
        ++empty;
        continue;
      }
      // The run of empty squares is written before the piece that ends it: four empty, a white
      // pawn and three empty give "4P3".
      if (empty > 0) text += std::to_string(empty);
      empty = 0;
      const char letter = PieceLetter[piece < 0 ? -piece : piece][0];
      text += piece < 0 ? char(letter | 0x20) : letter;
    }
    if (empty > 0) text += std::to_string(empty);
    if (y > 0) text += '/';
  }
  text += pos.SideToMove == 0 ? " w " : " b ";
  std::string rights;
  if (pos.CastleRight[0][0]) rights += 'K';
  if (pos.CastleRight[0][1]) rights += 'Q';
  if (pos.CastleRight[1][0]) rights += 'k';
  if (pos.CastleRight[1][1]) rights += 'q';
  text += (rights.empty() ? "-" : rights) + " ";
  text += pos.EpSquare != 0 ? SquareToText(pos.EpSquare) : "-";
  // Plies 0 and 1 are move 1, plies 2 and 3 are move 2.
  return text + " " + std::to_string(pos.HalfMoveClock) + " " +
         std::to_string(pos.PlyNumber / 2 + 1);
}
