// Read-only file access and the program directory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

class TFile {
 public:
  TFile() = default;
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  bool IsOpen() const;
  bool Open(const std::string& name);
  bool GetSize();
  bool Read(void* buffer, uint32_t count);
  bool Seek(int64_t offset);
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

extern std::string FileErrorText;
extern std::string StartDir;
extern std::string ProgramDir;

bool ReadBlockFile(const std::string& name, void* buffer, uint32_t maxCount);
bool ReadStringFile(const std::string& name, std::string& text);
std::string SystemErrorText(uint32_t code);
// Sets StartDir and ProgramDir; called once at start-up.
void InitProgramDir();
