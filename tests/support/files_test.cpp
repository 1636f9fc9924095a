#include "support/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A scratch directory of its own for each test.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's with the name it picked, so this must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/kpx-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a test opens it. Binary mode keeps them unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string dir_;
};

TEST_F(FilesTest, ReadStringFileReturnsEveryByte) {
  // The explicit length keeps the zero byte and the "d" after it; without it the string would end
  // at "c".
  const std::string bytes("a\tb\r\nc\0d", 8);
  std::string text = "old";
  EXPECT_TRUE(ReadStringFile(Write("names.txt", bytes), text));
  EXPECT_EQ(text, bytes);
  // text still holds the eight bytes from above, so the empty result shows that old content is
  // replaced.
  EXPECT_TRUE(ReadStringFile(Write("empty.txt", ""), text));
  EXPECT_EQ(text, "");
}

TEST_F(FilesTest, ReadBlockFileFillsAtMostMaxCount) {
  const std::string path = Write("book.dat", "0123456789");
  char buffer[16];
  // The '#' filling shows which bytes a read touched: a limit of 4 changes four, and a limit of 16
  // on a ten-byte file succeeds and leaves the last six alone.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_TRUE(ReadBlockFile(path, buffer, 4));
  EXPECT_EQ(std::string(buffer, 16), "0123############");
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_TRUE(ReadBlockFile(path, buffer, 16));
  EXPECT_EQ(std::string(buffer, 16), "0123456789######");
}

TEST_F(FilesTest, MissingFileRecordsPathAndSystemMessage) {
  const std::string path = dir_ + "/missing.dat";
  std::string text = "old";
  EXPECT_FALSE(ReadStringFile(path, text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(FileErrorText, path + "\nNo such file or directory (2)");
  char buffer[4] = {'x', 'x', 'x', 'x'};
  FileErrorText.clear();
  EXPECT_FALSE(ReadBlockFile(path, buffer, 4));
  EXPECT_EQ(FileErrorText, path + "\nNo such file or directory (2)");
  EXPECT_EQ(buffer[0], 'x');
}

TEST_F(FilesTest, FileTracksPositionAndSize) {
  TFile file;
  EXPECT_FALSE(file.IsOpen());
  // Closing a file that was never opened fails with a fixed text that carries no path.
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(FileErrorText, "File Is Closed");

  const std::string path = Write("data", "abcdefgh");
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(file.FileName, path);
  EXPECT_EQ(file.Path, path);
  EXPECT_EQ(file.Size, 8);
  char buffer[8] = {};
  // Offsets count from 0, so 5 is the "f"; reading two bytes then leaves Position at 7.
  EXPECT_TRUE(file.Seek(5));
  EXPECT_TRUE(file.Read(buffer, 2));
  EXPECT_EQ(std::string(buffer, 2), "fg");
  EXPECT_EQ(file.Position, 7);
  // A read past the end delivers what is there and still counts in full.
  EXPECT_TRUE(file.Read(buffer, 4));
  EXPECT_EQ(buffer[0], 'h');
  EXPECT_EQ(file.Position, 11);
  // Opening again closes the first file and starts from the beginning.
  ASSERT_TRUE(file.Open(Write("other", "xyz")));
  EXPECT_EQ(file.Position, 0);
  EXPECT_EQ(file.Size, 3);
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(FilesTest, FailedReadIsRecordedAndAnsweredFalse) {
  TFile file;
  ASSERT_TRUE(file.Open(dir_));  // a directory opens, but cannot be read
  FileErrorText.clear();
  char buffer[4];
  EXPECT_FALSE(file.Read(buffer, 4));
  // Position moves by the requested count even though the read failed.
  EXPECT_EQ(file.Position, 4);
  EXPECT_EQ(FileErrorText, dir_ + "\nIs a directory (21)");
  // The whole-file reads answer false for it, as for a file that does not open.
  FileErrorText.clear();
  EXPECT_FALSE(ReadBlockFile(dir_, buffer, sizeof buffer));
  EXPECT_EQ(FileErrorText, dir_ + "\nIs a directory (21)");
  std::string text = "old";
  EXPECT_FALSE(ReadStringFile(dir_, text));
  // A failed read empties the caller's string instead of leaving "old" in it.
  EXPECT_EQ(text, "");
}

TEST(SystemErrorText, MessageThenCode) {
  EXPECT_EQ(SystemErrorText(2), "No such file or directory (2)");
  EXPECT_EQ(SystemErrorText(13), "Permission denied (13)");
}

TEST(ProgramDir, DirectoryOfTheRunningProgram) {
  struct {
    const char* path;
    const char* want;
  } cases[] = {
      {"/usr/local/bin/kpx", "/usr/local/bin/"},
      {"build/kpx", "build/"},
      {"/kpx", "/"},
      {"kpx", "start/"},
      {"", "start/"},
  };
  for (const auto& c : cases) EXPECT_EQ(DirectoryOf(c.path, "start/"), c.want) << c.path;

  InitProgramDir();
  EXPECT_EQ(StartDir, fs::current_path().string() + "/");
  EXPECT_EQ(ProgramDir, fs::canonical("/proc/self/exe").parent_path().string() + "/");
}

}  // namespace
