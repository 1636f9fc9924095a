// Reading a written move against the legal moves of CurPos, for the book builder and
// the terminal player, and writing a legal move in standard algebraic notation.
#pragma once

#include <string>
#include <vector>

#include "engine/position.h"

// Sets the engine up for chess on the standard board (the engine's own hash keys)
// and puts CurPos at the initial position.
void InitBookBoard();

// The legal move of CurPos that text names, in the engine's long algebraic form
// (e2e4, e7e8q, e1g1) or in standard algebraic notation (e4, Nbd7, exd6, O-O, e8=Q+).
// Answers false when no legal move, or more than one, fits the text.
bool FindLegalMove(const std::string& text, TMove& move);

// Every move of CurPos that text fits (legal ones, or with pseudoLegal also those that
// leave the own king attacked). Answers false when text is not written as a move at all.
bool FittingMoves(const std::string& text, bool pseudoLegal, std::vector<TMove>& fits);

// A legal move of CurPos in standard algebraic notation, with "+" or "#" after a check.
std::string MoveToSan(const TMove& move);

// Plays a move found by FindLegalMove and passes the turn.
void PlayBookMove(const TMove& move);

// The key under which the engine looks up CurPos in its book: without an
// en-passant square, as the root filter asks for it.
uint64_t BookKeyOf(const TPosition& pos);
