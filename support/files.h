// Read-only file access and the program directory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// One open file with its read position and size. A failing system call leaves
// its message in FileErrorText and makes the operation answer false, except a
// failed close, which is recorded and passed over.
class TFile {
 public:
  TFile() = default;
  ~TFile();  // closes the file if one is open
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  bool IsOpen() const;
  // Opens an existing file for reading (closing any open one) and reads its size.
  bool Open(const std::string& name);
  bool GetSize();
  // Reads count bytes at Position; Position advances by count even on a short or
  // failed read, so that the next read starts where expected.
  bool Read(void* buffer, uint32_t count);
  bool Seek(int64_t offset);
  // False, with "File Is Closed", when no file is open.
  bool Close();

  platform::THandle Handle = platform::InvalidHandle;
  std::string FileName;
  std::string Path;
  uint8_t Mode = 0;
  int64_t Position = 0;
  int64_t Size = 0;

 private:
  void RecordError(uint32_t code);
};

// The path, a LF and the system's message of the last file error; never cleared.
extern std::string FileErrorText;
// The current directory at start-up and the program's directory, each ending with
// the path separator.
extern std::string StartDir;
extern std::string ProgramDir;

// Reads min(file size, maxCount) bytes of the file into buffer (the rest keeps
// its contents). False when the file cannot be opened or read.
bool ReadBlockFile(const std::string& name, void* buffer, uint32_t maxCount);
// The whole file as text; false with an empty text when it cannot be opened or read.
bool ReadStringFile(const std::string& name, std::string& text);
// The system's message for an error code on one trimmed line, then " (code)".
std::string SystemErrorText(uint32_t code);
// The directory part of path up to its last path separator, or fallback when it
// has none.
std::string DirectoryOf(const std::string& path, const std::string& fallback);
// Sets StartDir and ProgramDir; called once at start-up.
void InitProgramDir();
