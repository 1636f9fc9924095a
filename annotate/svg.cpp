/*
 * Draws by joining SVG elements into strings, with later elements lying over earlier ones.
 * EvalGraphSvg maps plies and chances to pixels through GraphX and GraphY; BoardSvg stacks
 * squares, pieces and arrows on a grid of 40-pixel squares. The sizes also stand as plain numbers
 * inside the SVG text, so changing a constant means changing those as well.
 */
#include "annotate/svg.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double GraphWidth = 720, GraphHeight = 180;
constexpr double GraphMargin = 6;  // room for the dots of a won or lost position
constexpr int32_t SquarePixels = 40;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The first position lies at x = 6 and the last at 714. With no plies the division is skipped and
// the point stays at the left margin.
double GraphX(size_t ply, size_t plies) {
  return GraphMargin +
         (plies == 0 ? 0 : (GraphWidth - 2 * GraphMargin) * double(ply) / double(plies));
}
// Chances run from -1 to 1: 1 gives y = 6, 0 the middle at 90 and -1 gives 174, since y grows
// downwards.
double GraphY(double chance) {
  return GraphMargin + (GraphHeight / 2 - GraphMargin) * (1 - chance);
}

// The centre of a square named in long algebraic form ("e4"), White at the bottom.
void SquareCentre(const std::string& square, double& x, double& y) {
  x = (square[0] - 'a' + 0.5) * SquarePixels;
  y = ('8' - square[1] + 0.5) * SquarePixels;
}

std::string Arrow(const std::string& move, const std::string& colour) {
  // A promotion letter after the two squares is ignored; an empty move gives no arrow.
  if (move.size() < 4) return "";
  double x1, y1, x2, y2;
  SquareCentre(move.substr(0, 2), x1, y1);
  SquareCentre(move.substr(2, 2), x2, y2);
  const double length = std::hypot(x2 - x1, y2 - y1);
  // Equal squares, as in the null move "0000", have no direction, and the division below would be
  // by zero.
  if (length == 0) return "";
  const double ux = (x2 - x1) / length, uy = (y2 - y1) / length, head = 14;
  // The shaft ends at the base of the head, 14 pixels short of the target. For e2e4 it runs from
  // (180,260) to (180,194), and the head has its tip at (180,180) and its base corners 9 pixels to
  // either side, at x = 189 and 171.
  const double bx = x2 - ux * head, by = y2 - uy * head;
  std::string svg = "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(bx) +
                    "\" y2=\"" + Number(by) + "\" stroke=\"" + colour +
                    "\" stroke-width=\"6\" opacity=\"0.75\"/>";
  svg += "<polygon points=\"" + Number(x2) + "," + Number(y2) + " " + Number(bx - uy * 9) + "," +
         Number(by + ux * 9) + " " + Number(bx + uy * 9) + "," + Number(by - ux * 9) +
         "\" fill=\"" + colour + "\" opacity=\"0.75\"/>";
  return svg;
}

std::string PieceGlyph(TPiece piece) {
  // The solid figures for both sides; White's are filled white and outlined.
  static const char* const glyphs[] = {"",       "\u265F", "\u265E", "\u265D",
                                       "\u265C", "\u265B", "\u265A"};
  // Black's pieces are negative, so the absolute value picks the figure; the table's order, pawn
  // to king, has to match the piece numbers.
  return glyphs[piece < 0 ? -piece : piece];
}

std::string Squares() {
  std::string svg;
  // Here y is the rank from White's side while SVG counts from the top, hence 7 - y. The square
  // a1, with x + y = 0, comes out dark.
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x)
      svg += "<rect x=\"" + std::to_string(x * SquarePixels) + "\" y=\"" +
             std::to_string((7 - y) * SquarePixels) + "\" width=\"40\" height=\"40\" fill=\"" +
             ((x + y) % 2 == 0 ? "#b58863" : "#f0d9b5") + "\"/>";
  return svg;
}

std::string Pieces(const TPosition& pos) {
  std::string svg;
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const TPiece piece = pos.Board[SquareOf(x, y)];
      if (piece == 0) continue;
      const bool white = piece > 0;
      // The 20 centres the figure through the text-anchor that BoardSvg sets on the whole picture;
      // the 33 places the baseline, not the top, and goes with its font size of 34.
      svg += "<text x=\"" + std::to_string(x * SquarePixels + 20) + "\" y=\"" +
             std::to_string((7 - y) * SquarePixels + 33) + "\" fill=\"" +
             (white ? "#fff" : "#000") + "\" stroke=\"#000\" stroke-width=\"" +
             (white ? "1" : "0.5") + "\">" + PieceGlyph(piece) + "</text>";
    }
  return svg;
}

}  // namespace

std::string MarkColour(TMark mark) {
  // Indexed by the mark's number, so a new mark needs a colour at its place.
  static const char* const colours[] = {"#888", "#d4a000", "#e67300", "#d00000"};
  return colours[mark];
}

std::string EvalGraphSvg(const std::vector<double>& whiteChances, const std::vector<TMark>& marks) {
  // There is one position more than there are moves: 41 chances make 40 plies.
  const size_t plies = whiteChances.empty() ? 0 : whiteChances.size() - 1;
  std::string curve;
  double known = 0;  // a position without a score keeps the one before
  std::vector<double> ys;
  for (size_t ply = 0; ply < whiteChances.size(); ++ply) {
    // Chances 0.2, NaN, 0.5 give the heights 73.2, 73.2 and 48. Unknown values at the very start
    // use 0, the middle line.
    if (!std::isnan(whiteChances[ply])) known = whiteChances[ply];
    ys.push_back(GraphY(known));
    curve += " " + Number(GraphX(ply, plies)) + "," + Number(ys.back());
  }
  // White's share of the chances light, Black's dark, as the two sides' colours.
  const std::string mid = Number(GraphHeight / 2), bottom = Number(GraphHeight);
  std::string svg = "<svg class=\"graph\" viewBox=\"0 0 " + Number(GraphWidth) + " " +
                    Number(GraphHeight) + "\" width=\"720\" height=\"180\" role=\"img\">";
  svg += "<rect width=\"720\" height=\"180\" fill=\"#333\"/>";
  const std::string first = ys.empty() ? mid : Number(ys.front()),
                    last = ys.empty() ? mid : Number(ys.back());
  // The outline starts at the bottom left corner, follows the curve and returns to the bottom
  // right one. The first and last heights are carried to the edges, so the margins are filled too.
  svg += "<polygon points=\"0," + bottom + " 0," + first + curve + " 720," + last + " 720," +
         bottom + "\" fill=\"#f4f4f4\"/>";
  svg += "<line x1=\"0\" y1=\"" + mid + "\" x2=\"720\" y2=\"" + mid +
         "\" stroke=\"#999\" stroke-dasharray=\"4 4\"/>";
  // A move's dot sits on the position it led to, hence ply + 1; the second condition stops at
  // marks that have no such position.
  for (size_t ply = 0; ply < marks.size() && ply + 1 < ys.size(); ++ply) {
    if (marks[ply] == mkNone) continue;
    svg += "<circle cx=\"" + Number(GraphX(ply + 1, plies)) + "\" cy=\"" + Number(ys[ply + 1]) +
           "\" r=\"5\" fill=\"" + MarkColour(marks[ply]) + "\" stroke=\"#000\"><title>" +
           MarkName(marks[ply]) + "</title></circle>";
  }
  return svg + "</svg>";
}

std::string BoardSvg(const TPosition& pos, const std::string& played, const std::string& best) {
  return "<svg class=\"board\" viewBox=\"0 0 320 320\" width=\"320\" height=\"320\" role=\"img\" "
         "font-size=\"34\" "
         "text-anchor=\"middle\" font-family=\"DejaVu Sans, Segoe UI Symbol, Noto Sans Symbols2, "
         "sans-serif\">" +
         Squares() + Pieces(pos) + Arrow(best, "#1a8f1a") + Arrow(played, "#d00000") + "</svg>";
}
