#include "support/files.h"

// TODO(support): stubs until file access lands.
std::string FileErrorText;
std::string StartDir;
std::string ProgramDir;
TFile::~TFile() {}
bool TFile::IsOpen() const { return false; }
bool TFile::Open(const std::string&) { return false; }
bool TFile::GetSize() { return false; }
bool TFile::Read(void*, uint32_t) { return true; }
bool TFile::Seek(int64_t) { return false; }
bool TFile::Close() { return false; }
void TFile::RecordError(uint32_t) {}
bool ReadBlockFile(const std::string&, void*, uint32_t) { return false; }
bool ReadStringFile(const std::string&, std::string& text) { text.clear(); return false; }
std::string SystemErrorText(uint32_t code) { return std::to_string(code); }
void InitProgramDir() {}
