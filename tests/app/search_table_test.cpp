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
  std::string played = position.find(" moves ") == std::string::npos ? position + " moves" : position;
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
  for (const char* option : {"Hash value 64", "UCI_ShowCurrLine value true",
                             "UCI_ShowRefutations value true"})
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
