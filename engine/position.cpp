#include "engine/position.h"

// TODO(position): stubs until the position model lands.
const char* const GameName[GameKindCount] = {"", "Draughts", "Chess", "Shogi", "Gomoku", "Jungle", "Explosion"};
const int32_t PieceTypeCountOf[GameKindCount] = {0, 2, 6, 14, 1, 8, 4};
const int32_t MoveSizeOf[GameKindCount] = {0, 32, 8, 8, 4, 8, 4};
const int32_t MoveShiftOf[GameKindCount] = {0, 5, 3, 3, 2, 3, 2};
std::string ColourName[GameKindCount][2];
char ColourLetter[GameKindCount][2];
void InitColourNames() {}
const int16_t PieceValue[MaxPieceCode + 1] = {};
const int16_t PieceWeight[MaxPieceCode + 1] = {};
const char* const PieceLetter[MaxPieceCode + 1] = {};
TPiece Demoted(TPiece code) { return code; }
TGameKind GameKind = gkChess;
TGameOpt GameOpt;
int32_t RowStride, FirstSquare, LastSquare, MaxX, MaxY;
int32_t SquareCount;
TSquare SquareList[BoardBytes];
TSquareXY SquareXY[BoardBytes];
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
TSquareXY SquareToXY(int32_t) { return {-1, -1}; }
int32_t SquareFromText(const std::string&) { return 0; }
int32_t PieceFromLetter(const std::string&) { return 0; }
void SwitchSide() {}
void CopyPosition(const TPosition& src, TPosition& dst) { dst = src; }
TPosition& ComputeHash(TPosition& pos) { return pos; }
void GenerateKeys() {}
