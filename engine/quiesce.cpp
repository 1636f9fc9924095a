#include "engine/quiesce.h"

#include <cstring>

uint32_t DrawSignatures[32];
bool LineRepetitionOn = false;

namespace {

constexpr int32_t CountCodes = 13;  // piece codes -6..6, index code + 6

// Material no side can win with: lone kings, and a lone king against one minor piece or
// two knights.
constexpr uint8_t DrawnMaterial[4][CountCodes] = {
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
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
