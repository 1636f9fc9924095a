#include "engine/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/bookhook.h"
#include "engine/driver.h"
#include "engine/evaltables.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/setup.h"

namespace {

// A position known only by its key, which is all the repetition table looks at.
TPosition Keyed(uint32_t lo, uint32_t hi) {
  TPosition pos{};
  pos.HashLo = lo;
  pos.HashHi = hi;
  return pos;
}

int32_t CountOf(const TPosition& pos) {
  CurPos = pos;
  return RepetitionCount();
}

void ClearRepetitions() { std::memset(RepTable, 0, sizeof RepTable); }

}  // namespace

TEST(RepetitionTable, ResetLeavesOnlyTheBasePosition) {
  for (uint32_t i = 0; i < 10; ++i) RecordPosition(Keyed(i * 3, 500 + i));
  TPosition base = Keyed(0, 0);
  ResetRepetitions(base);
  int32_t used = 0;
  for (const TRepSlot& slot : RepTable) used += slot.Count != 0;
  EXPECT_EQ(used, 1);
  EXPECT_EQ(CountOf(base), 1);
}

TEST(RepetitionTable, CountsEachPositionOnItsChain) {
  ClearRepetitions();
  // Same low 11 bits, different HashHi: one chain in consecutive slots.
  const TPosition a = Keyed(0x12345807u, 1), b = Keyed(0x00000807u, 2);
  RecordPosition(a);
  RecordPosition(b);
  RecordPosition(a);
  EXPECT_EQ(CountOf(a), 2);
  EXPECT_EQ(CountOf(b), 1);
  EXPECT_EQ(CountOf(Keyed(7, 3)), 0);
  EXPECT_EQ(RepTable[7].Count, 2);
  EXPECT_EQ(RepTable[8].Count, 1);
  // On a chain, positions are told apart by HashHi alone.
  EXPECT_EQ(CountOf(Keyed(0xFFFFF807u, 2)), 1);
}

TEST(RepetitionTable, ChainWrapsFromTheLastSlotToTheFirst) {
  ClearRepetitions();
  const TPosition a = Keyed(RepSlots - 1, 10), b = Keyed(RepSlots - 1, 11);
  const TPosition c = Keyed(RepSlots - 1, 12);
  RecordPosition(a);
  RecordPosition(b);
  RecordPosition(c);
  EXPECT_EQ(RepTable[0].HashHi, 11u);
  EXPECT_EQ(RepTable[1].HashHi, 12u);
  EXPECT_EQ(CountOf(a), 1);
  EXPECT_EQ(CountOf(b), 1);
  EXPECT_EQ(CountOf(c), 1);
}

TEST(RepetitionTable, FullTableNeitherHangsNorOverwrites) {
  ClearRepetitions();
  for (uint32_t i = 0; i < RepSlots; ++i) RecordPosition(Keyed(i, 1000 + i));
  const TPosition extra = Keyed(3, 99999);
  RecordPosition(extra);
  EXPECT_EQ(CountOf(extra), 0);
  for (uint32_t i = 0; i < RepSlots; ++i) ASSERT_EQ(CountOf(Keyed(i, 1000 + i)), 1) << i;
}

namespace {

class LegalMoves : public ::testing::Test {
 protected:
  void SetUp() override {
    InitColourNames();
    ResetOptions();
    Options[opRandomPlay].Value = 0;
    NewGame();
  }

  static void Load(const std::string& fen) { ASSERT_EQ(SetUpPosition(fen), "") << fen; }

  // The root's way: generate into the root list, then keep the legal moves.
  static void Filter(bool extras) {
    MoveTop = RootList;
    MoveEnd = RootList + MaxRootMoves;
    GenerateMoves();
    FilterLegalMoves(extras);
  }

  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < NumMoves; ++i)
      texts.push_back(SquareToText(RootList[i].FromSq) + SquareToText(RootList[i].ToSq));
    return texts;
  }

  // Plays the legal move with this text (no promotions needed here) and records the
  // position reached, as the game's move list does.
  static void Play(const std::string& text) {
    Filter(false);
    const std::vector<std::string> texts = Texts();
    int32_t index = 0;
    while (index < NumMoves && texts[index] != text) ++index;
    ASSERT_LT(index, NumMoves) << text;
    CurMove = &RootList[index];
    MakeMove();
    SwitchSide();
    RecordPosition(CurPos);
  }
};

}  // namespace

TEST_F(LegalMoves, KeepsTheGeneratedOrderAndDropsMovesThatExposeTheKing) {
  struct Case {
    const char* fen;
    std::vector<std::string> legal;
    uint8_t inCheck;
  };
  const Case cases[] = {
      // The pinned bishop may not move.
      {"4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", {"e1d2", "e1f2", "e1d1", "e1f1"}, 0},
      // Taking en passant would open the rank to the rook.
      {"8/8/8/KPp4r/8/8/8/4k3 w - c6 0 1", {"a5b6", "a5a6", "a5a4", "b5b6"}, 0},
      // In check, only the interposition and the king's steps remain.
      {"4k3/8/8/8/1b6/7R/3K4/8 w - - 0 1",
       {"h3c3", "d2e3", "d2c1", "d2d3", "d2c2", "d2e2", "d2d1"},
       1},
      {"4r1k1/8/8/8/8/8/4q3/4K3 w - - 0 1", {}, 1},  // mate
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {}, 0},     // stalemate
      // With two kings (a position text may have them) neither may be left attacked:
      // the king on h1 may not move while the one on b1 is in check.
      {"1r2k3/8/8/8/8/8/8/1K5K w - - 0 1", {"b1a2", "b1c2", "b1a1", "b1c1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Load(c.fen);
    Filter(false);
    EXPECT_EQ(Texts(), c.legal);
    EXPECT_EQ(KingAttacked[CurPos.SideToMove], c.inCheck);
  }
}

TEST_F(LegalMoves, RootExtrasIndexTheGeneratedListAndLeaveThePositionAlone) {
  Load("4k3/8/8/8/1b6/7R/3K4/8 w - - 0 1");
  const TPosition before = CurPos;
  TSideTable table;
  std::memcpy(table, SideTable, sizeof table);
  for (TRootInfo& info : RootInfo) info.BookWeight = 1234;
  ASSERT_EQ(BookHook.HasTable, nullptr);
  Filter(true);
  ASSERT_EQ(NumMoves, 7);
  const uint16_t generated[] = {9, 14, 15, 16, 17, 18, 19};
  for (int32_t i = 0; i < NumMoves; ++i) {
    EXPECT_EQ(RootGenIndex[i], generated[i]) << i;
    EXPECT_EQ(RootInfo[i].BookWeight, 1234) << i;  // no book loaded
  }
  EXPECT_EQ(std::memcmp(CurPos.Board, before.Board, sizeof before.Board), 0);
  EXPECT_EQ(CurPos.HashLo, before.HashLo);
  EXPECT_EQ(CurPos.HashHi, before.HashHi);
  EXPECT_EQ(CurPos.SideToMove, before.SideToMove);
  EXPECT_EQ(CurPos.EpSquare, before.EpSquare);
  EXPECT_EQ(std::memcmp(CurPos.CapturedCount, before.CapturedCount, sizeof before.CapturedCount),
            0);
  EXPECT_EQ(std::memcmp(SideTable, table, sizeof table), 0);
}

// A stand-in book: the weight it gives tells where White's pieces stand, and nothing when
// the position it is asked about is not the one after a White move with a fresh key.
uint16_t WhiteSquaresWeight(const TPosition& pos) {
  TPosition fresh = pos;
  ComputeHash(fresh);
  if (pos.SideToMove != 1 || fresh.HashLo != pos.HashLo || fresh.HashHi != pos.HashHi) return 0;
  int32_t sum = 1;
  for (int32_t i = 0; i < SquareCount; ++i)
    if (pos.Board[SquareList[i]] > 0) sum += SquareList[i];
  return static_cast<uint16_t>(sum);
}

TEST_F(LegalMoves, TheRootFilterWeighsEachKeptMoveThroughTheBookHook) {
  Load("4k3/8/8/8/1b6/7R/3K4/8 w - - 0 1");
  const TPosition before = CurPos;
  const int32_t base = 1 + SquareOf(3, 1) + SquareOf(7, 2);  // Kd2, Rh3
  BookHook.HasTable = [] { return true; };
  BookHook.Weight = WhiteSquaresWeight;
  Filter(true);
  BookHook = TBookHook();
  ASSERT_EQ(NumMoves, 7);
  for (int32_t i = 0; i < NumMoves; ++i) {
    const TMove& move = MoveTop[i];
    EXPECT_EQ(RootInfo[i].BookWeight, base - move.FromSq + move.ToSq) << MoveToText(move);
  }
  EXPECT_EQ(std::memcmp(CurPos.Board, before.Board, sizeof before.Board), 0);
  EXPECT_EQ(CurPos.HashLo, before.HashLo);
}

TEST_F(LegalMoves, GamePositionsAreCountedWithTheSideToMove) {
  ResetRepetitions(CurPos);
  const TPosition start = CurPos;
  for (const char* move : {"g1f3", "g8f6", "f3g1", "f6g8"}) Play(move);
  EXPECT_EQ(RepetitionCount(), 2);
  Play("g1f3");
  EXPECT_EQ(RepetitionCount(), 2);  // after the first g1f3 too
  Play("b8c6");
  EXPECT_EQ(RepetitionCount(), 1);
  // The start arrangement with Black to move has never occurred.
  CopyPosition(start, CurPos);
  SwitchSide();
  EXPECT_EQ(RepetitionCount(), 0);
}

// A position text may name an en-passant square with no pawn to take, or give castling
// rights on a board so narrow that the king would land on the rook's square. Neither
// "move" is offered, and testing the others leaves the position exactly as it was.
TEST_F(LegalMoves, ImpossibleEnPassantAndCastlingFromATextAreNotOffered) {
  struct Case {
    const char* fen;
    const char* absent;
    std::vector<std::string> present;
  };
  const Case cases[] = {
      {"4k3/8/8/3P4/8/4K3/8/8 w - e6 0 1", "d5e6", {"e3d4", "e3f4", "d5d6"}},
      {"3k2/6/6/6/6/3K2 w K - 0 1", "d1f1", {"d1e1", "d1c1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Load(c.fen);
    const TPosition before = CurPos;
    Filter(true);
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), c.absent), 0);
    for (const std::string& move : c.present)
      EXPECT_EQ(std::count(texts.begin(), texts.end(), move), 1) << move;
    EXPECT_EQ(std::memcmp(CurPos.Board, before.Board, sizeof before.Board), 0);
    EXPECT_EQ(CurPos.HashLo, before.HashLo);
  }
}

// The test of each move ends with the generator's outputs as a generation after the last
// tested move left them, whichever way the filter tests: callers may read them.
TEST_F(LegalMoves, GeneratorOutputsAreThoseOfTheLastTestGeneration) {
  for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "1r2k3/8/8/8/8/8/8/1K5K w - - 0 1"}) {
    SCOPED_TRACE(fen);
    Load(fen);
    Filter(false);
    const int16_t side = SideScore, opp = OppScore, eval = StaticEval;
    const uint8_t otherKing = KingAttacked[CurPos.SideToMove ^ 1], capture = HasCapture;
    std::vector<uint8_t> attacks(&AttackCount[0][0], &AttackCount[0][0] + 2 * BoardBytes);
    // Again by hand: the last move tested (castling is not tested in check) made, then
    // a generation.
    const TPosition before = CurPos;
    MoveTop = RootList;
    GenerateMoves();
    const bool inCheck = KingAttacked[CurPos.SideToMove] != 0;
    int32_t last = NumMoves - 1;
    while (inCheck && (RootList[last].Kind == mkCastleShort || RootList[last].Kind == mkCastleLong))
      --last;
    CurMove = &RootList[last];
    MakeMove();
    CurPos.EpSquare = 0;
    EmitMoves = 0;
    GenerateMoves();
    EmitMoves = 1;
    EXPECT_EQ(SideScore, side);
    EXPECT_EQ(OppScore, opp);
    EXPECT_EQ(StaticEval, eval);
    EXPECT_EQ(KingAttacked[before.SideToMove ^ 1], otherKing);
    EXPECT_EQ(HasCapture, capture);
    EXPECT_TRUE(std::equal(attacks.begin(), attacks.end(), &AttackCount[0][0]));
  }
}
