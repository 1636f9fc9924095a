/*
 * Defines the globals that describe the game, the board and the current position, and recomputes
 * from a board's squares what is otherwise updated move by move: the key and the piece sets. The
 * geometry (SquareList, SquareCount and the masks) has to be filled first, because key drawing,
 * hashing and set building all walk SquareList. Keys come next, since ComputeHash only XORs
 * together what GenerateKeys has drawn.
 */
#include "engine/position.h"

#include <cstddef>
#include <cstring>

#include "support/mathutil.h"

const char* const GameName[GameKindCount] = {"",       "Draughts", "Chess",    "Shogi",
                                             "Gomoku", "Jungle",   "Explosion"};
const int32_t PieceTypeCountOf[GameKindCount] = {0, 2, 6, 14, 1, 8, 4};
const int32_t MoveSizeOf[GameKindCount] = {0, 32, 8, 8, 4, 8, 4};
// 1 << shift gives the size in the row above, as 1 << 5 = 32 for draughts, so the two change
// together; gkNone has 0 in both.
const int32_t MoveShiftOf[GameKindCount] = {0, 5, 3, 3, 2, 3, 2};
std::string ColourName[GameKindCount][2];
char ColourLetter[GameKindCount][2];

namespace {

constexpr const char* ColourNames[GameKindCount][2] = {
    {"White", "Black"}, {"Black", "White"}, {"White", "Black"}, {"Red", "Blue"},
    {"Blue", "Red"},    {"Black", "White"}, {"White", "Black"}};

}  // namespace

void InitColourNames() {
  for (int32_t kind = 0; kind < GameKindCount; ++kind)
    for (int32_t side = 0; side < 2; ++side) {
      const std::string name = ColourNames[kind][side];
      ColourName[kind][side] = name;
      // Setting bit 0x20 lowers an ASCII capital: 'W' (0x57) becomes 'w' (0x77).
      ColourLetter[kind][side] = name.empty() ? '-' : char(name[0] | 0x20);
    }
}

const int16_t PieceWeight[MaxPieceCode + 1] = {0,  6,  10, 8,  4,  1,  5,  8,  15,
                                               25, 40, 45, 45, 45, 45, 45, 50, 60};
const char* const PieceLetter[MaxPieceCode + 1] = {
    "", "P", "N", "B", "R", "Q", "K", "P", "N", "L", "S", "G", "+P", "+N", "+L", "+S", "+B", "+R"};

TGameKind GameKind = gkChess;
TGameOpt GameOpt;
int32_t RowStride, FirstSquare, LastSquare, MaxX, MaxY;
int32_t SquareCount;
TSquare SquareList[BoardBytes];
TSquareXY SquareXY[BoardBytes];
uint64_t SquareMask[BoardBytes];
uint64_t ListMask[BoardBytes];
uint8_t EdgeDistance[BoardBytes];
TSideTable SideTables[2];
TSideTable SideTable;
TSquare KingHome[2];
TSquare RookHome[2][2];
int32_t DrawPlyLimit;
THashKey PieceKey[2 * MaxPieceCode + 1][BoardBytes];
THashKey SideKey, EpKey;
THashKey CastleKey[2][2];
TPosition CurPos, StartPos, FenPos, GamePos;
TMove* MoveTop;
TMove* CurMove;
int32_t NumMoves;

TSquareXY SquareToXY(int32_t sq) {
  // A negative sq turns into a huge unsigned value, so it is answered as above the board, not
  // below it.
  if (uint32_t(sq) < uint32_t(FirstSquare)) return {-1, -1};
  if (uint32_t(sq) > uint32_t(LastSquare)) return {int16_t(MaxX + 1), int16_t(MaxY + 1)};
  return SquareXY[sq];
}

int32_t SquareFromText(const std::string& text) {
  if (text.size() < 2) return 0;
  const char file = text[0], rank = text[1];
  if (file < 'a' || file > 'z' || rank < '0' || rank > '9') return 0;
  // Rank '0' gives -1 and is clamped, so "a0" reads as a1; on the 8 x 8 board "z9" reads as h8.
  // Text after the second character is ignored.
  return SquareOf(ClampInt(0, file - 'a', MaxX), ClampInt(0, rank - '1', MaxY));
}

int32_t PieceFromLetter(const std::string& letter) {
  // Starting at 1 keeps empty text from matching entry 0; stopping at the chess codes matters
  // because later entries repeat "P" and "N".
  for (int32_t code = 1; code <= PieceTypeCount; ++code)
    if (letter == PieceLetter[code]) return code;
  return 0;
}

void CopyPosition(const TPosition& src, TPosition& dst) {
  // Has to run before the copy, while CurPos still holds its old side. The key that SwitchSide
  // toggles is overwritten below, so its lasting effect is the new SideTable.
  if (&dst == &CurPos && src.SideToMove != CurPos.SideToMove) SwitchSide();
  std::memcpy(dst.Board + FirstSquare, src.Board + FirstSquare, LastSquare - FirstSquare + 1);
  // Everything after the board, from the key to the castling rights, in one block.
  constexpr size_t tail = offsetof(TPosition, HashLo);
  // A field placed before HashLo in TPosition would be missed here.
  std::memcpy(reinterpret_cast<char*>(&dst) + tail, reinterpret_cast<const char*>(&src) + tail,
              sizeof(TPosition) - tail);
}

bool SamePosition(const TPosition& a, const TPosition& b) {
  // Compares the whole array, border included, though CopyPosition leaves the bytes outside
  // FirstSquare..LastSquare alone. Stale piece sets also make two equal boards differ.
  return std::memcmp(a.Board, b.Board, sizeof a.Board) == 0 && KeyWord(a) == KeyWord(b) &&
         a.HalfMoveClock == b.HalfMoveClock && a.PlyNumber == b.PlyNumber &&
         a.SideToMove == b.SideToMove &&
         std::memcmp(a.CapturedCount, b.CapturedCount, sizeof a.CapturedCount) == 0 &&
         a.EpSquare == b.EpSquare &&
         std::memcmp(a.CastleRight, b.CastleRight, sizeof a.CastleRight) == 0 &&
         std::memcmp(a.PieceSets, b.PieceSets, sizeof a.PieceSets) == 0 &&
         std::memcmp(a.ListSet, b.ListSet, sizeof a.ListSet) == 0;
}

TPosition& ComputeHash(TPosition& pos) {
  uint32_t lo = 0, hi = 0;
  if (pos.SideToMove != 0) lo ^= SideKey.Lo, hi ^= SideKey.Hi;
  // One key serves every en passant square, so positions that differ only in which square it is
  // share a key.
  if (pos.EpSquare != 0) lo ^= EpKey.Lo, hi ^= EpKey.Hi;
  for (int32_t side = 0; side < 2; ++side)
    for (int32_t wing = 0; wing < 2; ++wing)
      if (pos.CastleRight[side][wing] != 0)
        lo ^= CastleKey[side][wing].Lo, hi ^= CastleKey[side][wing].Hi;
  for (int32_t i = 0; i < SquareCount; ++i) {
    const TSquare sq = SquareList[i];
    const TPiece p = pos.Board[sq];
    if (p == 0) continue;
    const THashKey& key = PieceKey[p + PieceCodeOffset][sq];
    lo ^= key.Lo;
    hi ^= key.Hi;
  }
  pos.HashLo = lo;
  pos.HashHi = hi;
  return pos;
}

void ComputePieceSets(TPosition& pos) {
  std::memset(pos.PieceSets, 0, sizeof pos.PieceSets);
  std::memset(pos.ListSet, 0, sizeof pos.ListSet);
  for (int32_t i = 0; i < SquareCount; ++i) {
    const TSquare sq = SquareList[i];
    const TPiece p = pos.Board[sq];
    if (p == 0) continue;
    // A black knight (-2) has slot 10: slot & 8 = 8 is its side's row of all pieces, and slot >> 3
    // = 1 its side.
    const int32_t slot = SetSlot[p + PieceCodeOffset];
    pos.PieceSets[slot & 8] |= SquareMask[sq];
    pos.PieceSets[slot] |= SquareMask[sq];
    pos.ListSet[slot >> 3] |= ListMask[sq];
  }
}

void GenerateKeys() {
  const uint32_t savedSeed = RandSeed;
  RandSeed = 0;
  RandomDraw(0);  // advances the seed only, as the book keys were made that way
  std::memset(PieceKey, 0, sizeof PieceKey);
  for (int32_t i = 0; i < SquareCount; ++i)
    for (int32_t p = -PieceTypeCount; p <= PieceTypeCount; ++p) {
      // Drawn for p = 0 too and then dropped: each key depends on its place in the sequence, so
      // skipping a draw would change all later ones. With 64 squares, 64 * 13 = 832 pairs precede
      // SideKey.
      THashKey key;
      key.Lo = Random32();
      key.Hi = Random32();
      if (p != 0) PieceKey[p + PieceCodeOffset][SquareList[i]] = key;
    }
  auto draw = [](THashKey& key) {
    key.Lo = Random32();
    key.Hi = Random32();
  };
  draw(SideKey);
  draw(EpKey);
  for (auto& side : CastleKey)
    for (auto& key : side) draw(key);
  RandSeed = savedSeed;
}
