// The game being played: its start, its moves and positions, and the rules that end it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/position.h"

struct TGame {
  std::string StartFen;              // empty for the initial position
  std::vector<TPosition> Positions;  // before each move, and last the current one
  std::vector<uint64_t> Keys;        // each position as the repetition rule tells them apart
  std::vector<TMove> Moves;
  std::vector<std::string> Sans;
  std::string Result = "*";
  std::string Ending;  // why the game ended, in words; empty while it goes on
};

// Sets up the board code for chess on the standard board (once, at start-up).
void InitChessBoard();
void StartGame(TGame& game);
// A game from a position text; false, with the reason, for a text that is no legal
// chess position (the game is then unchanged).
bool StartGameFrom(TGame& game, const std::string& fen, std::string& error);

const TPosition& CurrentPosition(const TGame& game);
int32_t SideToMove(const TGame& game);
// Puts the current position into the board code's CurPos (for move generation).
void EnterPosition(const TGame& game);
bool GameOver(const TGame& game);
int32_t LegalMoveCount(const TGame& game);
// Plays a legal move of the current position and applies the end rules.
void PlayMove(TGame& game, const TMove& move);
// Takes back up to plies moves; the game goes on again.
void TakeBack(TGame& game, int32_t plies);
// Ends the game by a player's act (resignation, time): the winner and the words.
void EndGame(TGame& game, int32_t winner, const std::string& words);

// The "position" command that gives the engine the game so far.
std::string PositionCommand(const TGame& game);
// The moves in long algebraic form, from the start.
std::vector<std::string> LongMoves(const TGame& game);
// White's or Black's name for a side number.
std::string SideName(int32_t side);
