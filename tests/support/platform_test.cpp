#include "platform/platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(Platform, GroupingBytesAsGroupingText) {
  struct {
    const char* bytes;
    const char* want;
  } cases[] = {
      {"\3", "3;0"},   {"\3\3", "3;0"},     {"\3\2", "3;2;0"}, {"\3\2\2", "3;2;0"},
      {"\3\x7f", "3"}, {"\3\3\x7f", "3;3"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::GroupingText(c.bytes), c.want);
}

TEST(Platform, ConsoleLinesLoseLfAndTheCrBeforeIt) {
  std::istringstream input("uci\r\nisready\n\r\nlast\rline\r\nend");
  std::streambuf* saved = std::cin.rdbuf(input.rdbuf());
  std::vector<std::string> lines;
  std::string line;
  while (platform::ReadConsoleLine(line)) lines.push_back(line);
  // The buffer must go back before input is destroyed; clear then drops the end-of-file state left
  // by the loop.
  std::cin.rdbuf(saved);
  std::cin.clear();
  const std::vector<std::string> want = {"uci", "isready", "", "last\rline", "end"};
  EXPECT_EQ(lines, want);
}

std::atomic<bool> ThreadRan{false};

TEST(Platform, ThreadsAndClock) {
  platform::StartThread([] { ThreadRan = true; });
  // Unsigned subtraction keeps the elapsed time right even if the tick count wraps.
  const uint32_t start = platform::TickCount();
  while (!ThreadRan && platform::TickCount() - start < 5000) platform::SleepMs(1);
  EXPECT_TRUE(ThreadRan);

  const uint32_t before = platform::TickCount();
  platform::SleepMs(30);
  const uint32_t elapsed = platform::TickCount() - before;
  EXPECT_GE(elapsed, 29u);
  EXPECT_LT(elapsed, 5000u);
  EXPECT_NE(platform::HighResolutionCounter(), platform::HighResolutionCounter());
}

TEST(Platform, MemoryAndDirectories) {
  EXPECT_GT(platform::AvailableMemory(), uint64_t(1) << 20);
  EXPECT_EQ(platform::CurrentDir().back(), '/');
  EXPECT_FALSE(platform::ExecutablePath().empty());
}

}  // namespace
