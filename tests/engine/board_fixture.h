// Helpers for the board tests: a fresh chess game with default style options, setting
// up a position from text, and the board written back as rows of letters.
#pragma once

#include <string>

#include "engine/options.h"
#include "engine/position.h"
#include "engine/setup.h"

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
