// Self-play soak: two engine processes play whole games against each other on a fast
// clock. Every "bestmove" is checked against the legal moves of the position (the
// engine's own generator, run in this process) and against the mover's clock. Not part of
// the default run: KPX_SOAK_GAMES sets the number of games (0, the default, skips it);
// KPX_SOAK_THREADS games run side by side (default 4); KPX_SOAK_TIME and KPX_SOAK_INC set
// the clock in ms (default 1000 + 50 per move).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "testutil/engine_process.h"
#include "testutil/referee.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MaxGamePlies = 300;      // adjudicated a draw after that
constexpr int HangMarginMs = 5000;     // a bestmove this long after the clock ran out is a hang
constexpr int RandomOpeningPlies = 4;  // random legal first moves, so that games differ

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

struct TTotals {
  std::atomic<int> games{0}, moves{0}, crashes{0}, illegal{0}, timeLosses{0}, hangs{0};
  std::atomic<int> whiteWins{0}, blackWins{0}, draws{0};
  std::atomic<int> longestMoveMs{0};
};

bool Prepare(EngineProcess& engine) {
  engine.Send("uci");
  if (engine.ReadUntil("uciok").empty()) return false;
  engine.Send("setoption name Hash value 8");
  engine.Send("setoption name Random Play value true");
  engine.Send("ucinewgame");
  engine.Send("isready");
  return !engine.ReadUntil("readyok").empty();
}

void PlayGame(uint32_t seed, TTotals& totals) {
  const int startMs = EnvInt("KPX_SOAK_TIME", 1000), incMs = EnvInt("KPX_SOAK_INC", 50);
  std::mt19937 random(seed);
  EngineProcess engines[2];
  for (EngineProcess& engine : engines) {
    if (!Prepare(engine)) {
      ++totals.crashes;
      ADD_FAILURE() << "game " << seed << ": an engine did not start";
      return;
    }
  }
  int clock[2] = {startMs, startMs};
  std::string moves;
  std::map<uint64_t, int> seen;
  for (int ply = 0;; ++ply) {
    const TRefereeView facts =
        Referee("position startpos" + (moves.empty() ? "" : " moves" + moves));
    const int side = ply % 2;
    if (facts.legal.empty()) {
      ++(facts.inCheck ? (side == 0 ? totals.blackWins : totals.whiteWins) : totals.draws);
      break;
    }
    if (facts.halfMoveClock >= 100 || ++seen[facts.key] >= 3 || facts.pieces <= 2 ||
        ply >= MaxGamePlies) {
      ++totals.draws;
      break;
    }
    std::string move;
    if (ply < RandomOpeningPlies) {
      move = facts.legal[random() % facts.legal.size()];
    } else {
      EngineProcess& engine = engines[side];
      engine.Send("position startpos" + (moves.empty() ? "" : " moves" + moves));
      engine.Send("go wtime " + std::to_string(clock[0]) + " btime " + std::to_string(clock[1]) +
                  " winc " + std::to_string(incMs) + " binc " + std::to_string(incMs));
      Clock::time_point sent = Clock::now();
      std::vector<std::string> lines = engine.ReadUntil("bestmove ", clock[side] + HangMarginMs);
      int took =
          int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count());
      if (lines.empty()) {
        bool exited = engine.WaitExit(100) != -1;
        ++(exited ? totals.crashes : totals.hangs);
        ADD_FAILURE() << "game " << seed << " ply " << ply << ": " << (exited ? "crash" : "hang");
        break;
      }
      if (took > totals.longestMoveMs) totals.longestMoveMs = took;
      clock[side] -= took;
      if (clock[side] < 0) {
        ++totals.timeLosses;
        ADD_FAILURE() << "game " << seed << " ply " << ply << ": lost on time, " << took << " ms";
        break;
      }
      clock[side] += incMs;
      move = lines.back().substr(9);
      if (!IsLegal(facts, move)) {
        ++totals.illegal;
        ADD_FAILURE() << "game " << seed << ": illegal move " << move << " after" << moves;
        break;
      }
    }
    moves += " " + move;
    ++totals.moves;
  }
  ++totals.games;
  for (EngineProcess& engine : engines) {
    engine.Send("quit");
    if (engine.WaitExit(5000) != 0) {
      ++totals.crashes;
      ADD_FAILURE() << "game " << seed << ": an engine did not quit cleanly";
    }
  }
}

}  // namespace

TEST(Soak, SelfPlayOnAFastClock) {
  const int games = EnvInt("KPX_SOAK_GAMES", 0);
  if (games <= 0) GTEST_SKIP() << "set KPX_SOAK_GAMES to play";
  const int threads = std::max(1, EnvInt("KPX_SOAK_THREADS", 4));
  TTotals totals;
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (int g = next++; g < games; g = next++) PlayGame(uint32_t(1000 + g), totals);
    });
  for (std::thread& worker : workers) worker.join();
  std::printf(
      "soak: games %d, moves %d, crashes %d, illegal moves %d, time losses %d, hangs %d; "
      "white wins %d, black wins %d, draws %d; longest move %d ms\n",
      totals.games.load(), totals.moves.load(), totals.crashes.load(), totals.illegal.load(),
      totals.timeLosses.load(), totals.hangs.load(), totals.whiteWins.load(),
      totals.blackWins.load(), totals.draws.load(), totals.longestMoveMs.load());
  EXPECT_EQ(totals.games, games);
  EXPECT_EQ(totals.crashes, 0);
  EXPECT_EQ(totals.illegal, 0);
  EXPECT_EQ(totals.timeLosses, 0);
  EXPECT_EQ(totals.hangs, 0);
}
