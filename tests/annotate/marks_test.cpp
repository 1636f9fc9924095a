// The marks, evaluations and summaries kpx-annotate writes, from an engine whose scores
// are scripted, and what it does with input it cannot annotate and an engine that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "annotate/annotate_run.h"

namespace {

// Each tag ends its own line, so a test adds one more line end for the blank line before the
// moves.
const std::string Tags = "[Event \"T\"]\n[White \"W\"]\n[Black \"B\"]\n[Result \"*\"]\n";

// kpx-annotate with the fake engine, the scores given as its script.
TAnnotateRun AnnotateScripted(const std::string& pgn, const std::string& scores,
                              const std::string& more = "",
                              const std::string& args = "--depth 1 --jobs 1") {
  const std::string script = TempPath("scores");
  WriteText(script, scores);
  // The environment words reach the shell unquoted, so more can hold several NAME=value pairs. The
  // run has ended when Annotate returns, and only then is the script removed.
  TAnnotateRun run = Annotate(pgn, "--engine " + FakeEnginePath + " " + args,
                              "KPX_FAKE_SCORES=" + script + " " + more);
  std::remove(script.c_str());
  return run;
}

// One game, the scripted scores for its positions and the text expected back. The cases stand in
// pairs on both sides of each limit. The loss is not proportional to centipawns: from an even
// position the limits 0.1, 0.2 and 0.3 are first reached at 55, 111 and 169.
struct TMarkCase {
  const char* Name;
  const char* Fen;  // empty: the initial position
  const char* Moves;
  // Each line holds a ply, the kind of score, its value and the engine's line of moves. The
  // evaluation is written from White's view, so "1 cp 55", with Black to move, becomes -0.55. The
  // first move of the line is the one named as best, and the whole line becomes the variation:
  // "d2d4 d7d5" gives 1. d4 1... d5.
  const char* Scores;
  // Looked for in the flattened output, so a line break within the movetext does not matter.
  const char* Expected;  // a part of the movetext
  // Looked for in the output as written, so several tags must follow each other in this order. In
  // the missed mate, the loss of 950 is a mate counted as 1000 less the 50 that White still has
  // after the move.
  const char* Tags;      // parts of the header
};

// Scores are from the side to move's view; the first move is judged by the positions
// before it (ply 0) and after it (ply 1).
const TMarkCase MarkCases[] = {
    {"just below an inaccuracy", "", "1. e4 *", "0 cp 0 d2d4\n1 cp 54 e7e5\n",
     "1. e4 {[%eval -0.54]} *", "[WhiteInaccuracies \"0\"]"},
    {"an inaccuracy from a loss of 0.1", "", "1. e4 *", "0 cp 0 d2d4 d7d5\n1 cp 55 e7e5\n",
     "1. e4 $6 {[%eval -0.55] Inaccuracy. d4 was best.} (1. d4 {[%eval 0.00]} 1... d5) *",
     "[WhiteACPL \"55\"]\n[WhiteAccuracy \"79.7\"]\n[WhiteInaccuracies \"1\"]"},
    {"still an inaccuracy below 0.2", "", "1. e4 *", "0 cp 0 d2d4\n1 cp 110 e7e5\n",
     "1. e4 $6 {[%eval -1.10]", "[WhiteMistakes \"0\"]"},
    {"a mistake from 0.2", "", "1. e4 *", "0 cp 0 d2d4\n1 cp 111 e7e5\n",
     "1. e4 $2 {[%eval -1.11] Mistake. d4 was best.}", "[WhiteMistakes \"1\"]"},
    {"still a mistake below 0.3", "", "1. e4 *", "0 cp 0 d2d4\n1 cp 168 e7e5\n", "1. e4 $2 {",
     "[WhiteBlunders \"0\"]"},
    {"a blunder from 0.3", "", "1. e4 *", "0 cp 0 d2d4\n1 cp 169 e7e5\n",
     "1. e4 $4 {[%eval -1.69] Blunder. d4 was best.}", "[WhiteBlunders \"1\"]"},
    {"a mate missed", "", "1. e4 *", "0 mate 3 d2d4\n1 cp -50 e7e5\n",
     "1. e4 $4 {[%eval 0.50] Blunder. d4 was best.} (1. d4 {[%eval #3]}) *",
     "[WhiteACPL \"950\"]\n[WhiteAccuracy \"11.1\"]"},
    {"a mate let in", "", "1. e4 *", "0 cp 0 d2d4\n1 mate 2 e7e5\n",
     "1. e4 $4 {[%eval #-2] Blunder.", "[WhiteBlunders \"1\"]"},
    {"a mate found as a fail-high", "", "1. e4 *", "0 cp 0 d2d4\n1 matebound 1 e7e5\n",
     "1. e4 $4 {[%eval #-1] Blunder.", "[WhiteBlunders \"1\"]"},
    {"the best move is never marked", "", "1. e4 *", "0 cp 0 e2e4\n1 cp 300 e7e5\n",
     "1. e4 {[%eval -3.00]} *",
     "[WhiteACPL \"0\"]\n[WhiteAccuracy \"100.0\"]\n[WhiteInaccuracies \"0\"]\n[WhiteMistakes "
     "\"0\"]\n[WhiteBlunders \"0\"]"},
    {"Black's move from a position text", "8/8/4k3/8/8/3QK3/8/8 b - - 0 40", "40... Kf6 *",
     "0 cp 0 e6e7\n1 cp 200 d3d5\n",
     "40... Kf6 $4 {[%eval 2.00] Blunder. Ke7 was best.} (40... Ke7 {[%eval 0.00]}) *",
     "[BlackBlunders \"1\"]"},
};

TEST(AnnotateMarks, ScoresGiveTheMarkEvaluationAndSummaryOfEachCase) {
  for (const TMarkCase& c : MarkCases) {
    // A game that starts from its own position needs the FEN tag in its header, before the blank
    // line that ends the tags.
    const std::string fen = *c.Fen ? "[SetUp \"1\"]\n[FEN \"" + std::string(c.Fen) + "\"]\n" : "";
    const TAnnotateRun run = AnnotateScripted(Tags + fen + "\n" + c.Moves + "\n", c.Scores);
    EXPECT_EQ(run.ExitCode, 0) << c.Name << "\n" << run.Errors;
    EXPECT_NE(Flat(run.Output).find(c.Expected), std::string::npos) << c.Name << "\n" << run.Output;
    EXPECT_NE(run.Output.find(c.Tags), std::string::npos) << c.Name << "\n" << run.Output;
    // The name comes with the engine in use: the runs with the real engine expect "KPX" here.
    EXPECT_NE(run.Output.find("[Annotator \"Fake Annotator\"]"), std::string::npos) << c.Name;
  }
}

TEST(AnnotateMarks, TheInputsTagsCommentsVariationsAndMarksStay) {
  const std::string pgn =
      "[Event \"Club\"]\n[Site \"Here\"]\n[White \"W\"]\n[Black \"B\"]\n[Result \"1-0\"]\n[Opening "
      "\"Open \\\"Game\\\"\"]\n\n"
      "{Before the first move} 1. e4 {[%clk 0:10:00]} e5 $1 {a fine reply} (1... c5 {the "
      "Sicilian}\n"
      "(1... e6 2. d4)) 2. Nf3?? ; a line comment\n"
      "%an escaped line\n"
      "Nc6!? 3. Bb5 1-0\n";
  // Only plies 2 and 3 are scripted. White's 2. Nf3 goes from 0 to 200 for Black and is a blunder.
  // Black's 2... Nc6 falls from 200 back to 0, but it is the engine's own choice and so gets no
  // mark.
  const TAnnotateRun run = AnnotateScripted(pgn, "2 cp 0 b1c3 b8c6\n3 cp 200 b8c6\n");
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  const std::string out = Flat(run.Output);
  // Comments are kept whatever their form: the one after the semicolon comes back in braces. The
  // result is looked for with blanks around it to find it in the movetext and not in its tag.
  for (const char* kept : {"[Event \"Club\"]", "[Site \"Here\"]", "[Opening \"Open \\\"Game\\\"\"]",
                           "{Before the first move}", "{[%clk 0:10:00]}", "{a fine reply}",
                           "(1... c5 {the Sicilian} (1... e6 2. d4))", "{a line comment}", " 1-0 ",
                           "[Result \"1-0\"]"})
    EXPECT_NE(out.find(kept), std::string::npos) << kept << "\n" << out;
  // The input's own marks come first, the engine's after them, and the same mark only once.
  EXPECT_NE(out.find("1... e5 $1 {[%eval 0.00]} {a fine reply}"), std::string::npos) << out;
  // The input's !? comes back as its numeric form $5.
  EXPECT_NE(out.find("2... Nc6 $5 {[%eval 0.00]}"), std::string::npos) << out;
  EXPECT_NE(
      out.find("2. Nf3 $4 {[%eval -2.00] Blunder. Nc3 was best.} (2. Nc3 {[%eval 0.00]} 2... Nc6)"),
      std::string::npos)
      << out;
  // A line that starts with % is no part of the game and is dropped.
  EXPECT_EQ(out.find("escaped"), std::string::npos) << out;
}

TEST(AnnotateMarks, GamesThatCannotBeAnnotatedAreWrittenAsTheyStand) {
  const std::string good = Tags + "\n1. e4 e5 *";
  // The open brace has no partner before the next game, so the reader must find its way back at
  // the next header for the later games to be counted.
  const std::string unreadable = "[Event \"Unreadable\"]\n\n1. e4 {never closed e5 2. Nf3 *";
  const std::string illegal = "[Event \"Illegal\"]\n\n1. e4 e5\n2. Ke3 Nc6 *";
  const std::string badFen =
      "[Event \"No position\"]\n[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n1. Kf2 *";
  // A game without moves has nothing to annotate, but nothing wrong with it either.
  const std::string noMoves = "[Event \"No moves\"]\n[Result \"1/2-1/2\"]\n\n1/2-1/2";
  const TAnnotateRun run = AnnotateScripted(good + "\n\n" + unreadable + "\n\n" + illegal + "\n\n" +
                                                badFen + "\n\n" + noMoves + "\n\n" + good + "\n",
                                            "");
  // Exit code 3 tells that some games were left as they stood, although the others were annotated.
  EXPECT_EQ(run.ExitCode, 3) << run.Errors;
  // The unflattened output is searched, so these games must keep their line breaks and spacing as
  // well as their words.
  EXPECT_NE(run.Output.find(unreadable + "\n\n"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find(illegal + "\n\n"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find(badFen + "\n\n"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find(noMoves + "\n\n"), std::string::npos) << run.Output;
  EXPECT_EQ(Count(run.Errors, "written as it stands"), 3) << run.Errors;
  // Six games went in: the one without moves is in neither number.
  EXPECT_NE(run.Errors.find("2 games annotated, 3 written as they stand"), std::string::npos)
      << run.Errors;
  EXPECT_EQ(Count(run.Output, "[Annotator "), 2) << run.Output;
  // In input order: the last game is annotated and comes last.
  EXPECT_GT(run.Output.rfind("[Annotator "), run.Output.find("[Event \"No position\"]"));
  // The place given is that of the fault where there is one in the moves: the comment opens on the
  // tenth line of the input and Ke3 stands on the fifteenth. For the FEN tag it is the line on
  // which the game begins.
  EXPECT_NE(run.Errors.find("game 2 (line 10): comment not closed"), std::string::npos)
      << run.Errors;
  EXPECT_NE(run.Errors.find("game 3 (line 15): illegal move 'Ke3'"), std::string::npos)
      << run.Errors;
  EXPECT_NE(run.Errors.find("game 4 (line 17): FEN tag"), std::string::npos) << run.Errors;
}

TEST(AnnotateMarks, AnEngineThatDiesIsStartedAgainAndTheGameGivenUpOnlyAfterASecondDeath) {
  const std::string twoGames = Tags + "\n1. e4 e5 2. Nf3 *\n\n" + Tags + "\n1. d4 *\n";
  // The file does not exist when the run starts, since TempPath only makes up its name.
  const std::string once = TempPath("died");
  const TAnnotateRun retried =
      AnnotateScripted(twoGames, "", "KPX_FAKE_DIE_AT=2 KPX_FAKE_DIE_ONCE=" + once);
  EXPECT_EQ(retried.ExitCode, 0) << retried.Errors;
  EXPECT_EQ(Count(retried.Output, "[Annotator "), 2) << retried.Output;
  // Three moves in the first game and one in the second: the restart has neither lost nor repeated
  // an evaluation.
  EXPECT_EQ(Count(retried.Output, "[%eval"), 4) << retried.Output;
  std::remove(once.c_str());

  // Without the file named by KPX_FAKE_DIE_ONCE the engine dies on the second try too. The first
  // game is then written unchanged, and the second must still be annotated.
  const TAnnotateRun givenUp = AnnotateScripted(twoGames, "", "KPX_FAKE_DIE_AT=2");
  EXPECT_EQ(givenUp.ExitCode, 3) << givenUp.Errors;
  EXPECT_NE(givenUp.Output.find(Tags + "\n1. e4 e5 2. Nf3 *\n\n"), std::string::npos)
      << givenUp.Output;
  EXPECT_EQ(Count(givenUp.Output, "[Annotator "), 1) << givenUp.Output;
  EXPECT_NE(givenUp.Errors.find("game 1 (line 1): the engine ended twice at ply 3"),
            std::string::npos)
      << givenUp.Errors;
}

TEST(AnnotateMarks, TheReportHasAGraphPerGameABoardPerBlunderAndNothingFromOutside) {
  const std::string html = TempPath("report.html"), out = TempPath("games.pgn");
  const std::string games =
      Tags + "\n1. e4 e5 2. Nf3 *\n\n" + Tags + "\n1. d4 d5 *\n\n" + Tags + "\n1. e4 {broken *\n";
  // White's first move is a blunder in both games, Black's only where it is not e5.
  const TAnnotateRun run = AnnotateScripted(games, "0 cp 0 c2c4\n1 cp 200 e7e5\n2 cp 0 b1c3\n", "",
                                            "--depth 1 --jobs 2 -o " + out + " --html " + html);
  EXPECT_EQ(run.ExitCode, 3) << run.Errors;
  // With -o the games go to the file, so nothing may appear on the standard output.
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(Count(ReadText(out), "[Annotator "), 2);
  const std::string report = ReadText(html);
  EXPECT_EQ(Count(report, "<svg class=\"graph\""), 2);
  // The three boards are 1. e4, 1. d4 and 1... d5. In the first game 1... e5 is the engine's
  // choice, and 2. Nf3 loses nothing because the scores before and after it are both 0.
  EXPECT_EQ(Count(report, "<svg class=\"board\""), 3);
  // The broken game has a section too, with the note that it was not annotated in place of a
  // graph.
  EXPECT_EQ(Count(report, "<section>"), 3);
  EXPECT_EQ(Count(report, "<figcaption>1. e4?? (best c4)</figcaption>"), 1);
  EXPECT_EQ(Count(report, "<figcaption>1... d5?? (best e5)</figcaption>"), 1);
  EXPECT_EQ(Count(report, "Not annotated"), 1);
  // Each of these would make the page load or link to something else, and the report must be
  // complete in one file.
  for (const char* outside :
       {"http:", "https:", "src=", "href=", "url(", "<script", "<link", "@import"})
    EXPECT_EQ(report.find(outside), std::string::npos) << outside;
  for (const std::string& path : {html, out}) {
    // Output is built under a .part name, and none may be left once the run has ended.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::filesystem::remove(path);
  }
}

TEST(AnnotateMarks, AnOptionTheEngineDoesNotOfferIsNamed) {
  const TAnnotateRun run = AnnotateScripted(
      Tags + "\n1. e4 *\n", "", "", "--depth 1 --jobs 2 --option hash=16 --option Contempt=20");
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  // Two jobs are allowed, yet the complaint must come once, and only for Contempt: hash=16 is
  // accepted as written.
  EXPECT_EQ(Count(run.Errors, "offers no option"), 1) << run.Errors;
  EXPECT_NE(run.Errors.find("offers no option Contempt;"), std::string::npos) << run.Errors;
}

TEST(AnnotateMarks, AFileThatCannotBeReadOrWrittenIsToldBeforeAnyGameIsAnnotated) {
  const std::string out = TempPath("games.pgn");
  // The first case has a report that cannot be created. The second names an extra input ahead of
  // the valid one that Annotate puts at the end, so one readable file is not enough to start.
  const struct {
    const char* Args;
    const char* Error;
  } cases[] = {
      {"--html /nonexistent-folder/report.html",
       "cannot write /nonexistent-folder/report.html.part: No such file"},
      {"/nonexistent-folder/more.pgn", "cannot read /nonexistent-folder/more.pgn: No such file"}};
  for (const auto& c : cases) {
    const TAnnotateRun run = AnnotateScripted(Tags + "\n1. e4 *\n", "", "",
                                              "--depth 1 --jobs 1 -o " + out + " " + c.Args);
    EXPECT_EQ(run.ExitCode, 1) << run.Errors;
    EXPECT_NE(run.Errors.find(c.Error), std::string::npos) << run.Errors;
    // Not even the closing summary may appear, as it would contain this word.
    EXPECT_EQ(run.Errors.find("annotated"), std::string::npos) << run.Errors;
    // The games file itself could be written, so its absence shows that a fault in another file
    // leaves no output behind.
    EXPECT_FALSE(std::filesystem::exists(out)) << c.Args;
    EXPECT_FALSE(std::filesystem::exists(out + ".part")) << c.Args;
  }
}

}  // namespace
