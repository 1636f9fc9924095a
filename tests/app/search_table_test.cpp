// The transposition table as a GUI sees it: a table kept from search to search changes
// no answer it should not, and every line the engine prints can be played move by move.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "search_protocol.h"

using namespace searchtest;

namespace {

// The same board with the other side to move and no en-passant square.
std::string OtherSide(const std::string& fen) {
  std::istringstream words(fen);
  std::string board, side, castling, ep, rest;
  words >> board >> side >> castling >> ep;
  std::getline(words, rest);
  return board + (side == "w" ? " b " : " w ") + castling + " -" + rest;
}

// The moves after `word ` up to the end of the line.
std::vector<std::string> MovesAfter(const std::string& line, const std::string& word) {
  std::vector<std::string> moves;
  const size_t at = line.find(" " + word + " ");
  if (at == std::string::npos) return moves;
  std::istringstream words(line.substr(at + word.size() + 2));
  for (std::string move; words >> move;) moves.push_back(move);
  return moves;
}

// The first move of the line that its position does not allow, or "" when all are legal.
std::string FirstIllegal(const std::string& position, const std::vector<std::string>& moves) {
  std::string played =
      position.find(" moves ") == std::string::npos ? position + " moves" : position;
  for (const std::string& move : moves) {
    if (!IsLegal(played, move)) return move;
    played += " " + move;
  }
  return "";
}

}  // namespace

TEST(SearchTable, SearchingTheBoardWithTheOtherSideToMoveFirstChangesNoMove) {
  // Results of the first search must not settle positions of the second that have the
  // same board but the other side to move.
  for (const std::string fen : {"r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
                                "8/8/1p1r1k2/p1pPN1p1/P3KnP1/1P6/8/3R4 b - - 0 1"}) {
    EngineProcess fresh;
    Start(fresh);
    fresh.Send("setoption name Hash value 16");
    const std::string alone = BestMove(Search(fresh, "position fen " + fen, "go depth 5"));

    EngineProcess engine;
    Start(engine);
    engine.Send("setoption name Hash value 16");
    ASSERT_FALSE(Search(engine, "position fen " + OtherSide(fen), "go depth 5").empty());
    EXPECT_EQ(BestMove(Search(engine, "position fen " + fen, "go depth 5")), alone) << fen;
  }
}

TEST(SearchTable, EveryPrintedLineCanBePlayedWithATableKeptBetweenSearches) {
  // The moves of a game, each searched in turn as in a game: lines read from the table,
  // the current line and the refutations must all hold moves of their own positions.
  const std::string start =
      "position fen r1bqk1nr/pppp1pbp/2n3p1/4p3/4P3/2N3P1/PPPP1PBP/R1BQK1NR w KQkq - 0 1 moves";
  const std::vector<std::string> game = {"a2a3", "c6d4", "a3a4", "d7d6", "g1e2"};
  EngineProcess engine;
  Start(engine);
  for (const char* option :
       {"Hash value 64", "UCI_ShowCurrLine value true", "UCI_ShowRefutations value true"})
    engine.Send(std::string("setoption name ") + option);
  std::string position = start;
  int checked = 0;
  for (const std::string& move : game) {
    position += " " + move;
    const Output lines = Search(engine, position, "go depth 5");
    ASSERT_FALSE(BestMove(lines).empty()) << position;
    for (const std::string& line : lines) {
      for (const char* word : {"pv", "currline", "refutation"}) {
        const std::vector<std::string> moves = MovesAfter(line, word);
        if (moves.empty()) continue;
        ++checked;
        EXPECT_EQ(FirstIllegal(position, moves), "") << position << "\n" << line;
      }
    }
  }
  EXPECT_GT(checked, 50);
}

namespace {

// The place in the line after which the game would already be drawn, by threefold
// repetition (the game's positions counted) or by the fifty-move rule; the line's length
// when it never is, with CurPos at the line's last position.
size_t DrawnAfter(const std::string& game, const std::vector<std::string>& moves) {
  std::string played = game;
  for (size_t k = 0; k < moves.size(); ++k) {
    played += " " + moves[k];
    LegalMoves(played);  // sets the game up in this process, CurPos at its last position
    if (RepetitionCount() >= 3 || CurPos.HalfMoveClock >= DrawPlyLimit) return k + 1;
  }
  return moves.size();
}

}  // namespace

TEST(SearchTable, NoPrintedLineGoesOnPastADraw) {
  // King endings where the stored moves run round a cycle of positions: lines read from
  // the table once went round it up to 56 moves.
  const char* const games[] = {
      "e2e4 e7e5 g1f3 b8c6 f1b5 g8f6 e1g1 f6e4 d2d4 e4d6 b5c6 d7c6 d4e5 d6f5 d1d8 e8d8 f1d1 "
      "d8e8 b1c3 c8e6 g2g4 f5e7 h2h3 h7h5 f3g5 h5g4 g5e6 f7e6 h3g4 e7g6 d1e1 f8b4 c1g5 b4c3 "
      "b2c3 h8h3 a1b1 b7b6 b1b3 g6h4 g5c1 h4f3 g1g2 f3e1 g2h3 e1c2 b3b2 c2a3 b2b4 c6c5 b4a4 "
      "a3b5 c3c4 b5d4 a4a3 d4c6 c1f4 a8d8 a3c3 c6b4 h3g3 d8d3 c3d3 b4d3 g3f3 e8d7 a2a4 a7a6 "
      "f3e3 d3b2 e3d2 b2c4 d2c3 b6b5 f4g3 d7c6 a4b5 a6b5 c3d3 g7g5 f2f3 c6d5 d3e2 c4e5 e2f2 "
      "c5c4 f2e2 c4c3 g3e5 d5e5 e2d3 b5b4 d3c2 e5f4 c2d3 f4f3 d3c2 e6e5",
      "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5c6 d7c6 e1g1 f7f6 d2d4 e5d4 f3d4 c6c5 d4f5 c8f5 e4f5 "
      "d8d1 f1d1 a8d8 d1d8 e8d8 b1c3 g8e7 g2g4 h7h5 h2h3 e7c6 c1f4 c6d4 a1d1 f8d6 f4d6 c7d6 "
      "c3e4 h5g4 e4d6 d8c7 d6e4 h8h3 e4c5 d4f5 c5e6 c7b6 d1d7 g4g3 f2g3 h3g3 g1f2 g3h3 e6d8 "
      "h3h2 f2e1 h2c2 d7b7 b6a5 d8e6 a5a4 b7b6 g7g5 b6a6 a4b5 a6a8 c2c4 a8b8 b5c6 b8c8 c6d5 "
      "c8c4 d5c4 e6c7 f5d6 e1f2 c4c5",
  };
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name Hash value 16");
  int endAtADraw = 0;
  for (const char* moves : games) {
    const std::string game = std::string("position startpos moves ") + moves;
    engine.Send("ucinewgame");
    for (const char* go : {"go depth 6", "go depth 7"}) {
      const Output lines = Search(engine, game, go);
      ASSERT_FALSE(BestMove(lines).empty()) << go;
      for (const std::string& line : PrincipalLines(lines)) {
        const std::vector<std::string> pv = MovesAfter(line, "pv");
        const size_t drawn = DrawnAfter(game, pv);
        EXPECT_EQ(drawn, pv.size()) << go << "\n" << line;
        // CurPos is left at the line's last position when no draw came before it.
        if (drawn == pv.size() && RepetitionCount() >= 3) ++endAtADraw;
      }
    }
  }
  // The cut itself was met: some lines end with a threefold repetition.
  EXPECT_GT(endAtADraw, 0);
}

TEST(SearchTable, AMateReadFromTheTableKeepsItsDistance) {
  // The Opera Game after 15...Nxd7: 16.Qb8+ Nxb8 17.Rd8 mate. Searched one after another
  // with the table kept, as in a GUI's analysis, each position still shows its own mate.
  const std::string game =
      "position startpos moves e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 "
      "f3b3 d8e7 b1c3 c7c6 c1g5 b7b5 c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 h1d1 e7e6 "
      "b5d7 f6d7";
  const struct {
    const char* moves;
    const char* score;
  } steps[] = {
      {"", " score mate 2 "}, {" b3b8", " score mate -1 "}, {" b3b8 d7b8", " score mate 1 "}};
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name Hash value 64");
  for (const auto& step : steps) {
    const Output pv = PrincipalLines(Search(engine, game + step.moves, "go depth 6"));
    ASSERT_FALSE(pv.empty()) << step.moves;
    EXPECT_NE(pv.back().find(step.score), std::string::npos) << step.moves << ": " << pv.back();
  }
}

TEST(SearchTable, AMoveTheTableSettledAtTheRootShowsItsExactScore) {
  // Late in a game Black gives perpetual check. After the search of the move before, an
  // exact entry settles the check Qf4+ at every depth up to its own, while Rb1, first at
  // depth 2, is answered by Qf7 mate. A GUI keeps the score of the last line without a
  // bound: it must be that of the move played, not the mate that this move avoids.
  const std::string game =
      "position startpos moves "
      "e2e4 c7c5 g1f3 b8c6 f1b5 g7g6 b5c6 d7c6 d2d3 f8g7 h2h3 g8f6 b1c3 e8g8 c1e3 d8b6 "
      "a1b1 c8e6 b2b4 f6e4 c3e4 b6d8 b4c5 b7b5 c5b6 e6a2 b6b7 a8b8 b1b4 f7f5 f3d4 f5e4 "
      "d4c6 d8d6 c6e7 d6e7 b4e4 g7c3 e3d2 e7c5 e1g1 a2d5 e4e3 c3d4 c2c4 d5b7 e3e2 c5h5 "
      "d2e3 b7c6 e3d4 c6g2 e2e7 f8f7 e7f7 g2f1 f7g7 g8f8 d1c1 h5h4 c1a3 f8e8 a3a4 e8f8 "
      "a4a7 h4g5 g1f1 g5c1 f1g2 c1g5 g2f3 g5h5 f3g3 h5g5 g3h2";
  const std::string before = game.substr(0, game.rfind(" h5g5 g3h2"));
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name Hash value 64");
  ASSERT_FALSE(BestMove(Search(engine, before, "go depth 6")).empty());
  const Output lines = Search(engine, game, "go depth 4");
  const std::string move = BestMove(lines);
  ASSERT_FALSE(move.empty());
  std::string shown;
  for (const std::string& line : PrincipalLines(lines))
    if (line.find("bound") == std::string::npos) shown = line;
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(MovesAfter(shown, "pv").front(), move) << shown;
  EXPECT_EQ(shown.find(" mate "), std::string::npos) << shown;
}
