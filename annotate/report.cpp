/*
 * Builds the report as one HTML string, a section per game, from the jobs and their analyses.
 * HtmlReport decides which games have figures, and GameSection joins the heading, the players'
 * table, the graph, the marked moves and the blunder boards. Moves come from the replay's SAN and
 * long forms and boards from the analysis, so the replay's positions may already have been
 * forgotten.
 */
#include "annotate/report.h"

#include <cstdio>

#include "annotate/svg.h"

namespace {

// The classes m1 to m3 are the numbers of the marks, as MarkedMovesTable writes them. The graph's
// dots take their colours from MarkColour instead, so a change here does not reach them.
const char* const Style =
    "body{font-family:sans-serif;margin:2em;max-width:60em;color:#222}"
    "h2{border-bottom:1px solid #ccc;padding-bottom:.2em}"
    "table{border-collapse:collapse;margin:.8em 0}td,th{border:1px solid #ccc;padding:.25em "
    ".6em;text-align:left}"
    "th{background:#eee}.m1{color:#b08600}.m2{color:#d06000}.m3{color:#c00000}"
    "figure{display:inline-block;margin:.5em 1em .5em "
    "0}figcaption{font-size:90%;text-align:center}";

// One pass over the characters, so the ampersand of an entity just written is not escaped again.
// Quotes are replaced too, which makes the result fit for attribute values.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string Fixed(double value, int32_t decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", int(decimals), value);
  return text;
}

// A missing tag and an empty one both show as "?".
std::string Tag(const TGameJob& job, const std::string& name) {
  const std::string value = TagValue(job.Pgn, name);
  return value.empty() ? "?" : value;
}

// "12. Nf3" or "12... Nf6" and the moves after it, numbered.
std::string NumberedLine(int32_t ply, const std::vector<std::string>& sans) {
  std::string text;
  for (size_t i = 0; i < sans.size(); ++i, ++ply) {
    if (ply % 2 == 0)
      text += std::to_string(ply / 2 + 1) + ". ";
    else if (i == 0)
      text += std::to_string(ply / 2 + 1) + "... ";
    text += sans[i] + (i + 1 < sans.size() ? " " : "");
  }
  return text;
}

int32_t PlyNumber(const TGameJob& job, size_t ply) { return PlyNumberAt(job.Replay, ply); }

std::string PlayedMove(const TGameJob& job, size_t ply) {
  return NumberedLine(PlyNumber(job, ply), {job.Replay.Game.Sans[ply]});
}

std::string PlayersTable(const TGameJob& job, const TGameAnalysis& analysis) {
  std::string html =
      "<table><tr><th></th><th>Player</th><th>Accuracy</th><th>Average loss</th>"
      "<th>Inaccuracies</th><th>Mistakes</th><th>Blunders</th></tr>";
  for (int32_t side = 0; side < 2; ++side) {
    const TSideSummary& summary = analysis.Sides[side];
    html += "<tr><td>" + std::string(side == 0 ? "White" : "Black") + "</td><td>" +
            Escaped(Tag(job, side == 0 ? "White" : "Black")) + "</td><td>" +
            Fixed(AverageAccuracy(summary), 1) + "</td><td>" + Fixed(AverageLoss(summary), 0) +
            "</td>";
    // Relies on the marks being consecutive numbers in the order of the last three column
    // headings.
    for (int32_t mark = mkInaccuracy; mark <= mkBlunder; ++mark)
      html += "<td>" + std::to_string(summary.Marks[mark]) + "</td>";
    html += "</tr>";
  }
  return html + "</table>";
}

std::string MarkedMovesTable(const TGameJob& job, const TGameAnalysis& analysis) {
  std::string rows;
  for (size_t ply = 0; ply < analysis.Plies.size(); ++ply) {
    const TPlyNote& note = analysis.Plies[ply];
    const TMark mark = note.Judged.Mark;
    if (mark == mkNone) continue;
    // Both evaluations belong to one row: the one before the move is written for the side that
    // made it, and where the note has none for after the move, "#" stands in its place.
    const int32_t mover = MoverAt(job.Replay, ply);
    rows += "<tr><td>" + Escaped(PlayedMove(job, ply) + MarkSign(mark)) + "</td><td class=\"m" +
            std::to_string(mark) + "\">" + MarkName(mark) + "</td><td>" +
            EvalText(note.Before, mover) + " &#8594; " + (note.HasEval ? note.Eval : "#") +
            "</td><td>" + Escaped(NumberedLine(PlyNumber(job, ply), note.BestLine)) + "</td></tr>";
  }
  // Tested before the heading is added, so a game without marks gets a sentence and not an empty
  // table.
  if (rows.empty()) return "<p>No move was marked.</p>";
  return "<table><tr><th>Move</th><th>Mark</th><th>Evaluation</th><th>Best line</th></tr>" + rows +
         "</table>";
}

std::string BlunderBoards(const TGameJob& job, const TGameAnalysis& analysis) {
  std::string html;
  // The board's ply indexes the notes, the long moves and the SAN moves alike, so these three must
  // stay in step.
  for (const TBlunderBoard& board : analysis.Boards) {
    const std::vector<std::string>& line = analysis.Plies[board.Ply].BestLine;
    html += "<figure>" + BoardSvg(board.Position, job.Replay.Long[board.Ply], board.BestMove) +
            "<figcaption>" + Escaped(PlayedMove(job, board.Ply)) + "?? (best " +
            Escaped(line.empty() ? board.BestMove : line[0]) + ")</figcaption></figure>";
  }
  return html;
}

std::string GameSection(const TGameJob& job, const TGameAnalysis* analysis) {
  std::string html = "<section><h2>" + std::to_string(job.Number) + ". " +
                     Escaped(Tag(job, "White")) + " &#8211; " + Escaped(Tag(job, "Black")) + " " +
                     Escaped(Tag(job, "Result")) + "</h2><p>" + Escaped(Tag(job, "Event")) + ", " +
                     Escaped(Tag(job, "Site")) + ", " + Escaped(Tag(job, "Date")) + "</p>";
  // A null analysis ends the section after the heading, before anything reads the figures.
  if (analysis == nullptr) return html + "<p>Not annotated.</p></section>";
  std::vector<TMark> marks;
  for (const TPlyNote& note : analysis->Plies) marks.push_back(note.Judged.Mark);
  return html + PlayersTable(job, *analysis) + EvalGraphSvg(analysis->WhiteChances, marks) +
         MarkedMovesTable(job, *analysis) + BlunderBoards(job, *analysis) + "</section>";
}

}  // namespace

std::string HtmlReport(const std::vector<TGameJob>& jobs,
                       const std::vector<TGameAnalysis>& analyses, size_t count) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Annotated "
      "games</title>"
      "<style>" +
      std::string(Style) + "</style></head><body><h1>Annotated games</h1>\n";
  for (size_t i = 0; i < count && i < jobs.size(); ++i)
    html += GameSection(jobs[i], jobs[i].State == jsDone ? &analyses[i] : nullptr) + "\n";
  return html + "</body></html>\n";
}
