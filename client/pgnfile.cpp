#include "client/pgnfile.h"

#include <chrono>
#include <fstream>

#include "book/pgn.h"
#include "client/movetext.h"
#include "platform/platform.h"
#include "support/files.h"

namespace {

constexpr size_t PgnLineWidth = 79;

std::string Tag(const std::string& name, const std::string& value) {
  return "[" + name + " \"" + value + "\"]\n";
}

std::string TodayText() {
  const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  char text[16];
  std::snprintf(text, sizeof text, "%04d.%02u.%02u", int(today.year()), unsigned(today.month()),
                unsigned(today.day()));
  return text;
}

std::string MoveText(const TGame& game) {
  std::vector<std::string> lines = MoveListLines(game, PgnLineWidth);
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
  return home + path.substr(1);
}

}  // namespace

std::string GameAsPgn(const TGame& game, const std::string& white, const std::string& black) {
  std::string text = Tag("Event", "Casual game") + Tag("Site", "?") + Tag("Date", TodayText()) +
                     Tag("Round", "-") + Tag("White", white) + Tag("Black", black) +
                     Tag("Result", game.Result);
  if (!game.StartFen.empty()) text += Tag("SetUp", "1") + Tag("FEN", game.StartFen);
  return text + "\n" + MoveText(game) + "\n";
}

bool SaveGame(const std::string& path, const std::string& pgn, std::string& error) {
  std::ofstream out(InHome(path), std::ios::binary | std::ios::trunc);
  out << pgn;
  out.close();
  if (out) return true;
  error = "cannot write " + path;
  return false;
}

bool LoadLastGame(const std::string& path, TGame& game, std::string& error) {
  std::string text;
  if (!ReadStringFile(InHome(path), text)) {
    error = "cannot read " + path;
    return false;
  }
  const std::vector<TBookGame> records = ReadPgnGames(text);
  if (records.empty()) {
    error = path + " holds no game";
    return false;
  }
  const TBookGame& record = records.back();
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
