/*
 * Annotate writes the game text to a temporary file, runs the program through the shell with both
 * outputs sent to files, then reads these back and deletes all three. The file helpers also serve
 * tests that need paths of their own, and Count and Flat help them search the results.
 */
#include "annotate/annotate_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

const std::string AnnotatorPath = KPX_BUILD_DIR "/kpx-annotate";
const std::string FakeEnginePath = KPX_TEST_DATA "/../annotate/fake_engine.sh";

std::string TempPath(const std::string& name) {
  // The process id keeps test processes running side by side apart, the serial number the calls
  // within one. Only a name is made, no file.
  static int serial = 0;
  return (std::filesystem::temp_directory_path() / ("kpx-annotate-" + std::to_string(::getpid()) +
                                                    "-" + std::to_string(++serial) + "-" + name))
      .string();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TAnnotateRun Annotate(const std::string& pgn, const std::string& args,
                      const std::string& environment) {
  const std::string input = TempPath("in.pgn"), output = TempPath("out"), errors = TempPath("err");
  WriteText(input, pgn);
  // timeout stops a run that hangs for 240 seconds, which then shows as exit code 124.
  const std::string command = "timeout 240 env " + environment + " " + AnnotatorPath + " " + args +
                              " " + input + " > " + output + " 2> " + errors;
  const int status = std::system(command.c_str());
  TAnnotateRun run;
  // -1 means that the shell itself did not exit normally.
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Output = ReadText(output);
  run.Errors = ReadText(errors);
  for (const std::string& path : {input, output, errors}) std::filesystem::remove(path);
  return run;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  // Searching on from the next character counts overlapping matches too: "aa" occurs twice in
  // "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string Flat(std::string text) {
  for (char& c : text) c = c == '\n' ? ' ' : c;
  return text;
}
