/*
 * Writes the games to one shared stream and whole files through a temporary name. The calls go
 * OpenOutput, then WriteOutput for each text, then FinishOutput, which closes a file and renames
 * it. A failed write is remembered until the end, when the temporary file is removed instead of
 * renamed.
 */
#include "annotate/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::FILE* Out = nullptr;
std::string OutPath;
bool WriteFailed = false;

std::string PartPath(const std::string& path) { return path + ".part"; }

// Reads errno, so it must be called before another library call can change it.
std::string Reason(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

bool Rename(const std::string& path, std::string& error) {
  if (std::rename(PartPath(path).c_str(), path.c_str()) == 0) return true;
  // The reason is built before the removal, which could overwrite errno.
  error = Reason("rename the finished file to", path);
  std::remove(PartPath(path).c_str());
  return false;
}

}  // namespace

bool OpenOutput(const std::string& path, std::string& error) {
  OutPath = path;
  Out = path.empty() ? stdout : std::fopen(PartPath(path).c_str(), "wb");
  if (Out == nullptr) error = Reason("write", PartPath(path));
  return Out != nullptr;
}

// After a first failure the short circuit skips all further writes, so no later game follows a
// gap.
void WriteOutput(const std::string& text) {
  // One game at a time in one piece, so that whoever reads on sees whole games only.
  WriteFailed = WriteFailed || std::fwrite(text.data(), 1, text.size(), Out) != text.size() ||
                std::fflush(Out) != 0;
}

bool OutputFailed() { return WriteFailed; }

bool FinishOutput(std::string& error) {
  // Standard output is not closed here; each write has already flushed it.
  if (OutPath.empty()) {
    if (!WriteFailed) return true;
    error = "cannot write the standard output";
    return false;
  }
  // Closing can still fail on buffered data, so its result counts as part of the writing.
  const bool closed = std::fclose(Out) == 0;
  if (WriteFailed || !closed) {
    error = Reason("write", PartPath(OutPath));
    std::remove(PartPath(OutPath).c_str());
    return false;
  }
  return Rename(OutPath, error);
}

bool CanWriteFile(const std::string& path, std::string& error) {
  // Opening the temporary name leaves a file already at path untouched.
  std::FILE* file = std::fopen(PartPath(path).c_str(), "wb");
  if (file == nullptr) return error = Reason("write", PartPath(path)), false;
  std::fclose(file);
  std::remove(PartPath(path).c_str());
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
  std::FILE* file = std::fopen(PartPath(path).c_str(), "wb");
  if (file == nullptr) return error = Reason("write", PartPath(path)), false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The close comes first in the condition so that the file is closed even after a short write.
  if (std::fclose(file) != 0 || !written) {
    error = Reason("write", PartPath(path));
    std::remove(PartPath(path).c_str());
    return false;
  }
  return Rename(path, error);
}
