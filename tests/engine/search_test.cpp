// The node search seen through the root tables: mate and draw scores, the null move,
// the quiescence threshold and the move stack's limit.
#include "engine/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/searchjob.h"
#include "engine/childrules.h"
#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/hash.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/report.h"
#include "engine/rules.h"
#include "engine/setup.h"
#include "engine/timecontrol.h"

namespace {

class Search : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitColourNames();
    InitOptionNames();
    StartClock();
  }
  // Other tests leave other board sizes and tables behind.
  void SetUp() override {
    ResetOptions();
    Options[opOwnBook].Value = 0;
    if (HashEntries != 0) ResizeHash(0);
    GameOpt.BoardWidth = 8;
    GameOpt.BoardHeight = 8;
    NewGame();
    CopyPosition(StartPos, GamePos);
    CapturedOutput = &output;
  }
  void TearDown() override {
    CapturedOutput = nullptr;
    ResetOptions();
  }
  // "position" and "go" as the interpreter gets them, and the search job that follows.
  void Run(const std::string& position, const std::string& go) {
    output.clear();
    HandleCommand(position);
    HandleCommand(go);
    SearchJob();
  }
  // The root entry of a move, or -1.
  static int32_t Root(const std::string& move) {
    for (int32_t r = 0; r < RootMoveCount; ++r) {
      if (MoveToText(RootList[r]) == move) return r;
    }
    return -1;
  }
  static std::string Best() { return MoveToText(RootList[RootOrder[0]]); }
  std::string output;
};

TEST_F(Search, MatesAndStalematesAreScoredByTheirPly) {
  struct Case {
    const char* position;
    const char* go;
    const char* move;
    int16_t score;
    uint8_t kind;
  };
  const Case cases[] = {
      // Rd8 mates at ply 1: the mated side's moves all leave its king capturable.
      {"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "go depth 2", "d1d8", 32766, skMate},
      // Qe7-g5 mates at ply 3.
      {"position fen 8/R3Q3/8/K7/8/7k/8/8 w - - 0 1", "go depth 3", "e7g5", 32765, skMate},
      // Qc7 leaves the lone king without a move and not in check.
      {"position fen k7/8/8/2Q5/8/8/8/7K w - - 0 1", "go depth 2", "c5c7", 0, skStalemate},
      // b5-b6 leaves Black only the moves of its pinned knight: stalemate too.
      {"position fen k1K5/1n6/8/1P1B4/8/8/8/8 w - - 0 1", "go depth 2", "b5b6", 0, skStalemate},
  };
  for (const Case& c : cases) {
    Run(c.position, c.go);
    const int32_t r = Root(c.move);
    ASSERT_GE(r, 0) << c.move;
    EXPECT_EQ(RootScore[r], c.score) << c.position;
    EXPECT_EQ(RootInfo[r].ScoreKind, c.kind) << c.position;
  }
}

// Below the root a move that leaves the king to a pawn, knight or slider is refuted
// without the child's generation; a king that steps out of check must be looked at on
// its new square, not on the one it left.
TEST_F(Search, ACheckedKingThatStepsAsideIsNotMated) {
  Run("position fen 4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "go depth 2");
  const int32_t r = Root("a1a8");
  ASSERT_GE(r, 0);
  EXPECT_LT(RootScore[r], MateThreshold);
}

TEST_F(Search, AMateInOneEndsTheSearchWithTheMatingMove) {
  Run("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "go depth 5");
  EXPECT_EQ(Best(), "d1d8");
  EXPECT_EQ(IterDepth, 1);  // a mate in one leaves no shorter mate to look for
  EXPECT_EQ(StopCode, scLimit);
}

TEST_F(Search, ANodesResultIsFiledUnderItsOwnPositionWithItsOwnMove) {
  // Each position reached by a root move, with the opponent to move, is a node of ply 2.
  // Its entry belongs under its own key; under the same board with the turn passed it
  // would settle another position with a score of the wrong side's turn.
  ReadMemoryLimit();
  ResizeHash(104857);
  ASSERT_NE(HashEntries, 0u);
  Run("position startpos moves e2e4", "go depth 3");
  const std::vector<std::string> roots = [] {
    std::vector<std::string> moves;
    for (int32_t r = 0; r < RootMoveCount; ++r) moves.push_back(MoveToText(RootList[r]));
    return moves;
  }();
  const std::string best = Best();
  int32_t own = 0;
  for (const std::string& move : roots) {
    HandleCommand("position startpos moves e2e4 " + move);
    const THashEntry& passed = HashTable[(GamePos.HashLo ^ SideKey.Lo) & HashMask];
    EXPECT_FALSE(EntryKind(passed) == HashResult && passed.Check == (GamePos.HashHi ^ SideKey.Hi))
        << move;
    const THashEntry& entry = HashTable[GamePos.HashLo & HashMask];
    // Bounds too hold a move of their own position, or none.
    if (EntryKind(entry) == HashEmpty || entry.Check != GamePos.HashHi) continue;
    if (entry.Move == HashNoMove) continue;
    ++own;
    const uint16_t stored = entry.Move;  // a packed field binds to no reference
    CopyPosition(GamePos, CurPos);
    GenerateMoves();
    ASSERT_LT(stored, NumMoves) << move;
    EXPECT_TRUE(IsLegalMove(MoveTop + stored)) << move;
  }
  EXPECT_GT(own, 0);
  HandleCommand("position startpos moves e2e4 " + best);
  const uint32_t check = HashTable[GamePos.HashLo & HashMask].Check;
  EXPECT_EQ(check, GamePos.HashHi) << best;
  ResizeHash(0);
}

TEST_F(Search, ARepeatedGamePositionScoresTheDrawScoreFromTheRootSide) {
  const std::string position = "position startpos moves g1f3 g8f6 f3g1";
  for (int32_t drawScore : {500, -500}) {
    Options[opDrawScore].Value = drawScore;
    Run(position, "go depth 2");
    const int32_t r = Root("f6g8");
    ASSERT_GE(r, 0);
    EXPECT_EQ(RootScore[r], drawScore);
    EXPECT_EQ(RootInfo[r].ScoreKind, skGameRepetition);
  }
  EXPECT_NE(Best(), "f6g8");
  Options[opDrawScore].Value = 500;
  Run(position, "go depth 2");
  EXPECT_EQ(Best(), "f6g8");
}

// A move that brings the half-move clock to its limit draws, unless it leaves the opponent
// a capture scored 140 or more; a move the rule does not reach scores as with a fresh clock.
TEST_F(Search, TheMoveCountDrawComesAtTheLimitUnlessAGoodCaptureIsLeft) {
  // Rf4 leaves the rook to the king (scored 141), Nd4 the knight (135); Rxb7 resets the clock.
  const std::string fen = "position fen 8/1p6/8/4k3/8/8/1RN5/5R1K w - - ";
  const struct {
    int clock;
    const char* move;
    bool drawn;
  } cases[] = {
      {98, "h1g1", true},  {97, "h1g1", false}, {98, "c2d4", true},
      {97, "c2d4", false}, {98, "f1f4", false}, {98, "b2b7", false},
  };
  Options[opMultiPV].Value = 64;  // every root move gets an exact score
  for (int32_t drawScore : {25, -40}) {
    Options[opDrawScore].Value = drawScore;
    for (const auto& c : cases) {
      Run(fen + "0 80", "go depth 1");
      const int32_t fresh = Root(c.move);
      ASSERT_GE(fresh, 0) << c.move;
      const int16_t freshScore = RootScore[fresh];
      Run(fen + std::to_string(c.clock) + " 80", "go depth 1");
      const int32_t r = Root(c.move);
      const std::string label = c.move + std::string(" at clock ") + std::to_string(c.clock);
      EXPECT_EQ(RootScore[r], c.drawn ? drawScore : freshScore) << label;
      EXPECT_EQ(RootInfo[r].ScoreKind == skMoveCountDraw, c.drawn) << label;
    }
  }
}

// Before any score is known the root moves are tried by the generator's score, highest
// first, moves of equal score in the order they were generated.
TEST_F(Search, TheFirstIterationTriesTheRootMovesByTheGeneratorsScores) {
  const char* const positions[] = {
      "position startpos",
      "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
      "position fen r1b2rk1/pp3ppp/2n1pn2/2b5/2B5/2N1PN2/PP3PPP/R1B2RK1 w - - 0 10",
  };
  for (const char* position : positions) {
    Run(position, "go depth 1");
    std::vector<int32_t> order(RootMoveCount);
    for (int32_t r = 0; r < RootMoveCount; ++r) order[r] = r;
    std::stable_sort(order.begin(), order.end(),
                     [](int32_t a, int32_t b) { return RootList[a].Score > RootList[b].Score; });
    std::vector<std::string> expected, tried;
    for (int32_t r : order) expected.push_back(MoveToText(RootList[r]));
    const std::string prefix = "info currmove ";
    for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at)) {
      at += prefix.size();
      const std::string move = output.substr(at, output.find(' ', at) - at);
      if (move != "0000") tried.push_back(move);
    }
    EXPECT_EQ(tried, expected) << position;
  }
}

// A root move that fails high is searched again from its bound. The exact score it then
// reports is the score of the position after it, one ply less deep, with the sign turned,
// even when that score is the bound itself.
TEST_F(Search, TheExactScoreAfterARootFailHighIsThatOfTheReply) {
  const char* const positions[] = {
      "position fen rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
      "position fen r1bqk2r/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQkq - 0 7",
      "position fen 8/8/3P3k/8/1p6/8/1P6/1K3n2 b - - 0 1",
  };
  for (const char* position : positions) {
    Run(position, "go depth 2");
    ASSERT_GE(LineCount, 3) << position;
    const TSearchLine& bound = Lines[LineCount - 2];
    const TSearchLine& exact = Lines[LineCount - 1];
    ASSERT_EQ(bound.Bound, 1) << position;  // the fail high, then its re-search
    ASSERT_EQ(bound.Moves[0], exact.Moves[0]) << position;
    ASSERT_EQ(exact.Bound, 0) << position;
    const std::string best = Best();
    const int16_t score = RootScore[RootOrder[0]];
    EXPECT_EQ(exact.Score, score) << position;
    Run(std::string(position) + " moves " + best, "go depth 1");
    EXPECT_EQ(score, -RootScore[RootOrder[0]]) << position << " moves " << best;
  }
}

TEST_F(Search, NullMoveConditions) {
  Options[opNullMovePruning].Value = 1;
  MoveIndex[1] = 0;
  MoveIndex[2] = 3;
  QThreshold[2] = QThreshold[3] = 0;  // a search before leaves its thresholds behind
  KingAttacked[0] = KingAttacked[1] = 0;
  EXPECT_TRUE(NullMoveAllowed(3, 0));
  EXPECT_FALSE(NullMoveAllowed(1, 0));  // never at the root
  EXPECT_TRUE(NullMoveAllowed(2, 0));
  KingAttacked[0] = 1;
  EXPECT_FALSE(NullMoveAllowed(3, 0));  // never in check
  EXPECT_TRUE(NullMoveAllowed(3, 1));
  KingAttacked[0] = 0;
  MoveIndex[2] = -1;
  EXPECT_FALSE(NullMoveAllowed(3, 0));  // never right after a null move
  MoveIndex[2] = 0;
  QThreshold[3] = 130;
  EXPECT_FALSE(NullMoveAllowed(3, 0));  // never in the quiescence search
  QThreshold[3] = 0;
  Options[opNullMovePruning].Value = 0;
  EXPECT_FALSE(NullMoveAllowed(3, 0));
}

TEST_F(Search, TheNullMoveChangesTheTreeOnlyBelowTheFirstIteration) {
  const std::string position =
      "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8";
  int64_t without[2], with[2];
  for (int i = 0; i < 2; ++i) {
    const std::string go = i == 0 ? "go depth 1" : "go depth 4";
    Options[opNullMovePruning].Value = 0;
    Run(position, go);
    without[i] = Nodes;
    Options[opNullMovePruning].Value = 1;
    Run(position, go);
    with[i] = Nodes;
  }
  // The first iteration's nodes are the root and quiescence nodes: no null move there.
  EXPECT_EQ(with[0], without[0]);
  EXPECT_LT(with[1], without[1]);
}

// The position of a "position" command searched as a node of ply 3, as its parent would
// hand it over: its list generated, its evaluation, threshold, remaining depth and window
// set, reached by a null move (so that it tries none). Nodes counts from 0; the search
// stops at the first move beyond nodeLimit of them. lineKey is the key the node of ply 2
// saved at its entry, which holds the side to move of the node's own.
void SearchAsNode(const std::string& position, uint8_t threshold, int32_t remDepth = -256,
                  int64_t nodeLimit = Unlimited, TKeyPair lineKey = {2, 2}) {
  HandleCommand(position);
  TimeControl[TCSide].ByNodes = true;
  HardLimit = nodeLimit;
  CopyPosition(GamePos, CurPos);
  PrepareLineRepetition(CurPos);
  StopCode = scRunning;
  IterDepth = 2;  // a node limit holds from the second iteration on
  Nodes = 0;
  PlyLimit = DefaultPlyLimit = MaxPly - 1;
  MoveTop = MoveStack;
  MoveEnd = MoveStack + MoveStackMoves;
  GenerateForSearch();
  const int32_t p = 3;
  KeyHistory[1] = {1, 1};
  KeyHistory[2] = lineKey;
  MoveIndex[p - 1] = -1;
  MoveCount[p] = static_cast<uint16_t>(NumMoves);
  EvalHistory[p] = StaticEval;
  QThreshold[p] = threshold;
  RemDepth[p] = remDepth;
  Alpha[p] = -ScoreInfinite;
  Beta[p] = ScoreInfinite;
  SearchPly = p - 1;
  SearchNode();
  MoveTop = MoveStack;
  TimeControl[TCSide].ByNodes = false;
  HardLimit = Unlimited;
}

// Below the horizon a node searches only the moves that reach its threshold. When those
// all walk into a mate, the moves it passed over may not: the node stands pat. A node
// that finds a capture better than that takes it.
TEST_F(Search, AQuiescenceNodeMatedOnlyThroughTheMovesItTriedStandsPat) {
  struct Case {
    const char* position;
    uint8_t threshold;
    bool standsPat;
  };
  // After Rf1-d1 Black's captures of free pawns, Rxg2 and Rxa2, allow Rxd8 mate; Rxd1,
  // a rook for a rook defended by the knight, is below the threshold.
  const char* const backRank = "position fen 3r2k1/p4ppp/1p2p3/4b2P/2K5/2N5/Pr4P1/3R4 b - - 1 28";
  // Without the knight Rxd1 wins a rook and reaches the threshold.
  const char* const freeRook = "position fen 3r2k1/p4ppp/1p2p3/4b2P/2K5/8/Pr4P1/3R4 b - - 1 28";
  const Case cases[] = {{backRank, 130, true}, {backRank, 0, false}, {freeRook, 130, false}};
  for (const Case& c : cases) {
    SearchAsNode(c.position, c.threshold);
    const std::string label = std::string(c.position) + " at " + std::to_string(c.threshold);
    EXPECT_GT(Alpha[3], -MateThreshold) << label;
    if (c.standsPat) {  // its own evaluation, and no line of its own
      EXPECT_EQ(Alpha[3], EvalHistory[3]) << label;
      EXPECT_EQ(ResultKind[3], skStandPat) << label;
      EXPECT_EQ(LineEnd[3], 2) << label;
    } else {
      EXPECT_GT(Alpha[3], EvalHistory[3]) << label;
      EXPECT_GE(LineEnd[3], 3) << label;
    }
  }
}

// The table's move for a node's own position is searched first, then the others in the
// generator's order, none twice. At the horizon every reply of the start position is a
// stand-pat leaf: a node limit of one move stops the node at its second move, the first
// stays its best; without a limit each of the 20 moves is made once.
TEST_F(Search, TheTablesMoveForTheNodeIsSearchedFirstAndOnlyOnce) {
  ReadMemoryLimit();
  ResizeHash(104857);
  ASSERT_NE(HashEntries, 0u);
  struct {
    uint16_t stored;
    int32_t second;
  } cases[] = {{0, 1}, {7, 0}, {19, 0}, {HashNoMove, 1}};
  for (const auto& c : cases) {
    for (const bool limited : {true, false}) {
      ClearHash();
      HandleCommand("position startpos");
      HashTable[GamePos.HashLo & HashMask] =
          THashEntry{GamePos.HashHi, 0, c.stored, 1, HashUpperBound};
      SearchAsNode("position startpos", 0, 0, limited ? 1 : Unlimited);
      if (limited) {
        EXPECT_EQ(PV[3][0], c.stored == HashNoMove ? 0 : c.stored) << c.stored;
        EXPECT_EQ(MovePos[3], c.second) << c.stored;
      } else {
        EXPECT_EQ(Nodes, 20) << c.stored;
      }
    }
  }
  ResizeHash(0);
}

// A child that repeats a position of the line is a draw only by the way it was reached:
// even as the node's best move it goes into no entry of the table.
TEST_F(Search, ARepetitionWithinTheLineGoesIntoNoEntry) {
  ReadMemoryLimit();
  ResizeHash(104857);
  ASSERT_NE(HashEntries, 0u);
  Options[opDrawScore].Value = 500;  // the draw is the node's best move by far
  HandleCommand("position startpos moves g1f3 g8f6 f3g1");
  const TKeyPair child = {GamePos.HashLo, GamePos.HashHi};
  // Two plies up the line stood the child's position: after Ng1 the line repeats it.
  SearchAsNode("position startpos moves g1f3 g8f6", 0, 0, Unlimited,
               {child.Lo ^ SideKey.Lo, child.Hi ^ SideKey.Hi});
  EXPECT_EQ(Alpha[3], 500);
  EXPECT_EQ(ResultKind[3], skLineRepetition);
  const THashEntry& entry = HashTable[child.Lo & HashMask];
  EXPECT_FALSE(EntryKind(entry) != HashEmpty && entry.Check == child.Hi);
  ResizeHash(0);
}

TEST_F(Search, QuiescenceThresholdRisesFourPerPlyBelowTheHorizon) {
  const int32_t remaining[] = {512, 1, 0, -1, -64, -256, -768, -32000};
  const int expected[] = {0, 0, 130, 130, 131, 134, 142, 255};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(QuiescenceThreshold(remaining[i]), expected[i]) << remaining[i];
  }
}

// The child of the node at ply 8 stands at ply 9: the nodes at plies 7, 5, 3 and 1 have
// its side to move, and the clock tells how many plies back its last capture or pawn
// move was. A root clock that is negative, or a game with drops, tells nothing.
TEST_F(Search, ALineRepeatsOnlySinceTheLastMoveThatCannotBeTakenBack) {
  struct Case {
    int32_t repeated, clock, rootClock;
    uint8_t drops;
    bool found;
  };
  const Case cases[] = {{7, 2, 0, 0, true},  {7, 1, 0, 0, false}, {3, 6, 0, 0, true},
                        {3, 5, 0, 0, false}, {1, 8, 0, 0, true},  {1, 7, 0, 0, false},
                        {6, 9, 0, 0, false}, {3, 1, -1, 0, true}, {3, 1, 0, 1, true}};
  const int32_t ply = 8;
  for (const Case& c : cases) {
    for (int32_t i = 1; i < ply; ++i) KeyHistory[i] = {uint32_t(i), 0};
    KeyHistory[c.repeated] = {CurPos.HashLo ^ SideKey.Lo, CurPos.HashHi ^ SideKey.Hi};
    TPosition root = CurPos;
    root.HalfMoveClock = c.rootClock;
    GameOpt.DropsAllowed = c.drops;
    PrepareLineRepetition(root);
    CurPos.HalfMoveClock = c.clock;
    EXPECT_EQ(LineRepetition(ply), c.found) << c.repeated << " " << c.clock;
  }
  GameOpt.DropsAllowed = 0;
}

TEST_F(Search, AChildWhoseListWouldNotFitTheMoveStackBecomesALeaf) {
  HandleCommand("position startpos");
  HandleCommand("go depth 3");
  PrepareRootMoves(true);
  // Room for the root list and half a list more.
  MoveTop = MoveStack + MoveStackMoves - RootMoveCount - 10;
  RunSearch();
  MoveTop = MoveStack;
  GoMode = gmIdle;
  for (int32_t r = 0; r < RootMoveCount; ++r) {
    EXPECT_EQ(RootInfo[r].ScoreKind, skPlyLimit) << MoveToText(RootList[r]);
  }
  EXPECT_GE(Root(Best()), 0);
}

}  // namespace
