// Readers of the texts an opening book is built from: PGN files, files of move
// lines and opening lists. They only split the text into games and move words;
// whether a move is legal is decided when the game is played (book/notation.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TMoveWord {
  std::string Text;  // a move as written, without move number or annotation marks
  int32_t Line;      // 1-based line of the text it stands on
};

struct TBookGame {
  std::vector<TMoveWord> Moves;
  int32_t Line = 0;        // the line the game starts on
  bool SetUp = false;      // starts from a position text rather than the initial position
  std::string Fen;         // that position text, from the FEN tag
  std::string Result;      // the result that ends the movetext, if written
  std::string Code, Name;  // of an opening-list entry
};

// Splits PGN text into its games: tag pairs, comments, variations, numeric
// annotations, move numbers and results are passed over; a FEN tag marks the game SetUp.
std::vector<TBookGame> ReadPgnGames(const std::string& text);

// One game per line; blank lines and lines starting with '#' are passed over.
std::vector<TBookGame> ReadMoveLines(const std::string& text);

// Lines of code TAB name TAB moves (blank and '#' lines passed over). Answers false,
// with its number in badLine, at the first line without its three fields.
bool ReadOpeningList(const std::string& text, std::vector<TBookGame>& games, int32_t& badLine);
