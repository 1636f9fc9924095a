// Protocol stress: seeded random interleavings of every command, at random delays, with
// searches of every kind of limit, valid and malformed positions, and commands arriving
// while a search runs. Whatever the order, each "go" sent while the engine is idle gets
// exactly one "bestmove", each "isready" one "readyok", no line is garbled, and "quit"
// (or the end of input) ends the process with exit code 0 at once.
//
// KPX_STRESS_COMMANDS sets the number of commands per session (default 1500) and
// KPX_STRESS_SEED the first seed, for longer or different runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "testutil/engine_process.h"

namespace {

using Clock = std::chrono::steady_clock;

#ifdef KPX_SANITIZED
constexpr int QuitBoundMs = 5000;  // the sanitizers slow every step down
#else
constexpr int QuitBoundMs = 3000;  // a loaded machine may hold a process back a second
#endif
constexpr int SearchStopAfterMs = 1500;  // a search still running then gets a "stop"
constexpr int AnswerTimeoutMs = 20000;

const std::vector<std::string> GoodPositions = {
    "position startpos",
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1",
    "position startpos moves e2e4 a7a6 e4e5 d7d5 e5d6",
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "position fen rnbqkb1r/pp1p1ppp/5n2/2pPp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6 0 4 moves d5e6",
};

// Positions whose search cannot end by itself within this test's time: an infinite search
// still stops on its own when it finds a mate or its tree runs out, which an endgame can
// do within seconds; then a "go" sent to be ignored would be accepted.
const std::vector<std::string> OpenPositions(GoodPositions.begin(), GoodPositions.begin() + 4);

const std::vector<std::string> OddPositions = {
    "position fen 4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1 moves b7b8q g2g1n",
    "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",                // stalemate: bestmove 0000
    "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1 moves a1a8",  // mated
    "position fen 8/8/8/8/8/8/8/8 w - - 0 1",                     // no kings
    "position fen KKKK/kkkk w KQkq - 0 1",
    "position fen 10/10/4k5/10/10/10/10/10/4K5/QQQQQQQQQQ w - - 0 1",
    "position fen qqqqqqqqqqqqqqqqqqqqqqqq/8/8/8/8/8/8/8/8/8 w - - 0 1",
    "position fen k1/1K/QQ w KQkq a1 99 0",
    "position fen rnbqkbnr/pppp?ppp/8/8/8/8/PPPPPPPP/RNBQKBNR x ZZ E3 a b",
    "position fen",
    "position fen 23",
    "position fen 4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1 moves e5d6",
    "position startpos moves e2e4 zz e7e5 e1e3 a1a1 z9z9 e7e8q h2h1x",
    "position startpos  moves e2e4",
    "position moves e2e4",
    "position fen 3k4/8/8/8/8/8/8/K7 w KQkq - 4294967306 99999999999",
    "position fen 1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/17/18/19/20/21/22/23/24/25 w",
};

const std::vector<std::string> FiniteGos = {
    "go depth 1",
    "go depth 3",
    "go depth 0",
    "go nodes 2000",
    "go nodes 1",
    "go nodes 0",
    "go movetime 30",
    "go movetime 0",
    "go mate 1",
    "go mate 2",
    "go wtime 900 btime 900",
    "go wtime 3000 btime 2000 winc 20 binc 20 movestogo 2",
    "go btime 100 wtime 5000 movestogo 1",
    "go wtime",
    "go depth 2 searchmoves e2e4",
    "go depth -1",
    "go  depth  2",
    "go depth 4294967298",
    "go nodes 99999999999999999999",
    "go mate 0 depth 2",
    "go movetime 20 nodes 1000000",
};

const std::vector<std::string> OtherCommands = {
    "isready",
    "debug on",
    "debug off",
    "debug maybe",
    "ucinewgame",
    "stop",
    "exit",
    "uci",
    "",
    "UCI",
    "  ",
    "go",
    "xyzzy",
    "setoption name Hash value 1",
    "setoption name Hash value 4",
    "setoption name Hash value 0",
    "setoption name MultiPV value 3",
    "setoption name MultiPV value 1000",
    "setoption name MultiPV value 1",
    "setoption name Clear Hash",
    "setoption name NullMove Pruning value true",
    "setoption name NullMove Pruning value false",
    "setoption name Aspiration Window value true",
    "setoption name Futility Pruning value true",
    "setoption name Selectivity value 40",
    "setoption name Selectivity value 0",
    "setoption name Random Play value true",
    "setoption name Random Play value false",
    "setoption name Style Passive-Active value 1000",
    "setoption name Draw Score value -50",
    "setoption name UCI_ShowCurrLine value true",
    "setoption name UCI_ShowRefutations value true",
    "setoption name OwnBook value false",
    "setoption name OwnBook value true",
    "setoption name Book File value no-such-book.dat",
    "setoption name Book Accept value 256",
    "setoption name hash value 2",
    "setoption value",
    "setoption name",
    "setoption name NalimovPath value /tmp",
};

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// A move in the engine's notation: "0000", or two squares (a file letter and a rank of
// one or two digits on large boards) and perhaps a promotion letter.
bool IsMoveText(const std::string& move) {
  if (move == "0000") return true;
  size_t i = 0;
  for (int square = 0; square < 2; ++square) {
    if (i >= move.size() || move[i] < 'a' || move[i] > 'w') return false;
    size_t digits = 0;
    for (++i; i < move.size() && move[i] >= '0' && move[i] <= '9'; ++i) ++digits;
    if (digits < 1 || digits > 2) return false;
  }
  return i == move.size() ||
         (i + 1 == move.size() && std::string("pnbrqk").find(move[i]) != std::string::npos);
}

bool StartsWith(const std::string& line, const std::string& prefix) {
  return line.compare(0, prefix.size(), prefix) == 0;
}

// What a session has sent and seen; the checks compare the two.
class Session {
 public:
  explicit Session(uint32_t seed) : random_(seed) {}

  void Run(int commands) {
    std::string banner;
    ASSERT_TRUE(engine_.ReadLine(banner, AnswerTimeoutMs));
    ASSERT_EQ(banner, "KPX " KPX_VERSION " UCI by Tevmil");
    for (int sent = 0; sent < commands && !::testing::Test::HasFatalFailure();) {
      sent += searching_ ? WhileSearching() : WhileIdle();
      Drain();
    }
    FinishSearch();
    CheckBalance();
    Quit();
    std::printf(
        "stress: %d commands, %d searches with %d bestmove lines, %d isready with %d readyok\n",
        commands, goAccepted_, bestMoves_, readySent_, readySeen_);
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  template <class T>
  const T& PickFrom(const std::vector<T>& items) {
    return items[size_t(Pick(int(items.size())))];
  }

  void Send(const std::string& line) {
    engine_.Send(line);
    if (line == "isready") ++readySent_;
    int delay = Pick(10);
    if (delay >= 8)
      std::this_thread::sleep_for(std::chrono::milliseconds(Pick(25)));
    else if (delay >= 4)
      std::this_thread::sleep_for(std::chrono::microseconds(Pick(2000)));
  }

  // Idle: anything, and now and then a search of any kind.
  int WhileIdle() {
    int choice = Pick(10);
    if (choice < 3) {
      const std::string& line = PickFrom(OtherCommands);
      Send(line);
      if (StartsWith(line, "go")) StartSearch(false);
      return 1;
    }
    if (choice < 5) {
      Send(Pick(2) ? PickFrom(GoodPositions) : PickFrom(OddPositions));
      return 1;
    }
    if (choice < 8) {
      Send(PickFrom(FiniteGos));
      StartSearch(false);
      return 1;
    }
    // An infinite search ends only by "stop": the position is one with a real tree, so
    // that the "go" and "position" commands sent meanwhile are ignored for sure.
    Send(PickFrom(OpenPositions));
    Send(Pick(2) ? "go infinite" : "go wtime 10 btime 10 infinite");
    StartSearch(true);
    return 2;
  }

  // A search runs: everything but a "go" that might be accepted; an infinite search also
  // gets "go" and "position" commands, which it must ignore.
  int WhileSearching() {
    if (infinite_ && Pick(12) == 0) {
      Send(Pick(2) ? "stop" : "exit");
      infinite_ = infiniteRunning_ = false;  // no more "go" from here: it may be idle any moment
      return 1;
    }
    // Only once the search has shown that it runs: it then goes on until "stop".
    const bool running = infinite_ && infiniteRunning_;
    int choice = Pick(10);
    if (running && choice < 2) {
      Send(Pick(2) ? PickFrom(FiniteGos) : "go infinite");
    } else if (running && choice < 4) {
      Send(Pick(2) ? PickFrom(GoodPositions) : PickFrom(OddPositions));
    } else {
      std::string line = PickFrom(OtherCommands);
      if (StartsWith(line, "go")) line = "isready";
      Send(line);
      // The search may be over any moment now: no more "go" that it should ignore.
      if (line == "stop" || line == "exit") infinite_ = infiniteRunning_ = false;
    }
    if (!infinite_ && Clock::now() - searchStart_ > std::chrono::milliseconds(SearchStopAfterMs))
      Send("stop");
    return 1;
  }

  void StartSearch(bool infinite) {
    ++goAccepted_;
    searching_ = true;
    infinite_ = infinite;
    infiniteRunning_ = false;
    searchStart_ = Clock::now();
  }

  void Take(const std::string& line) {
    if (StartsWith(line, "bestmove ")) {
      ++bestMoves_;
      std::string move = line.substr(9);
      EXPECT_TRUE(IsMoveText(move)) << line;
      EXPECT_LE(bestMoves_, goAccepted_) << "a bestmove without a go: " << line;
      if (bestMoves_ == goAccepted_) searching_ = infinite_ = false;
    } else if (StartsWith(line, "info depth ")) {
      infiniteRunning_ = infinite_;
    } else if (line == "readyok") {
      ++readySeen_;
      EXPECT_LE(readySeen_, readySent_) << "a readyok without an isready";
    } else {
      // Every other line is whole and one of the engine's kinds.
      bool known = StartsWith(line, "info ") || StartsWith(line, "id ") ||
                   StartsWith(line, "option name ") || line == "uciok";
      EXPECT_TRUE(known) << "garbled or unknown line: [" << line << "]";
    }
  }

  void Drain() {
    std::string line;
    while (engine_.ReadLine(line, 0)) Take(line);
  }

  void FinishSearch() {
    if (!searching_) return;
    Send("stop");
    std::string line;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(AnswerTimeoutMs);
    while (searching_ && Clock::now() < deadline && engine_.ReadLine(line, AnswerTimeoutMs))
      Take(line);
    EXPECT_FALSE(searching_) << "no bestmove after stop";
  }

  // Idle again: an "isready" answered means every earlier line is out.
  void CheckBalance() {
    Send("isready");
    std::string line;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(AnswerTimeoutMs);
    while (readySeen_ < readySent_ && Clock::now() < deadline &&
           engine_.ReadLine(line, AnswerTimeoutMs))
      Take(line);
    EXPECT_EQ(readySeen_, readySent_) << "isready without readyok";
    EXPECT_EQ(bestMoves_, goAccepted_) << "searches and bestmove lines differ";
  }

  // The session ends in one of three ways: "quit" while idle, "quit" during a search
  // (whose bestmove still comes), or the end of input.
  void Quit() {
    int way = Pick(3);
    int expectBest = 0;
    if (way == 1) {
      Send(PickFrom(GoodPositions));
      Send("go infinite");
      expectBest = 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(Pick(50)));
    }
    Clock::time_point sent = Clock::now();
    if (way == 2) {
      engine_.CloseInput();
    } else {
      engine_.Send("quit");
    }
    int code = engine_.WaitExit(QuitBoundMs + 4000);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
    EXPECT_EQ(code, 0);
    EXPECT_LT(took, QuitBoundMs) << "quit took " << took << " ms";
    int bestAtEnd = 0;
    for (const std::string& line : engine_.ReadFor(200))
      if (StartsWith(line, "bestmove ")) ++bestAtEnd;
    EXPECT_EQ(bestAtEnd, expectBest);
  }

  std::mt19937 random_;
  EngineProcess engine_;
  bool searching_ = false;
  bool infinite_ = false;
  bool infiniteRunning_ = false;  // an "info depth" of the infinite search has come
  Clock::time_point searchStart_;
  int goAccepted_ = 0, bestMoves_ = 0, readySent_ = 0, readySeen_ = 0;
};

}  // namespace

TEST(ProtocolStress, RandomInterleavingsKeepEveryAnswer) {
  const int commands = EnvInt("KPX_STRESS_COMMANDS", 1500);
  const uint32_t firstSeed = uint32_t(EnvInt("KPX_STRESS_SEED", 20261222));
  for (uint32_t s = 0; s < 4 && !HasFatalFailure(); ++s) {
    SCOPED_TRACE("seed " + std::to_string(firstSeed + s));
    Session session(firstSeed + s);
    session.Run(commands);
  }
}

// With every root move's line sent again as the ranks change, a search of many lines
// fills the pipe to its reader within milliseconds; it still ends at a "quit" once read.
// The random sessions once ended so, when the test driver waited for the exit without
// reading.
TEST(ProtocolStress, QuitDuringASearchThatFillsThePipe) {
  EngineProcess engine;
  std::string banner;
  engine.ReadLine(banner);
  engine.Send("setoption name OwnBook value false");
  engine.Send("setoption name MultiPV value 1000");
  engine.Send(GoodPositions[3]);
  engine.Send("go infinite");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  engine.Send("quit");
  EXPECT_EQ(engine.WaitExit(QuitBoundMs + 4000), 0);
  int bestMoves = 0;
  for (const std::string& line : engine.ReadFor(1000))
    if (StartsWith(line, "bestmove ")) ++bestMoves;
  EXPECT_EQ(bestMoves, 1);
}
