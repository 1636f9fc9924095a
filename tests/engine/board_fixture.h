// Helpers for the board tests: a fresh chess game with default style options, setting
// up a position from text, the board written back as rows of letters, and random games.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/evaltables.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/setup.h"
#include "support/mathutil.h"

// A new 8 x 8 chess game with the style options at their defaults and no random play.
inline void StartChess(int32_t width = 8, int32_t height = 8) {
  InitColourNames();
  GameKind = gkChess;
  GameOpt = TGameOpt{};
  GameOpt.BoardWidth = width;
  GameOpt.BoardHeight = height;
  Options[opStyleMaterialPositional].Value = 100;
  Options[opStylePassiveActive].Value = 100;
  Options[opRandomPlay].Value = 0;
  Options[opRandomValue].Value = 10;
  NewGame();
}

// Style weights unlike the defaults, with random play drawn from seed: a term read for the
// wrong piece or the wrong square shows in the sums. Rebuilds the tables.
inline void UseOddWeights(uint32_t seed) {
  Options[opStyleMaterialPositional].Value = 137;
  Options[opStylePassiveActive].Value = 173;
  Options[opRandomPlay].Value = 1;
  Options[opRandomValue].Value = 40;
  RandSeed = seed;
  InitEvalTables();
}

// Reads a position text into FenPos and CurPos; returns the reader's messages.
inline std::string SetUpPosition(const std::string& text) {
  int32_t pos = 1;
  std::string messages;
  ReadPositionText(text, pos, messages);
  CopyPosition(FenPos, CurPos);
  return messages;
}

inline int32_t Sq(const std::string& text) { return SquareFromText(text); }

// The board of pos as rows from the top rank down, '.' for an empty square, upper case for
// side 0, rows separated by '/'.
inline std::string BoardRows(const TPosition& pos) {
  std::string rows;
  for (int32_t y = MaxY; y >= 0; --y) {
    for (int32_t x = 0; x <= MaxX; ++x) {
      const TPiece p = pos.Board[SquareOf(x, y)];
      if (p == 0) {
        rows += '.';
      } else {
        const char letter = PieceLetter[p < 0 ? -p : p][0];
        rows += p < 0 ? char(letter + 32) : letter;
      }
    }
    if (y > 0) rows += '/';
  }
  return rows;
}

// Visits every position of `games` random games of up to `plies` plies from CurPos, which
// is left as it was. The moves are pseudo-legal (a king may be left in check, so that the
// positions include those where the side to move could take it), but none takes a king;
// a game ends early where no such move is left. Each visit may generate at MoveTop.
inline void VisitRandomGames(int32_t games, int32_t plies, std::mt19937& random,
                             const std::function<void()>& visit) {
  std::vector<TMove> list(512);
  const TPosition start = CurPos;
  for (int32_t game = 0; game < games; ++game) {
    CopyPosition(start, CurPos);
    for (int32_t ply = 0;; ++ply) {
      MoveTop = list.data();
      MoveEnd = MoveTop + list.size();
      visit();
      if (ply == plies) break;
      MoveTop = list.data();
      MoveEnd = MoveTop + list.size();
      GenerateMoves();
      std::vector<TMove> moves;
      for (int32_t i = 0; i < NumMoves; ++i)
        if (list[i].Captured != King && list[i].Captured != -King) moves.push_back(list[i]);
      if (moves.empty()) break;
      TMove move = moves[random() % moves.size()];
      CurMove = &move;
      MakeMove();
      SwitchSide();
    }
  }
  CopyPosition(start, CurPos);
}
