#include "engine/setup.h"

#include <algorithm>
#include <cstring>

#include "engine/boardbits.h"
#include "engine/childrules.h"
#include "engine/driver.h"
#include "engine/evaltables.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/position.h"
#include "engine/timecontrol.h"
#include "support/format.h"
#include "support/strings.h"

namespace {

// Ranks top down; the upper half's files run from the edges in, the lower half's from the
// centre out, so that entry i and entry SquareCount-1-i are vertical mirrors.
void BuildSquareList() {
  const int32_t width = MaxX + 1, height = MaxY + 1;
  int32_t centreOut[BoardBytes];
  for (int32_t i = 0, centre = MaxX / 2; i < width; ++i)
    centreOut[i] = centre + ((i & 1) ? (i + 1) / 2 : -(i / 2));
  std::memset(SquareXY, 0, sizeof SquareXY);
  SquareCount = 0;
  for (int32_t y = MaxY; y >= 0; --y)
    for (int32_t i = 0; i < width; ++i) {
      const int32_t x = y >= height / 2 ? centreOut[width - 1 - i] : centreOut[i];
      const int32_t sq = SquareOf(x, y);
      SquareList[SquareCount++] = TSquare(sq);
      SquareXY[sq] = {int16_t(x), int16_t(y)};
    }
  std::memset(SquareMask, 0, sizeof SquareMask);
  std::memset(ListMask, 0, sizeof ListMask);
  for (int32_t i = 0; i < SquareCount && SquareCount <= 64; ++i) {
    const int32_t sq = SquareList[i];
    ListMask[sq] = uint64_t{1} << i;
    if (width == 8 && height == 8)
      SquareMask[sq] = uint64_t{1} << (SquareXY[sq].Y * 8 + SquareXY[sq].X);
  }
}

// The back rank of the standard set-up, widened to any number of files: the rooks on the
// edge files, knights and bishops next to them, the queen left of the centre, the king on it.
// Later tests win, so on narrow boards the king and queen push the others aside.
TPiece BackRankPiece(int32_t x) {
  const int32_t width = MaxX + 1;
  TPiece piece = 0;
  if (x == 1 || x == MaxX - 1) piece = Knight;
  if (x == 2 || x == MaxX - 2) piece = Bishop;
  if (x == 0 || x == MaxX) piece = Rook;
  if (x == (width - 1) / 2) piece = Queen;
  if (x == width / 2) piece = King;
  return piece;
}

void PlaceStartPieces() {
  const int32_t width = MaxX + 1;
  for (int32_t i = 0; i < SquareCount; ++i) {
    const int32_t sq = SquareList[i];
    const int32_t x = SquareXY[sq].X, y = SquareXY[sq].Y;
    if (y == 0 && GameOpt.SetupNumber == 0) StartPos.Board[sq] = BackRankPiece(x);
    if (y == 1) StartPos.Board[sq] = Pawn;
  }
  if (GameOpt.SetupNumber == 0) {
    RookHome[0][1] = TSquare(SquareOf(0, 0));
    RookHome[1][1] = TSquare(SquareOf(0, MaxY));
    RookHome[0][0] = TSquare(SquareOf(MaxX, 0));
    RookHome[1][0] = TSquare(SquareOf(MaxX, MaxY));
    KingHome[0] = TSquare(SquareOf(width / 2, 0));
    KingHome[1] = TSquare(SquareOf(width / 2, MaxY));
  }
  // Side 1 gets the mirror image. The board is read while it is written, so on boards too
  // low for two separate camps a mirrored piece can be mirrored back.
  for (int32_t i = 0; i < SquareCount; ++i) {
    const TPiece p = StartPos.Board[SquareList[i]];
    if (p != 0 && p != OffBoard) StartPos.Board[SquareList[SquareCount - 1 - i]] = TPiece(-p);
  }
}

void BuildSideTables() {
  const int16_t s = int16_t(RowStride);
  const int32_t t = std::max(0, std::min(2, (MaxY + 1) / 2 - 2));
  // Side 1's directions mirror side 0's vertically, each pair kept in left-to-right order,
  // so both sides generate their moves in the same pattern.
  // clang-format off
  const int16_t tables[2][20] = {
      {int16_t(s - 1), int16_t(s + 1), int16_t(-s - 1), int16_t(-s + 1), s, -1, 1, int16_t(-s),
       int16_t(2 * s - 1), int16_t(2 * s + 1), int16_t(s - 2), int16_t(s + 2),
       int16_t(-s - 2), int16_t(-s + 2), int16_t(-2 * s - 1), int16_t(-2 * s + 1),
       int16_t(SquareOf(0, 1)), int16_t(SquareOf(MaxX, t)),
       int16_t(SquareOf(0, MaxY)), int16_t(SquareOf(MaxX, MaxY))},
      {int16_t(-s - 1), int16_t(-s + 1), int16_t(s - 1), int16_t(s + 1), int16_t(-s), -1, 1, s,
       int16_t(-2 * s - 1), int16_t(-2 * s + 1), int16_t(-s - 2), int16_t(-s + 2),
       int16_t(s - 2), int16_t(s + 2), int16_t(2 * s - 1), int16_t(2 * s + 1),
       int16_t(SquareOf(0, MaxY - t)), int16_t(SquareOf(MaxX, MaxY - 1)),
       int16_t(SquareOf(0, 0)), int16_t(SquareOf(MaxX, 0))}};
  // clang-format on
  std::memcpy(SideTables, tables, sizeof tables);
}

}  // namespace

void NewGame() {
  LineRepetitionOn = true;
  CaptureRule = uint8_t(1 + (GameOpt.CompulsoryCapture & 1));

  GameOpt.BoardWidth = std::max(GameOpt.BoardWidth, 2);
  GameOpt.BoardHeight = std::max(GameOpt.BoardHeight, 2);
  MaxX = GameOpt.BoardWidth - 1;
  MaxY = GameOpt.BoardHeight - 1;
  RowStride = GameOpt.BoardWidth + 2;
  DrawPlyLimit = (MaxX * MaxY + 1) * 2;
  FirstSquare = 1 + 2 * RowStride;
  LastSquare = SquareOf(MaxX, MaxY);

  std::memset(StartPos.Board, OffBoard, sizeof StartPos.Board);
  BuildSquareList();
  for (int32_t i = 0; i < SquareCount; ++i) StartPos.Board[SquareList[i]] = 0;

  GenerateKeys();
  BuildMaterialDraws();

  PlaceStartPieces();
  PrepareCastleSquares();
  StartPos.HalfMoveClock = 0;
  StartPos.PlyNumber = 0;
  StartPos.SideToMove = 0;
  StartPos.EpSquare = 0;
  const uint8_t castling = GameOpt.BoardWidth > 5 && GameOpt.SetupNumber == 0;
  std::memset(StartPos.CastleRight, castling, sizeof StartPos.CastleRight);
  std::memset(StartPos.CapturedCount, 0, sizeof StartPos.CapturedCount);
  ComputeHash(StartPos);
  ComputePieceSets(StartPos);

  CurPos = StartPos;
  RootPos = StartPos;

  BuildSideTables();
  SwitchSide();
  SwitchSide();
  PrepareBoardBits();

  MovesToGoCap = DrawPlyLimit * 3 / 4;
  MaxGamePly = 511;

  InitEvalTables();
}

namespace {

// Working state of one reading of the board field.
struct TBoardReader {
  TPiece Buffer[BoardBytes] = {};
  int32_t RowWidth = 23;
  int32_t MaxRowIndex = 23;
  int32_t RowIndex = 0;
  int32_t Column = 0;
  std::string* Messages;
};

void AddMessage(std::string& messages, const std::string& text) { messages += text + '\n'; }

// Digits in a square count arrive as 32-bit numbers that may have wrapped; adding them
// wraps too instead of overflowing.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char UpperChar(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// The character at the 1-based pos, or a zero character past the end.
char CharAt(const std::string& text, int32_t pos) {
  return pos >= 1 && pos <= int32_t(text.size()) ? text[pos - 1] : '\0';
}

void EndRow(TBoardReader& r) {
  const char* status = nullptr;
  if (r.Column < 2) {
    r.RowWidth = 2;
    status = "too short";
  } else if (r.Column > r.RowWidth) {
    r.Column = r.RowWidth;
    status = "too long";
  } else if (r.Column != r.RowWidth && r.RowIndex > 0) {
    status = "size mishmash";
  }
  if (status) AddMessage(*r.Messages, "Row " + NumToStr(r.RowIndex + 1) + " " + status);
  if (r.RowIndex == 0) {
    // The first row fixes the width; the height is then bounded so that every square
    // index of the padded board fits in a byte.
    r.RowWidth = r.Column;
    while ((r.MaxRowIndex + 4) * (int64_t(r.RowWidth) + 2) > 256 && r.MaxRowIndex > 1)
      --r.MaxRowIndex;
  }
  if (r.RowIndex < r.MaxRowIndex)
    ++r.RowIndex;
  else
    AddMessage(*r.Messages, "Column overflow");
  r.Column = 0;
}

void ReadFigure(TBoardReader& r, const std::string& text, int32_t& pos) {
  const char c = CharAt(text, pos);
  bool known = false;
  for (int32_t code = 1; code <= PieceTypeCount && !known; ++code) {
    const std::string letter = PieceLetter[code];
    std::string found = text.substr(pos - 1, letter.size());
    std::transform(found.begin(), found.end(), found.begin(), UpperChar);
    if (found != letter) continue;
    known = true;
    // A count that wrapped below zero must not reach in front of the buffer.
    if (r.Column >= 0 && r.Column < r.RowWidth)
      r.Buffer[r.RowIndex * r.RowWidth + r.Column] = TPiece(IsUpper(c) ? code : -code);
    pos += int32_t(letter.size());
  }
  if (!known) {
    AddMessage(*r.Messages, std::string("Unknown figure ") + c);
    ++pos;
  }
  r.Column = WrapAdd(r.Column, 1);
}

// Reads the board field into the buffer and sets the board size from it.
void ReadBoardField(TBoardReader& r, const std::string& text, int32_t& pos) {
  const int32_t length = int32_t(text.size());
  while (pos <= length && text[pos - 1] != '\t' && text[pos - 1] != ' ') {
    const char c = text[pos - 1];
    if (IsDigit(c)) {
      r.Column = WrapAdd(r.Column, ReadNumber(text, pos));
    } else if (c == '/') {
      EndRow(r);
      ++pos;
    } else if (IsLetter(c)) {
      ReadFigure(r, text, pos);
    } else {
      AddMessage(*r.Messages, std::string("Figure, integer or '/' expected but ") + c + " found");
      ++pos;
    }
  }
  if (r.RowWidth < 2) {
    r.RowWidth = 2;
    AddMessage(*r.Messages, "First row too short");
  }
  if (r.RowIndex == 0) {
    r.RowIndex = 1;
    while (5 * (r.RowWidth + 2) > 256 && r.RowWidth > 1) --r.RowWidth;
    AddMessage(*r.Messages, "Less that 2 rows");
  }
}

void ReadCastling(const std::string& text, int32_t& pos, std::string& messages) {
  std::memset(FenPos.CastleRight, 0, sizeof FenPos.CastleRight);
  const char c = CharAt(text, pos);
  if (c == '-') {
    ++pos;
  } else if (c == 'K' || c == 'Q' || c == 'k' || c == 'q') {
    for (;; ++pos) {
      const char d = CharAt(text, pos);
      if (d == 'K')
        FenPos.CastleRight[0][0] = 1;
      else if (d == 'Q')
        FenPos.CastleRight[0][1] = 1;
      else if (d == 'k')
        FenPos.CastleRight[1][0] = 1;
      else if (d == 'q')
        FenPos.CastleRight[1][1] = 1;
      else
        break;
    }
  } else {
    AddMessage(messages, "- expected");
  }
}

// Reads the fields after the board; returns false where the text ends early.
bool ReadOtherFields(const std::string& text, int32_t& pos, std::string& messages) {
  const int32_t length = int32_t(text.size());
  SkipBlanks(text, pos);
  if (pos > length) return false;
  FenPos.SideToMove = 0;
  const char side = CharAt(text, pos);
  for (int32_t s = 0; s < 2; ++s)
    if (side == ColourLetter[gkChess][s]) {
      FenPos.SideToMove = s;
      ++pos;
      break;
    }
  FenPos.PlyNumber = FenPos.SideToMove;

  SkipBlanks(text, pos);
  ReadCastling(text, pos, messages);

  if (pos > length) return false;
  SkipBlanks(text, pos);
  const char ep = CharAt(text, pos);
  if (ep == '-') {
    ++pos;
  } else if (!IsLetter(ep)) {
    AddMessage(messages, "ep square expected");
    ++pos;
  } else if (pos == length) {
    return false;
  } else {
    FenPos.EpSquare = TSquare(SquareFromText(text.substr(pos - 1, 2)));
    pos += 2;
  }

  if (pos > length) return false;
  SkipBlanks(text, pos);
  if (IsDigit(CharAt(text, pos))) {
    FenPos.HalfMoveClock = ReadNumber(text, pos);
    ++pos;
  }
  SkipBlanks(text, pos);
  if (IsDigit(CharAt(text, pos))) {
    const int32_t moveNumber = ReadNumber(text, pos);
    if (moveNumber >= 1)
      FenPos.PlyNumber = int32_t(uint32_t(FenPos.PlyNumber) + 2 * (uint32_t(moveNumber) - 1));
    else
      AddMessage(messages, "Game offset out of range");
  }
  return true;
}

}  // namespace

void ReadPositionText(const std::string& text, int32_t& pos, std::string& messages) {
  messages.clear();
  TBoardReader reader;
  reader.Messages = &messages;
  ReadBoardField(reader, text, pos);

  GameOpt.BoardWidth = reader.RowWidth;
  GameOpt.BoardHeight = reader.RowIndex + 1;
  NewGame();

  // A whole copy, so that the guard bytes outside the new board are right as well.
  FenPos = StartPos;
  for (int32_t i = 0; i < SquareCount; ++i) {
    const int32_t sq = SquareList[i];
    const int32_t x = SquareXY[sq].X, y = SquareXY[sq].Y;
    FenPos.Board[sq] = reader.Buffer[(reader.RowIndex - y) * reader.RowWidth + x];
  }

  ReadOtherFields(text, pos, messages);
  ComputeHash(FenPos);
  ComputePieceSets(FenPos);
}
