// The notation of games: reading a written move against the legal moves of CurPos, for
// the book builder and the front ends, writing a legal move in standard algebraic
// notation, and writing a position as a FEN.
#pragma once

#include <string>
#include <vector>

#include "engine/position.h"

// The legal move of CurPos that text names, in the engine's long algebraic form
// (e2e4, e7e8q, e1g1) or in standard algebraic notation (e4, Nbd7, exd6, O-O, e8=Q+).
// Answers false when no legal move, or more than one, fits the text.
bool FindLegalMove(const std::string& text, TMove& move);

// Every move of CurPos that text fits (legal ones, or with pseudoLegal also those that
// leave the own king attacked). Answers false when text is not written as a move at all.
bool FittingMoves(const std::string& text, bool pseudoLegal, std::vector<TMove>& fits);

// Square names on the board in play: a file letter from 'a', a rank digit from '1'.
bool IsFileLetter(char c);
bool IsRankDigit(char c);
int32_t SquareNamed(char file, char rank);

// A legal move of CurPos in standard algebraic notation, with "+" or "#" after a check.
std::string MoveToSan(const TMove& move);

// The position as a FEN: board, side to move, castling rights, en-passant square and
// the two counters.
std::string PositionText(const TPosition& pos);
