/*
 * Reads files through the platform layer and records the directories the program starts from. A
 * TFile holds one handle with its position and size, and its failing platform calls go through
 * RecordError into the one global FileErrorText, where a later failure replaces an earlier one.
 * ReadBlockFile and ReadStringFile each wrap open, read and close in one call. InitProgramDir must
 * run before StartDir and ProgramDir are used; until then both are empty.
 */
#include "support/files.h"

#include <algorithm>

#include "support/format.h"
#include "support/strings.h"

std::string FileErrorText;
std::string StartDir;
std::string ProgramDir;

namespace {

constexpr size_t MaxErrorText = 260;

}  // namespace

TFile::~TFile() {
  // The test keeps Close from putting "File Is Closed" over an error the caller may still want to
  // show.
  if (IsOpen()) Close();
}

bool TFile::IsOpen() const { return Handle != platform::InvalidHandle; }

void TFile::RecordError(uint32_t code) { FileErrorText = Path + "\n" + SystemErrorText(code); }

bool TFile::Open(const std::string& name) {
  if (IsOpen()) Close();
  FileName = name;
  Path = name;
  Position = 0;
  Mode = 0;
  Handle = platform::OpenRead(name);
  if (!IsOpen()) {
    RecordError(platform::LastError());
    return false;
  }
  GetSize();
  return true;
}

bool TFile::GetSize() {
  int64_t size;
  if (!platform::FileSize(Handle, size)) {
    RecordError(platform::LastError());
    return false;
  }
  Size = size;
  return true;
}

bool TFile::Read(void* buffer, uint32_t count) {
  const bool ok = platform::ReadBytes(Handle, buffer, count);
  Position += count;
  if (!ok) {
    RecordError(platform::LastError());
    // Step over the bytes that could not be read, so the next read starts where expected.
    Seek(Position);
  }
  return ok;
}

bool TFile::Seek(int64_t offset) {
  if (!platform::SeekTo(Handle, offset)) {
    RecordError(platform::LastError());
    return false;
  }
  Position = offset;
  return true;
}

bool TFile::Close() {
  if (!IsOpen()) {
    FileErrorText = "File Is Closed";
    return false;
  }
  if (!platform::CloseFile(Handle)) RecordError(platform::LastError());
  // The handle is dropped even after a failed close, so the destructor does not close it again.
  Handle = platform::InvalidHandle;
  return true;
}

// The smaller count is taken in 64 bits before it is narrowed: a file of 5000000000 bytes with
// maxCount 4096 gives 4096.
bool ReadBlockFile(const std::string& name, void* buffer, uint32_t maxCount) {
  TFile file;
  if (!file.Open(name)) return false;
  // A folder opens on some systems but cannot be read: that is no file either.
  const bool read = file.Read(buffer, uint32_t(std::min<int64_t>(file.Size, maxCount)));
  file.Close();
  return read;
}

bool ReadStringFile(const std::string& name, std::string& text) {
  text.clear();
  TFile file;
  if (!file.Open(name)) return false;
  const uint32_t length = uint32_t(file.Size);  // the low 32 bits of the size
  bool read = true;
  if (length != 0) {
    text.resize(length);
    read = file.Read(text.data(), length);
  }
  file.Close();
  if (!read) text.clear();
  return read;
}

std::string SystemErrorText(uint32_t code) {
  // The cut comes before the code is added, so a long message cannot push it out.
  std::string text = platform::ErrorMessage(code).substr(0, MaxErrorText);
  ReplaceAll(text, "\r\n", " ");
  TrimSpaces(text);
  return text + " (" + NumToStr(code) + ")";
}

std::string DirectoryOf(const std::string& path, const std::string& fallback) {
  const size_t last = path.rfind(platform::PathSeparator);
  return last == std::string::npos ? fallback : path.substr(0, last + 1);
}

void InitProgramDir() {
  StartDir = platform::CurrentDir();
  if (StartDir.empty() || StartDir.back() != platform::PathSeparator)
    StartDir += platform::PathSeparator;
  // StartDir must be complete here, as it stands in when the executable's path has no separator.
  ProgramDir = DirectoryOf(platform::ExecutablePath(), StartDir);
}
