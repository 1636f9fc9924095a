/*
 * Saves a game as PGN text at the end of a file and loads one back by playing its moves again.
 * GameAsPgn builds tags and movetext, and AppendGame joins that text to what the file holds and
 * replaces the file. LoadGame goes the other way: it splits the file into records, picks one, sets
 * up its start and sends the moves through ReadTypedMove, so they meet the same rules as typed
 * ones.
 */
#include "client/pgnfile.h"

#include <chrono>
#include <filesystem>

#include "book/pgn.h"
#include "client/movetext.h"
#include "client/pgntree.h"
#include "platform/platform.h"
#include "support/files.h"

namespace {

constexpr size_t PgnLineWidth = 79;

std::string TodayText() {
  // The system clock is cut to whole days without a time zone, so this is the UTC date and can
  // differ from the local one.
  const std::chrono::year_month_day today{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  char text[16];
  std::snprintf(text, sizeof text, "%04d.%02u.%02u", int(today.year()), unsigned(today.month()),
                unsigned(today.day()));
  return text;
}

std::string MoveText(const TGame& game) {
  std::vector<std::string> lines = MoveListLines(game, PgnLineWidth);
  // The result joins the last line if it fits with a blank: 75 characters take "1-0" (75 + 1 + 3 =
  // 79), 76 do not. A game without moves gives the result alone.
  if (!lines.empty() && lines.back().size() + 1 + game.Result.size() <= PgnLineWidth)
    lines.back() += " " + game.Result;
  else
    lines.push_back(game.Result);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool Replay(TGame& game, const TBookGame& record, std::string& error, const std::string& path) {
  for (const TMoveWord& word : record.Moves) {
    TMove move;
    std::string message;
    // GameOver is asked first, so a move after the end is refused with no reason in brackets. The
    // moves before a failure stay played in game.
    if (GameOver(game) || ReadTypedMove(game, word.Text, move, message) != mrMove) {
      error = path + ":" + std::to_string(word.Line) + ": illegal move '" + word.Text + "'" +
              (message.empty() ? "" : " (" + message + ")");
      return false;
    }
    PlayMove(game, move);
  }
  return true;
}

// A shell would have put the home folder in place of "~/"; a typed command gets it here.
std::string InHome(const std::string& path) {
  std::string home;
  if (path.rfind("~/", 0) != 0 || !platform::EnvironmentValue("HOME", home)) return path;
  // Dropping just the "~" keeps the slash that parts home and file name.
  return home + path.substr(1);
}

}  // namespace

std::string GameAsPgn(const TGame& game, const TGameTags& tags) {
  std::string text = TagLine("Event", "Casual game") + TagLine("Site", "?") +
                     TagLine("Date", TodayText()) + TagLine("Round", "-") +
                     TagLine("White", tags.White) + TagLine("Black", tags.Black) +
                     TagLine("Result", game.Result);
  if (!tags.TimeControl.empty()) text += TagLine("TimeControl", tags.TimeControl);
  if (!tags.Termination.empty()) text += TagLine("Termination", tags.Termination);
  if (!game.StartFen.empty()) text += TagLine("SetUp", "1") + TagLine("FEN", game.StartFen);
  return text + "\n" + MoveText(game) + "\n";
}

bool AppendGame(const std::string& path, const std::string& pgn, bool& appended,
                std::string& error) {
  std::string text;
  const std::string file = InHome(path);
  // A file that is there but cannot be read is not written over: it may hold games.
  std::error_code missing;
  // The link itself is looked at, not its target, so a link that leads nowhere counts as there and
  // the failed read stops the save.
  if (std::filesystem::symlink_status(file, missing).type() !=
          std::filesystem::file_type::not_found &&
      !ReadStringFile(file, text)) {
    error = "cannot read " + path + " to add the game to it";
    return false;
  }
  // A file of blanks alone counts as empty and its blanks are dropped. Otherwise line ends are
  // added until there are two: one after "1-0\n", two after "1-0".
  appended = text.find_first_not_of(" \t\r\n") != std::string::npos;
  if (!appended) text.clear();
  // The games stand apart by a blank line.
  while (appended && text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") != 0)
    text += "\n";
  if (platform::ReplaceFile(file, text + pgn)) return true;
  error = "cannot write " + path + ": " + platform::ErrorMessage(platform::LastError());
  return false;
}

bool LoadGame(const std::string& path, int32_t number, TGame& game, int32_t& games,
              std::string& error) {
  std::string text;
  if (!ReadStringFile(InHome(path), text)) {
    error = "cannot read " + path;
    return false;
  }
  const std::vector<TBookGame> records = ReadPgnGames(text);
  // Set before the number is checked, so the caller learns the count even when the number is out
  // of range.
  games = int32_t(records.size());
  if (records.empty()) {
    error = path + " holds no game";
    return false;
  }
  if (number < 0 || number > games) {
    error = path + " holds " + std::to_string(games) + (games == 1 ? " game" : " games") +
            ", no game " + std::to_string(number);
    return false;
  }
  const TBookGame& record = number == 0 ? records.back() : records[size_t(number - 1)];
  // Built apart from game, which is assigned after the last check, so a failure halfway leaves the
  // caller's game whole.
  TGame loaded;
  if (!record.SetUp) {
    StartGame(loaded);
  } else if (!StartGameFrom(loaded, record.Fen, error)) {
    error = path + ": FEN tag: " + error;
    return false;
  }
  if (!Replay(loaded, record, error, path)) return false;
  // A game that ended by resignation or on time says so only in its result.
  if (!GameOver(loaded) && !record.Result.empty() && record.Result != "*") {
    loaded.Result = record.Result;
    loaded.Ending = "The game ended";
  }
  game = std::move(loaded);
  return true;
}
