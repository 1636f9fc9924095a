// Runs kpx-annotate as a user would, from a shell, and collects what it wrote.
#pragma once

#include <string>
#include <vector>

struct TAnnotateRun {
  std::string Output;  // the standard output
  std::string Errors;  // the error output
  int ExitCode = -1;
};

extern const std::string AnnotatorPath;
extern const std::string FakeEnginePath;

// A fresh file name in the temporary folder, unique to this test process.
std::string TempPath(const std::string& name);
void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);
// kpx-annotate with the arguments (already quoted for the shell) and the environment
// words (NAME=value) in front, on the given PGN text as its input file.
TAnnotateRun Annotate(const std::string& pgn, const std::string& args,
                      const std::string& environment = "");
int Count(const std::string& text, const std::string& part);
// The text with its line ends as blanks: movetext may break between any two words.
std::string Flat(std::string text);
