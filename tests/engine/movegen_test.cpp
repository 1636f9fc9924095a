/*
 * Runs the move generator on positions loaded from FEN and compares both the list it writes and
 * the globals it leaves: scores, flags, attack counts and evaluation. The fixture resets the
 * options and tables, Load sets up the board, and Generate points MoveTop and MoveEnd into the
 * fixture's own list before the call. Results live in globals that the next generation overwrites,
 * so a test has to read or copy them first. Several tests compare the moves in exact order, so a
 * mere reordering fails them.
 */
#include "engine/movegen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/evaltables.h"
#include "engine/notation.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/setup.h"

namespace {

// The usual room given to the generator. The crowded board below counts on it being 512, as it
// expects the bonus at index 511.
constexpr int32_t ListRoom = 512;
// Records behind the room that must keep their marker.
constexpr int32_t GuardRoom = 8;

class Generator : public ::testing::Test {
 protected:
  // Options are global, so every test starts from a reset. SetStyle comes last because its values
  // would be lost in ResetOptions.
  void SetUp() override {
    InitColourNames();
    ResetOptions();
    SetStyle(100, 100);
  }

  // Style options as given, no random noise; rebuilds the tables.
  static void SetStyle(int32_t materialPositional, int32_t passiveActive) {
    Options[opStyleMaterialPositional].Value = materialPositional;
    Options[opStylePassiveActive].Value = passiveActive;
    Options[opRandomPlay].Value = 0;
    // Comes after the three assignments so that the tables are built from the new values.
    InitEvalTables();
  }

  // SetUpPosition reports success with an empty string. The ASSERT ends Load only, not the test
  // that called it.
  static void Load(const std::string& fen) { ASSERT_EQ(SetUpPosition(fen), "") << fen; }

  // Generates into List, with a marked guard zone after room records.
  void Generate(int32_t room = ListRoom) {
    // Marks the whole array, guard included, so no record of an earlier generation can pass for a
    // new one.
    for (TMove& move : List) move = Marker;
    MoveTop = List;
    // MoveEnd is one past the last usable record: with room 5, List[4] may be written and List[5]
    // may not.
    MoveEnd = List + room;
    GenerateMoves();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < NumMoves; ++i) texts.push_back(Text(List[i]));
    return texts;
  }

  // Names the two squares only, so the four promotions of a pawn share one text, such as "a7a8".
  // That is why Find asks for the kind as well.
  static std::string Text(const TMove& move) {
    return SquareToText(move.FromSq) + SquareToText(move.ToSq);
  }

  // Index of the first move with this text and kind, or -1.
  int32_t Find(const std::string& text, uint8_t kind) const {
    for (int32_t i = 0; i < NumMoves; ++i)
      if (Text(List[i]) == text && List[i].Kind == kind) return i;
    return -1;
  }

  // Checks the half-open range from..to-1 against the marker.
  bool Untouched(int32_t from, int32_t to) const {
    for (int32_t i = from; i < to; ++i)
      if (List[i].Score != Marker.Score || List[i].FromSq != Marker.FromSq) return false;
    return true;
  }

  static constexpr TMove Marker{0xEE, 0xEE, 0xEE, 0, 0, 0, {0, 0}};
  TMove List[ListRoom + GuardRoom];
};

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace

TEST_F(Generator, StartPositionListScoresAndEvaluation) {
  struct Case {
    const char* fen;
    std::vector<std::string> moves;
  };
  const Case cases[] = {
      {StartFen, {"d2d3", "d2d4", "e2e3", "e2e4", "c2c3", "c2c4", "f2f3", "f2f4", "b2b3", "b2b4",
                  "g2g3", "g2g4", "a2a3", "a2a4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"}},
      // Black walks the square list backwards and so meets its pieces in the same pattern.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
       {"d7d6", "d7d5", "e7e6", "e7e5", "c7c6", "c7c5", "f7f6", "f7f5", "b7b6", "b7b5",
        "g7g6", "g7g5", "a7a6", "a7a5", "h7h6", "h7h5", "b8a6", "b8c6", "g8f6", "g8h6"}},
  };
  // One list serves both sides: Black's moves come in the mirrored order and must score the same,
  // move by move.
  const std::vector<int> scores = {128, 129, 128, 129, 128, 128, 128, 128, 127, 127,
                                   127, 127, 127, 127, 127, 127, 127, 129, 129, 127};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Load(c.fen);
    Generate();
    ASSERT_EQ(Texts(), c.moves);
    for (int32_t i = 0; i < NumMoves; ++i) {
      EXPECT_EQ(List[i].Score, scores[i]) << i;
      // The first sixteen moves are pawn steps, each single step followed by its double step, so
      // the odd indices below 16 are double steps. Indices 16 to 19 are knight moves.
      EXPECT_EQ(List[i].Kind, i < 16 && i % 2 == 1 ? mkDoubleStep : mkNormal) << i;
      EXPECT_EQ(List[i].Captured, 0);
    }
    EXPECT_EQ(MaxMoveScore, 129);
    EXPECT_EQ(KingAttacked[0], 0);
    EXPECT_EQ(KingAttacked[1], 0);
    EXPECT_EQ(HasCapture, 0);
    EXPECT_EQ(HasPromotion, 0);
    EXPECT_EQ(SideScore, 4036);
    EXPECT_EQ(OppScore, 4036);
    // The two sides' scores cancel, so what is left is the mobility bonus for 20 moves.
    EXPECT_EQ(StaticEval, 10);
  }
}

TEST_F(Generator, StyleOptionsScaleThreatsShelterAndMobilityButNotMaterial) {
  struct Case {
    int32_t materialPositional, passiveActive;
    int16_t sideScore;
  };
  // Start position: material 3856, castling rights 17, shelter 27, pawn steps 96,
  // knight targets 40.
  const Case cases[] = {{100, 100, 4036}, {0, 100, 4009}, {100, 1000, 5260}};
  for (const Case& c : cases) {
    SetStyle(c.materialPositional, c.passiveActive);
    Load(StartFen);
    Generate();
    EXPECT_EQ(SideScore, c.sideScore) << c.materialPositional << " " << c.passiveActive;
    EXPECT_EQ(OppScore, c.sideScore);
  }
}

TEST_F(Generator, PromotionGivesFourPiecesQueenFirstAndThePromotionBonus) {
  Load("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  Generate();
  // Four promotions and five king steps.
  ASSERT_EQ(NumMoves, 9);
  const uint8_t kinds[] = {Queen, Rook, Bishop, Knight};
  const uint8_t scores[] = {151, 137, 131, 131};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Text(List[i]), "a7a8");
    EXPECT_EQ(List[i].Kind, kinds[i]);
    EXPECT_EQ(List[i].Score, scores[i]);
  }
  EXPECT_EQ(PromotionFlag[0], PromotionBit);
  // The flag holds PromotionBit, not 1, so compare it with the bit or with zero.
  EXPECT_EQ(HasPromotion, PromotionBit);
  EXPECT_EQ(PromotionFlag[1], 0);
  EXPECT_EQ(MaxMoveScore, 151);
  // Pawn 100 + 200 for the free promotion square, king 350 + five safe steps.
  EXPECT_EQ(SideScore, 675);
  EXPECT_EQ(OppScore, 375);
  // The 7 is the mobility bonus for nine moves.
  EXPECT_EQ(StaticEval, 675 - 375 + 7);
}

TEST_F(Generator, MoveScoresRankCapturesByVictimAndExchange) {
  struct Case {
    const char* fen;
    const char* move;
    uint8_t kind;
    uint8_t score;
  };
  // In the defended case -137 is the pawn won, 100, less the knight given, 237; the division by 32
  // truncates to -4. Queen and knight promotions on b8 differ by 20, just as the free ones do (151
  // and 131). With the rook on b8 covering a8, queening there falls from 151 to 146.
  const Case cases[] = {
      {"4k3/8/4p3/3p4/8/2N5/8/4K3 w - - 0 1", "c3d5", mkNormal, 124},  // defended: -137/32 = -4
      {"4k3/8/4p3/3p4/8/2N5/8/4K3 w - - 0 1", "c3e4", mkNormal, 118},  // quiet, attacked once
      {"4k3/8/4p3/3p4/8/2N5/8/4K3 w - - 0 1", "c3b5", mkNormal, 126},  // quiet, safe
      {"4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1", "c3d5", mkNormal, 131},    // undefended
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8", Queen, 165},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8", Knight, 145},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", Queen, 146},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    Load(c.fen);
    Generate();
    const int32_t index = Find(c.move, c.kind);
    ASSERT_GE(index, 0);
    EXPECT_EQ(List[index].Score, c.score);
    // Holds for the quiet moves too: the flag tells of the whole position, and each of these
    // offers some capture.
    EXPECT_EQ(HasCapture, 1);
  }
}

TEST_F(Generator, KnightThreatAndPawnStepsEnterTheEvaluation) {
  Load("4k3/8/4p3/3p4/8/2N5/8/4K3 w - - 0 1");
  Generate();
  ASSERT_EQ(Texts(),
            (std::vector<std::string>{"c3b5", "c3d5", "c3a4", "c3e4", "c3a2", "c3e2", "c3b1",
                                      "c3d1", "e1d2", "e1f2", "e1e2", "e1d1", "e1f1"}));
  // Captured holds the signed piece code, negative for a black piece. List[1] is c3d5.
  EXPECT_EQ(List[1].Captured, -Pawn);
  // Knight 237 + 7 free targets + the pawn it threatens; king 350 + 5 safe steps.
  EXPECT_EQ(SideScore, 237 + 70 + 2 + 350 + 25);
  // Two pawns with one free step each; the opponent's king counts all its steps as safe.
  EXPECT_EQ(OppScore, 200 + 12 + 350 + 25);
  // The 9 is the mobility bonus for thirteen moves.
  EXPECT_EQ(StaticEval, 684 - 587 + 9);
}

TEST_F(Generator, EnPassantIsAQuietScoredMoveWithoutCapturedPiece) {
  Load("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  Generate();
  ASSERT_GE(NumMoves, 2);
  EXPECT_EQ(Text(List[0]), "e5d6");
  EXPECT_EQ(List[0].Kind, mkEnPassant);
  // The target square is empty, so neither Captured nor HasCapture shows that a pawn is taken;
  // only the kind tells.
  EXPECT_EQ(List[0].Captured, 0);
  EXPECT_EQ(List[0].Score, 126);
  EXPECT_EQ(Text(List[1]), "e5e6");
  EXPECT_EQ(HasCapture, 0);
}

TEST_F(Generator, CheckingSliderCoversTheSquareBehindTheKing) {
  Load("4k3/8/8/8/1b6/8/3K4/8 w - - 0 1");
  Generate();
  // The bishop's diagonal runs b4, c3, d2, e1. Both c3 and e1 are missing from the list: the
  // king's own body must not shield e1, since the king leaves d2 when it steps there.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"d2e3", "d2c1", "d2d3", "d2c2", "d2e2", "d2d1"}));
  EXPECT_EQ(KingAttacked[0], 1);
  EXPECT_EQ(KingAttacked[1], 0);
  // In check: the king's steps earn no mobility.
  EXPECT_EQ(SideScore, 350 - 5);
}

TEST_F(Generator, KingInCheckLosesDefendedNeighboursAndMoreForDoubleCheck) {
  struct Case {
    const char* fen;
    std::vector<std::string> moves;
    int16_t sideScore;
  };
  const Case cases[] = {
      // Mate: the queen next to the king is defended by the rook.
      {"4r1k1/8/8/8/8/8/4q3/4K3 w - - 0 1", {}, 350 - 5 - 17},
      // Double check by rook and knight.
      {"4r1k1/8/8/8/8/3n4/8/4K3 w - - 0 1", {"e1d2", "e1d1", "e1f1"}, 350 - 5 - 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Load(c.fen);
    Generate();
    EXPECT_EQ(Texts(), c.moves);
    // The flag stays 1 in double check: it does not count the checking pieces. The difference
    // shows in the score alone, -270 against -17.
    EXPECT_EQ(KingAttacked[0], 1);
    EXPECT_EQ(SideScore, c.sideScore);
  }
}

TEST_F(Generator, CastlingNeedsRightsEmptySquaresAndSafePassage) {
  struct Case {
    const char* fen;
    const char* shortMove;
    const char* longMove;
    bool shortExpected, longExpected;
  };
  // The king passes f1 and g1 or d1 and c1, so these must be free of attack. Only the rook crosses
  // b1, which therefore has to be empty but may be attacked. The last two cases repeat the rules
  // for Black.
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "e1c1", true, true},
      {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "e1c1", false, true},   // g1 attacked
      {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "e1c1", false, true},    // f1 attacked
      {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "e1g1", "e1c1", true, false},    // b1 occupied
      {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "e1c1", true, true},    // b1 only attacked
      {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "e1c1", false, false},  // in check
      {"4k3/8/8/8/8/8/8/R3K2R w K - 0 1", "e1g1", "e1c1", true, false},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8", "e8c8", true, true},
      {"r3k2r/8/8/8/8/8/8/4K1R1 b kq - 0 1", "e8g8", "e8c8", false, true},  // g8 attacked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Load(c.fen);
    Generate();
    const int32_t shortAt = Find(c.shortMove, mkCastleShort);
    const int32_t longAt = Find(c.longMove, mkCastleLong);
    EXPECT_EQ(shortAt >= 0, c.shortExpected);
    EXPECT_EQ(longAt >= 0, c.longExpected);
    // Each castling follows the king's step towards its side.
    const std::string from = std::string(c.shortMove).substr(0, 2);
    // Taken from the move text, so the same check expects e1f1 for White and e8f8 for Black.
    const char rank = c.shortMove[1];
    if (shortAt >= 0) {
      EXPECT_EQ(Text(List[shortAt - 1]), from + "f" + rank);
    }
    if (longAt >= 0) {
      EXPECT_EQ(Text(List[longAt - 1]), from + "d" + rank);
    }
  }
}

TEST_F(Generator, EveryPieceThatCanTakeTheKingFlagsTheIllegalPosition) {
  struct Case {
    const char* fen;
    uint8_t ownKingAttacked;
  };
  const Case cases[] = {
      {"8/8/8/3k4/4P3/8/8/4K3 w - - 0 1", 0},  // pawn
      {"8/8/3k4/8/4N3/8/8/4K3 w - - 0 1", 0},  // knight
      {"8/8/8/8/7k/8/8/4B1K1 w - - 0 1", 0},   // bishop
      {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", 0},  // rook
      {"4k3/8/8/8/Q7/8/8/6K1 w - - 0 1", 0},   // queen
      {"8/8/8/8/8/8/3k4/4K3 w - - 0 1", 1},    // kings side by side take each other
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Load(c.fen);
    Generate();
    // White is to move in every case, so index 1 is the side that has just moved. Its king
    // standing attacked makes the position illegal. Taking the king counts as a capture.
    EXPECT_EQ(KingAttacked[1], 1);
    EXPECT_EQ(KingAttacked[0], c.ownKingAttacked);
    EXPECT_EQ(HasCapture, 1);
  }
}

TEST_F(Generator, WithoutEmitMovesOnlyTheFlagsAndScoresAreComputed) {
  Load("4k3/8/4p3/3p4/8/2N5/8/4K3 w - - 0 1");
  Generate();
  const int16_t side = SideScore, opp = OppScore;
  // A number the generator would not arrive at by itself. With EmitMoves off it must leave
  // NumMoves alone and still use it as the index of the mobility bonus.
  NumMoves = 77;
  EmitMoves = 0;
  Generate();
  // EmitMoves is global and SetUp does not restore it, so it goes back to 1 at once or later tests
  // would get no moves.
  EmitMoves = 1;
  EXPECT_EQ(NumMoves, 77);
  EXPECT_TRUE(Untouched(0, ListRoom + GuardRoom));
  EXPECT_EQ(SideScore, side);
  EXPECT_EQ(OppScore, opp);
  EXPECT_EQ(StaticEval, side - opp + MobilityBonus[77]);
  EXPECT_EQ(HasCapture, 1);
  EXPECT_EQ(MaxMoveScore, 0);  // nothing was scored
}

TEST_F(Generator, NeverStoresBeyondTheRoomItIsGiven) {
  Load(StartFen);
  Generate(5);
  EXPECT_EQ(NumMoves, 5);
  // The list is cut off, not chosen by score: these are the first five moves of the full order.
  // The evaluation below still comes to 4036, as with the full list.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"d2d3", "d2d4", "e2e3", "e2e4", "c2c3"}));
  EXPECT_TRUE(Untouched(5, ListRoom + GuardRoom));
  EXPECT_EQ(SideScore, 4036);

  // A wide board crowded with queens has far more moves than a root list holds.
  Load(
      "Q1Q1Q1Q1Q1Q1Q1/14/1Q1Q1Q1Q1Q1Q1Q/14/Q1Q1Q1Q1Q1Q1Q1/14/1Q1Q1Q1Q1Q1Q1Q/14/"
      "Q1Q1Q1Q1Q1Q1Q1/14/1Q1Q1Q1Q1Q1Q1Q/14/k12K w - - 0 1");
  // There are 42 queens on 14 files and 13 ranks, so the list fills up to its last record.
  Generate();
  EXPECT_EQ(NumMoves, ListRoom);
  EXPECT_TRUE(Untouched(ListRoom, ListRoom + GuardRoom));
  // With 512 moves the bonus is still read at 511, the highest index used. The cast narrows the
  // expected sum to 16 bits.
  EXPECT_EQ(StaticEval, static_cast<int16_t>(SideScore - OppScore + MobilityBonus[511]));
}

TEST_F(Generator, TheSearchsGenerationDiffersOnlyInTheMoversAttackCounts) {
  const char* const positions[] = {
      StartFen,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
      "4k3/1P6/8/3pP3/8/8/6p1/R3K2R w KQ d6 0 1",
  };
  for (const char* fen : positions) {
    Load(fen);
    Generate();
    // The first result is copied, because the second generation writes to the same list and
    // globals.
    const std::vector<TMove> moves(List, List + NumMoves);
    const int32_t side = CurPos.SideToMove;
    // Only the opponent's counts are kept for comparison; the mover's are the ones allowed to
    // differ.
    std::vector<uint8_t> theirs(AttackCount[side ^ 1], AttackCount[side ^ 1] + BoardBytes);
    const int16_t eval = StaticEval, own = SideScore, opp = OppScore;
    const uint8_t maxScore = MaxMoveScore, check = KingAttacked[side];
    // Marked again, so that the second generation has to write each record itself to pass.
    for (TMove& move : List) move = Marker;
    GenerateForSearch();
    ASSERT_EQ(NumMoves, static_cast<int32_t>(moves.size())) << fen;
    // Compares whole records byte by byte, so a difference in any field fails.
    for (int32_t i = 0; i < NumMoves; ++i)
      EXPECT_EQ(std::memcmp(&List[i], &moves[i], sizeof(TMove)), 0) << fen << " move " << i;
    EXPECT_EQ(std::vector<uint8_t>(AttackCount[side ^ 1], AttackCount[side ^ 1] + BoardBytes),
              theirs)
        << fen;
    EXPECT_EQ(StaticEval, eval);
    EXPECT_EQ(SideScore, own);
    EXPECT_EQ(OppScore, opp);
    EXPECT_EQ(MaxMoveScore, maxScore);
    EXPECT_EQ(KingAttacked[side], check);
  }
}

// The quiescence threshold at the horizon (130) lets through the quiet moves into the
// centre and no quiet move scores more: the contract beside QuiescenceThreshold.
TEST_F(Generator, AQuietMoveScoresAtMost130AndReachesItFromTheEdgeIntoTheCentre) {
  Load("4k3/8/8/8/R7/8/8/4K3 w - - 0 1");
  Generate();
  EXPECT_EQ(List[Find("a4d4", mkNormal)].Score, 130);
  EXPECT_EQ(List[Find("a4c4", mkNormal)].Score, 129);
  // A fixed seed makes the games, and so the maximum found, repeatable.
  std::mt19937 random(3);
  int32_t most = 0;
  Load(StartFen);
  VisitRandomGames(40, 60, random, [&] {
    GenerateMoves();
    // Reads through MoveTop rather than List, and so follows the pointer the generator itself
    // writes through.
    for (int32_t i = 0; i < NumMoves; ++i) {
      const TMove& m = MoveTop[i];
      // Promotions carry a piece code as their kind and are left out: one without a capture also
      // has Captured 0, yet scores up to 151.
      if (m.Captured == 0 && (m.Kind == mkNormal || m.Kind > MaxPieceCode))
        most = std::max(most, int32_t{m.Score});
    }
  });
  // Equality, not an upper bound: the test also fails if no quiet move reaches 130 any more.
  EXPECT_EQ(most, 130);
}
