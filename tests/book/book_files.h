// Files for the book tests: a private temporary folder and book images.
#pragma once

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "book/book.h"

// A fresh folder, removed with everything in it when the object goes.
class TTempDir {
 public:
  TTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kpx-book-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TTempDir() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  std::string File(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A whole table image with the given slots set (the host is little-endian like the file).
class TBookImageBytes {
 public:
  TBookImageBytes() : bytes_(BookSlots * sizeof(TBookEntry), '\0') {}
  void Set(uint32_t slot, uint32_t check, uint16_t weight, uint16_t tag = 1) {
    const TBookEntry entry{check, tag, 0, weight};
    std::memcpy(&bytes_[slot * sizeof(TBookEntry)], &entry, sizeof entry);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};
