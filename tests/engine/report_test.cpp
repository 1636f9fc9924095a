// The report lines built from the search's progress record and principal lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/hash.h"
#include "engine/options.h"
#include "engine/report.h"
#include "engine/search.h"

namespace {

class Reports : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    ResetStatus();
    Lines.assign(1, TSearchLine{});
    ResetLine(Lines[0]);
    LineCount = 1;
    SearchPly = 0;
    CapturedOutput = &output;
  }
  void TearDown() override {
    CapturedOutput = nullptr;
    HashEntries = HashFilled = 0;
    DebugMode = false;
    ResetOptions();
  }
  std::string output;
};

}  // namespace

TEST_F(Reports, StatisticsShowTheTableFillOnlyWithATable) {
  SearchStatus.SearchTime = 1500;
  SearchStatus.Nodes = 3000000;
  SearchStatus.NodesPerSecond = 2000000;
  const struct { uint32_t entries, filled; const char* tail; } cases[] = {
      {0, 0, ""},
      {1024, 512, " hashfull 500"},
      {1024, 1023, " hashfull 999"},
      {1u << 28, 3u << 26, " hashfull 750"},  // the per-mille product needs 64 bits
  };
  for (const auto& c : cases) {
    output.clear();
    HashEntries = c.entries;
    HashFilled = c.filled;
    ReportStats();
    EXPECT_EQ(output, std::string("info time 1500 nodes 3000000 nps 2000000") + c.tail + "\r\n");
  }
}

TEST_F(Reports, PeriodicStatisticsRefreshTheNodeRate) {
  SearchStatus.SearchTime = 0;
  SearchStatus.Nodes = 5000;
  PeriodicStats();
  EXPECT_EQ(SearchStatus.NodesPerSecond, 0);
  SearchStatus.SearchTime = 3000;
  SearchStatus.Nodes = 1000;  // 333.33 per second
  PeriodicStats();
  EXPECT_EQ(SearchStatus.NodesPerSecond, 333);
  SearchStatus.Nodes = 1001;  // 333.67
  PeriodicStats();
  EXPECT_EQ(SearchStatus.NodesPerSecond, 334);
  EXPECT_EQ(output.substr(output.rfind("info")), "info time 3000 nodes 1001 nps 334\r\n");
}

TEST_F(Reports, CurrentMoveOfTheNullMove) {
  MoveIndex[1] = -1;
  Report(rkCurrMove);
  EXPECT_EQ(output, "info currmove 0000 currmovenumber 0\r\n");
}

TEST_F(Reports, KindsWithoutALineAreSilent) {
  for (uint8_t kind : {1, 2, 3, 4, 6, 8, 10, 11, 12, 13, 14, 200}) Report(kind);
  EXPECT_EQ(output, "");
}

TEST_F(Reports, DepthLines) {
  SearchStatus.Depth = 7;
  SearchStatus.SelDepth = 12;
  Report(rkDepth);
  Report(rkSelDepth);
  EXPECT_EQ(output, "info depth 7\r\ninfo seldepth 12\r\n");
}

TEST_F(Reports, InfoStringOnlyInDebugMode) {
  InfoString("hidden");
  ReportUnknown("hidden");
  DebugMode = true;
  InfoString("shown");
  ReportUnknown("UCI");
  EXPECT_EQ(output, "info string shown\r\ninfo string Unknown string \"UCI\"\r\n");
}

TEST_F(Reports, MutedOutputWritesNothing) {
  OutputMuted = true;
  WriteLine("bestmove e2e4");
  OutputMuted = false;
  EXPECT_EQ(output, "");
}
