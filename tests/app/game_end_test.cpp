// A position without a legal move: the GUI gets "bestmove 0000" and nothing before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil/engine_process.h"

TEST(GameEnd, MateAndStalemateAnswerTheNullMoveAlone) {
  const char* const positions[] = {
      "position fen 4r1k1/8/8/8/8/8/4q3/4K3 w - - 0 1",  // White mated
      "position startpos moves f2f3 e7e5 g2g4 d8h4",     // mated by the move list
      "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",     // Black stalemated
      "position fen K7/8/1q6/8/8/8/8/7k w - - 0 1",      // White stalemated
  };
  for (const char* position : positions) {
    SCOPED_TRACE(position);
    EngineProcess engine;
    std::string banner;
    ASSERT_TRUE(engine.ReadLine(banner));
    engine.Send(position);
    engine.Send("go depth 5");
    EXPECT_EQ(engine.ReadUntil("bestmove"), std::vector<std::string>{"bestmove 0000"});
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
  }
}
