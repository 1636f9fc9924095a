// The board, piece, position and move model shared by the whole engine core,
// with the mailbox geometry, the side tables and the Zobrist keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// ---- Game kinds ----------------------------------------------------------------
enum TGameKind : uint8_t {
  gkNone = 0,
  gkDraughts,
  gkChess,
  gkShogi,
  gkGomoku,
  gkJungle,
  gkExplosion
};
constexpr int GameKindCount = 7;
extern const char* const GameName[GameKindCount];
extern const int32_t PieceTypeCountOf[GameKindCount];
extern const int32_t MoveSizeOf[GameKindCount];
extern const int32_t MoveShiftOf[GameKindCount];
extern std::string ColourName[GameKindCount][2];
extern char ColourLetter[GameKindCount][2];
// Fills ColourName and ColourLetter (the lower-case initial, '-' for no name).
void InitColourNames();

// Board size and rule switches of the game record.
struct TGameOpt {
  std::string Name;
  int32_t BoardWidth = 8;
  int32_t BoardHeight = 8;
  int32_t SetupNumber = 0;
  uint8_t Reserved = 0;
  uint8_t DropsAllowed = 0;
  uint8_t CompulsoryCapture = 0;
  uint8_t NonRoyalKing = 0;
  uint8_t PromotionAllowed = 1;
};

// ---- Pieces --------------------------------------------------------------------
using TPiece = int8_t;
using TSquare = uint8_t;

constexpr TPiece OffBoard = 127;
constexpr TPiece Pawn = 1, Knight = 2, Bishop = 3, Rook = 4, Queen = 5, King = 6;
constexpr int32_t MaxPieceCode = 17;     // codes run from -17 to 17
constexpr int32_t PieceCodeOffset = 17;  // index of code c in signed tables: c + 17
constexpr int32_t PieceTypeCount = 6;    // chess pieces

// Seen by every user as constants, so that the generator folds them into its move scores.
inline constexpr int16_t PieceValue[MaxPieceCode + 1] = {
    0, 100, 237, 234, 444, 876, 350, 72, 110, 100, 170, 200, 200, 200, 200, 200, 454, 664};
extern const int16_t PieceWeight[MaxPieceCode + 1];
extern const char* const PieceLetter[MaxPieceCode + 1];
// Code under which a captured piece is counted (promoted pieces revert, sign kept):
// promoted shogi pieces count as their base piece. Inline, as every capture asks.
inline constexpr TPiece DemotedCode[MaxPieceCode + 1] = {0, 1,  2,  3, 4, 5, 6,  7, 8,
                                                         9, 10, 11, 7, 8, 9, 10, 3, 4};
inline TPiece Demoted(TPiece code) {
  if (code > MaxPieceCode || code < -MaxPieceCode) return code;
  return code < 0 ? TPiece(-DemotedCode[-code]) : DemotedCode[code];
}

// ---- Position and move records --------------------------------------------------
constexpr int32_t BoardBytes = 512;

struct TPosition {
  TPiece Board[BoardBytes];
  uint32_t HashLo;
  uint32_t HashHi;
  int32_t HalfMoveClock;
  int32_t PlyNumber;
  int32_t SideToMove;
  int32_t CapturedCount[2 * MaxPieceCode + 1];  // index: code + PieceCodeOffset
  uint8_t EpSquare;
  uint8_t CastleRight[2][2];  // [side][wing]: wing 0 short, 1 long
  // Each side's pieces as bit sets, kept by MakeMove and UnmakeMove so that the generator
  // need not look for them on the board at every node; every copy of a position carries
  // them. PieceSets[8 * side] holds all the side's pieces and [8 * side + kind] those of
  // one chess kind (slot 7 any other code), numbered by SquareMask; ListSet[side] holds
  // them numbered by ListMask.
  uint64_t PieceSets[16];
  uint64_t ListSet[2];
};

enum TMoveKind : uint8_t {
  mkNormal = 0,
  mkDrop = 27,
  mkCastleShort = 28,
  mkCastleLong = 29,
  mkEnPassant = 30,
  mkDoubleStep = 31
};

struct TMove {
  uint8_t Score;  // ordering score from the generator; larger is tried first
  TSquare FromSq;
  TSquare ToSq;
  TPiece Piece;
  TPiece Captured;
  uint8_t Kind;  // TMoveKind, or the promotion piece (1..26)
  uint8_t Unused[2];
};
static_assert(sizeof(TMove) == 8, "a move record is 8 bytes");

// ---- Geometry (rebuilt by NewGame) -----------------------------------------------
struct TSquareXY {
  int16_t X, Y;
};
using TSideTable = int16_t[20];
// Side-table entries.
enum : int {
  stCaptureL = 0,
  stCaptureR = 1,
  stForward = 4,
  stLeft = 5,
  stRight = 6,
  stBackward = 7,
  stKnight = 8,
  stDoubleStepFirst = 16,
  stDoubleStepLast = 17,
  stPromotionFirst = 18,
  stPromotionLast = 19
};

extern TGameKind GameKind;
extern TGameOpt GameOpt;
extern int32_t RowStride, FirstSquare, LastSquare, MaxX, MaxY;
extern int32_t SquareCount;
extern TSquare SquareList[BoardBytes];
extern TSquareXY SquareXY[BoardBytes];
// A square's bit in the piece sets: bit y * 8 + x on the 8 x 8 board, and bit i for
// SquareList[i] on boards of at most 64 squares. 0 where the board has no such bit.
extern uint64_t SquareMask[BoardBytes];
extern uint64_t ListMask[BoardBytes];
extern uint8_t EdgeDistance[BoardBytes];
extern TSideTable SideTables[2];
extern TSideTable SideTable;  // copy of the side to move's table
extern TSquare KingHome[2];
extern TSquare RookHome[2][2];  // [side][wing]
extern int32_t DrawPlyLimit;

// ---- Zobrist keys -------------------------------------------------------------
struct THashKey {
  uint32_t Lo, Hi;
};
extern THashKey PieceKey[2 * MaxPieceCode + 1][BoardBytes];  // [code + PieceCodeOffset][sq]
extern THashKey SideKey, EpKey;
extern THashKey CastleKey[2][2];
// The two halves of a key (Lo, then Hi) as one word in their memory order: toggling and
// comparing whole words toggles and compares both halves.
template <class TPair>
inline uint64_t KeyWord(const TPair& pair) {
  static_assert(sizeof(TPair) == sizeof(uint64_t), "a key is two 32-bit halves");
  uint64_t word;
  std::memcpy(&word, &pair, sizeof word);
  return word;
}

// A position's key, HashLo and HashHi, as one word in the same order.
static_assert(offsetof(TPosition, HashHi) == offsetof(TPosition, HashLo) + 4, "key halves adjoin");
inline uint64_t KeyWord(const TPosition& pos) {
  uint64_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(&pos) + offsetof(TPosition, HashLo),
              sizeof word);
  return word;
}
inline void SetKey(TPosition& pos, uint64_t word) {
  std::memcpy(reinterpret_cast<char*>(&pos) + offsetof(TPosition, HashLo), &word, sizeof word);
}
inline void ToggleKey(TPosition& pos, uint64_t word) {
  char* key = reinterpret_cast<char*>(&pos) + offsetof(TPosition, HashLo);
  uint64_t old;
  std::memcpy(&old, key, sizeof old);
  old ^= word;
  std::memcpy(key, &old, sizeof old);
}

// ---- Global position state ----------------------------------------------------
extern TPosition CurPos, StartPos, FenPos, GamePos;
extern TMove* MoveTop;  // base of the current move list
extern TMove* CurMove;  // the move being made or unmade; nullptr = null move
extern int32_t NumMoves;

// ---- Small operations ---------------------------------------------------------
inline int32_t SquareOf(int32_t x, int32_t y) { return x + FirstSquare + y * RowStride; }
// (x, y) of a square; (-1, -1) below the board, (width, height) above it (unsigned compare).
TSquareXY SquareToXY(int32_t sq);
// The square named by a file letter and one rank digit, clamped onto the board; 0 when the
// text does not start with 'a'..'z' and '0'..'9'.
int32_t SquareFromText(const std::string& text);
// The chess piece code whose letter is exactly this text (upper case only), else 0.
int32_t PieceFromLetter(const std::string& letter);
// Passes the turn in CurPos: side, side key and SideTable.
inline void SwitchSide() {
  CurPos.SideToMove ^= 1;
  std::memcpy(SideTable, SideTables[CurPos.SideToMove], sizeof(TSideTable));
  CurPos.HashLo ^= SideKey.Lo;
  CurPos.HashHi ^= SideKey.Hi;
}
// Copies the board squares and every field after the board. Into CurPos it switches the
// side first when needed, so that SideTable follows the copied side.
void CopyPosition(const TPosition& src, TPosition& dst);
// Whether a and b hold the same board squares and fields after the board (compared field by
// field, so that padding does not count).
bool SamePosition(const TPosition& a, const TPosition& b);
// Sets pos's key from scratch and returns pos.
TPosition& ComputeHash(TPosition& pos);
// Sets pos's piece sets from its board.
void ComputePieceSets(TPosition& pos);
// Where a piece is kept in PieceSets, by code + PieceCodeOffset: its side's row (8 * side,
// where all its pieces are) plus its kind.
inline constexpr auto SetSlot = [] {
  std::array<uint8_t, 2 * MaxPieceCode + 1> slot{};
  for (int32_t code = -MaxPieceCode; code <= MaxPieceCode; ++code) {
    const int32_t kind = code < 0 ? -code : code;
    slot[code + PieceCodeOffset] = uint8_t((code < 0 ? 8 : 0) + (kind < 7 ? kind : 7));
  }
  return slot;
}();
// Draws the Zobrist keys from seed 0 (restoring the seed afterwards).
void GenerateKeys();
