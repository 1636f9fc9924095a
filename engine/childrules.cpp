#include "engine/childrules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/driver.h"
#include "engine/movegen.h"
#include "engine/options.h"
#include "engine/search.h"

uint32_t DrawSignatures[32];
bool LineRepetitionOn = false;
uint32_t LineClockMask = 0x80000000u;

namespace {

constexpr int32_t CountCodes = 13;  // piece codes -6..6, index code + 6

// Material no side can win with: lone kings, and a lone king against one minor piece or
// two knights. A score for the search, not the rule that ends a game: a front end ends
// one only when no series of moves can mate, so two knights play on there.
constexpr uint8_t DrawnMaterial[4][CountCodes] = {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                                  {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1},
                                                  {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1},
                                                  {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1}};

// Signatures are weighted sums of piece keys on one fixed square; mirrored swaps colours.
uint32_t Signature(const uint8_t counts[CountCodes], int32_t colour) {
  const int32_t sq = SquareList[1];
  uint32_t result = 0;
  for (int32_t c = -PieceTypeCount; c <= PieceTypeCount; ++c) {
    if (c == 0) continue;
    const uint32_t weight = PieceKey[colour * c + PieceCodeOffset][sq].Hi & 0x7FFFFFFFu;
    result ^= weight * counts[c + PieceTypeCount];
  }
  return result;
}

}  // namespace

uint32_t MaterialSignature(const uint8_t counts[13]) { return Signature(counts, 1); }

uint32_t MirroredSignature(const uint8_t counts[13]) { return Signature(counts, -1); }

void BuildMaterialDraws() {
  std::memset(DrawSignatures, 0, sizeof DrawSignatures);
  for (const auto& pattern : DrawnMaterial) {
    uint32_t s = MaterialSignature(pattern);
    DrawSignatures[s & 31] = s;
    s = MirroredSignature(pattern);
    DrawSignatures[s & 31] = s;
  }
}

int32_t MaterialDraw(const TPosition& pos, int16_t sideScore, int16_t oppScore) {
  uint8_t counts[CountCodes] = {};
  for (int32_t sq = FirstSquare; sq <= LastSquare; ++sq) {
    const TPiece p = pos.Board[sq];
    if (p == 0 || p == OffBoard) continue;
    if (p == Pawn || p == -Pawn) return 0;
    if (++counts[p + PieceTypeCount] > 2) return 0;
  }
  const uint32_t s = MaterialSignature(counts);
  if (DrawSignatures[s & 31] != s) return 0;
  return sideScore < 750 && oppScore < 750 ? 2 : 1;
}

bool FarFromRootBound(int32_t ply) {
  const int32_t selectivity = OptionValue(opSelectivity);
  const int32_t depth = RemDepth[ply + 1];
  if (HasCapture != 0 || NumMoves <= 1 || depth > selectivity) return false;
  if (IterDepth <= 1 && MoveIndex[1] <= 0) return false;  // the very first root move
  const int32_t a = Alpha[1];
  if (std::abs(a) >= MateThreshold) return false;
  const int32_t c = a / 2;
  const int32_t e = EvalHistory[ply + 1];
  const int32_t s = StaticEval;
  const bool behind = a < -s;
  // The root's side moves at the odd plies.
  if (ply % 2 == 0) {
    return std::abs(c + e) > std::abs(c) + (behind ? 256 * depth + 384 : 64 * depth + 64);
  }
  return std::abs(c - e) > std::abs(c) + 256 * depth + (behind ? 512 : 256);
}

void PrepareLineRepetition(const TPosition& root) {
  const bool bound = GameKind == gkChess && GameOpt.DropsAllowed == 0 && root.HalfMoveClock >= 0;
  LineClockMask = bound ? 0 : 0x80000000u;
}
