#include "play/board.h"

#include <cstdio>
#include <sstream>

#include "client/movetext.h"
#include "engine/notation.h"
#include "play/console.h"

namespace {

constexpr size_t BoardWidth = 27;
constexpr size_t PanelGap = 3;
constexpr size_t PanelWidth = 44;
constexpr size_t PanelMoveLines = 5;
constexpr size_t PlayerColumns = 26;  // the mark of the side to move, its name and player

// Indexed by the piece number without its sign; entry 0 is the empty square, which PieceGlyph
// answers before it gets here.
const char* const WhiteFigures[] = {"", "♙", "♘", "♗", "♖", "♕", "♔"};
const char* const BlackFigures[] = {"", "♟", "♞", "♝", "♜", "♛", "♚"};

// Squares of the 256-colour palette whose relative luminance (about 0.18) gives white
// and black figures a contrast of at least 4.5:1 on each of them: grey (243) and green
// (29) squares, red (131) for the last move; the pieces in the palette's own white and
// black (231, 16), which no terminal theme changes.
const char* const Reset = "\x1b[0m";
const char* const LightSquare = "\x1b[48;5;243m";
const char* const DarkSquare = "\x1b[48;5;29m";
const char* const MarkedSquare = "\x1b[48;5;131m";
const char* const WhitePiece = "\x1b[1;38;5;231m";
const char* const BlackPiece = "\x1b[1;38;5;16m";

std::string PieceGlyph(TPiece piece, const TBoardStyle& style) {
  const int32_t kind = piece < 0 ? -piece : piece;
  if (piece == 0) return style.Colour ? " " : ".";
  if (style.Ascii) {
    const char letter = PieceLetter[kind][0];
    // Setting bit 0x20 makes an ASCII capital lower case: N (0x4E) becomes n (0x6E).
    return std::string(1, piece < 0 ? char(letter | 0x20) : letter);
  }
  // Coloured, both sides take the solid figures and the colour tells them apart.
  if (style.Colour) return BlackFigures[kind];
  return piece < 0 ? BlackFigures[kind] : WhiteFigures[kind];
}

// Three columns a square: the figure between two marks, brackets for the last move
// when there are no colours.
std::string SquareCell(TPiece piece, bool light, bool marked, const TBoardStyle& style) {
  const std::string glyph = PieceGlyph(piece, style);
  if (!style.Colour) return marked ? "[" + glyph + "]" : " " + glyph + " ";
  const char* back = marked ? MarkedSquare : light ? LightSquare : DarkSquare;
  return std::string(back) + (piece < 0 ? BlackPiece : WhitePiece) + " " + glyph + " " + Reset;
}

// The side to move is drawn below; once the game is over, or while stepping through it,
// the player's side, so that the board does not turn round under the player's eyes.
bool WhiteBelow(const TGame& game, const TBoardStyle& style, const TPanel& panel) {
  const int32_t below = GameOver(game) || panel.Stepping ? panel.PlayerSide : SideToMove(game);
  return (below == 0) != style.Flipped;
}

std::vector<std::string> BoardRows(const TGame& game, const TBoardStyle& style, bool whiteBelow) {
  const TPosition& pos = CurrentPosition(game);
  int32_t from = -1, to = -1;
  if (!game.Moves.empty()) {
    from = game.Moves.back().FromSq;
    to = game.Moves.back().ToSq;
  }
  std::vector<std::string> rows;
  std::string files = "   ";
  for (int32_t r = 0; r < 8; ++r) {
    const int32_t y = whiteBelow ? 7 - r : r;
    std::string row = " " + std::to_string(y + 1) + " ";
    for (int32_t c = 0; c < 8; ++c) {
      const int32_t x = whiteBelow ? c : 7 - c;
      const int32_t sq = SquareOf(x, y);
      row += SquareCell(pos.Board[sq], (x + y) % 2 == 1, sq == from || sq == to, style);
    }
    rows.push_back(row);
  }
  for (int32_t c = 0; c < 8; ++c)
    files += std::string(" ") + char('a' + (whiteBelow ? c : 7 - c)) + " ";
  rows.push_back(files);
  return rows;
}

std::string Padded(const std::string& text, size_t width) {
  const size_t columns = ColumnsOf(text);
  return columns >= width ? text : text + std::string(width - columns, ' ');
}

// Long opening names take two rows rather than run past the width of a small terminal.
std::vector<std::string> WrappedWords(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // The 1 counts the joining space. A word longer than width gets a line of its own, uncut, and
    // empty text gives no lines.
    if (lines.empty() || lines.back().size() + 1 + word.size() > width)
      lines.push_back(word);
    else
      lines.back() += " " + word;
  }
  return lines;
}

// The players' rows follow the board: the side drawn at the top is named first.
std::vector<std::string> PanelRows(const TGame& game, const TPanel& panel, bool whiteBelow,
                                   size_t width) {
  const int32_t toMove = SideToMove(game);
  std::vector<std::string> rows;
  for (const int32_t side : {whiteBelow ? 1 : 0, whiteBelow ? 0 : 1})
    rows.push_back(
        std::string(!GameOver(game) && side == toMove ? "> " : "  ") +
        Padded(CutToColumns(SideName(side) + "  " + panel.Players[side], PlayerColumns - 3),
               PlayerColumns - 2) +
        panel.Clocks[side]);
  rows.push_back("  Level " + panel.Level);
  if (panel.Opening.empty()) rows.push_back("");
  for (const std::string& part : WrappedWords(panel.Opening, width - 2))
    rows.push_back("  " + part);
  std::vector<std::string> moves = MoveListLines(game, width - 2);
  const size_t first = moves.size() > PanelMoveLines ? moves.size() - PanelMoveLines : 0;
  for (size_t i = first; i < moves.size(); ++i) rows.push_back("  " + moves[i]);
  return rows;
}

std::string StatusLine(const TGame& game) {
  if (GameOver(game)) return game.Ending + "  " + game.Result;
  const std::string toMove = SideName(SideToMove(game)) + " to move";
  // The two branches differ in type, so the result is a temporary string; binding it to the
  // reference keeps it alive to the end of the function.
  const std::string& last = game.Sans.empty() ? "" : game.Sans.back();
  return !last.empty() && last.back() == '+' ? toMove + ", in check" : toMove;
}

std::string Rounded(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string SpeedText(int64_t nps) {
  if (nps >= 1000000) return Rounded(static_cast<double>(nps) / 1e6, 1) + " Mn/s";
  if (nps >= 1000) return Rounded(static_cast<double>(nps) / 1e3, 0) + " kn/s";
  return std::to_string(nps) + " n/s";
}

}  // namespace

TBoardDrawing DrawBoard(const TGame& game, const TBoardStyle& style, const TPanel& panel,
                        size_t width) {
  const bool whiteBelow = WhiteBelow(game, style, panel);
  const std::vector<std::string> board = BoardRows(game, style, whiteBelow);
  // The panel goes under the board where it does not fit beside it.
  const bool beside = width > BoardWidth + PanelGap + PanelWidth;
  const std::vector<std::string> side =
      PanelRows(game, panel, whiteBelow, beside ? PanelWidth : width - 1);
  TBoardDrawing drawing;
  std::vector<std::string> lines;
  for (size_t i = 0; i < board.size() || (beside && i < side.size()); ++i) {
    std::string line = i < board.size() ? board[i] : std::string(BoardWidth, ' ');
    if (beside && i < side.size() && !side[i].empty()) line += std::string(PanelGap, ' ') + side[i];
    lines.push_back(line);
  }
  const size_t panelTop = beside ? 0 : lines.size() + 1;
  if (!beside) {
    lines.push_back("");
    for (const std::string& row : side)
      if (!row.empty()) lines.push_back(row);
  }
  // Line 0 of the text is the empty one before the board; the players' rows come first.
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t shownSide = whiteBelow ? 1 - i : i;
    drawing.ClockRow[shownSide] = int32_t(panelTop + size_t(i) + 1);
    drawing.ClockColumn[shownSide] = (beside ? BoardWidth + PanelGap : 0) + PlayerColumns;
  }
  drawing.Text = "\n";
  for (const std::string& line : lines) drawing.Text += line + "\n";
  drawing.Text += "\n" + StatusLine(game) + "\n";
  return drawing;
}

std::string WhiteScoreText(const TEngineInfo& info, int32_t sideToMove) {
  // The score arrives from the side to move's view, so it is negated for Black: 35 with Black to
  // move prints as -0.35.
  const int32_t score = sideToMove == 0 ? info.Score : -info.Score;
  if (info.Mate) return "mate " + std::to_string(score);
  return (score >= 0 ? "+" : "-") + Rounded((score < 0 ? -score : score) / 100.0, 2);
}

std::string ThinkingLine(const TGame& game, const TEngineInfo& info) {
  std::string line = "depth " + std::to_string(info.Depth) + "  " +
                     WhiteScoreText(info, SideToMove(game)) +
                     (info.Nps > 0 ? "  " + SpeedText(info.Nps) : "") + " ";
  for (const std::string& move : LineInSan(game, info.Pv)) line += " " + move;
  return line;
}
