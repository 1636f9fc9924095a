// The pictures of the report as inline SVG: the evaluation graph of a game and a board.
#pragma once

#include <string>
#include <vector>

#include "annotate/judgement.h"
#include "engine/position.h"

// White's winning chance per position (NaN where unknown) as a curve over the plies, with
// a dot in the mark's colour after every marked move (marks[ply] for the move of ply).
std::string EvalGraphSvg(const std::vector<double>& whiteChances, const std::vector<TMark>& marks);
// The position with White at the bottom, the move played as a red arrow and the best
// move as a green one (long algebraic; either may be empty).
std::string BoardSvg(const TPosition& pos, const std::string& played, const std::string& best);
// The colour a mark is shown in.
std::string MarkColour(TMark mark);
