/*
 * Answers the two informational requests of the command line with text and reports whether it did.
 * AnswerCommandLine scans the arguments, and the usage takes its option list from the engine's own
 * table, so a new option there shows up without a change here.
 */
#include "app/commandline.h"

#include <string>

#include "engine/options.h"
#include "engine/report.h"
#include "support/files.h"

namespace {

void WriteVersion() {
  // The macro has to be a string literal, as it is joined to the text before it at compile time.
  WriteLine("KPX " KPX_VERSION);
  WriteLine("Copyright (C) 2026 The KPX developers");
  WriteLine("License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.");
  WriteLine("This is free software: you are free to change and redistribute it.");
  WriteLine("There is NO WARRANTY, to the extent permitted by law.");
}

// One option as the usage lists it: its name, kind, range and default.
std::string OptionUsage(const TOption& option) {
  std::string text = "  " + option.Name;
  // Pads the name to a fixed column, but also cuts: after the two leading spaces, a name has room
  // for 28 characters.
  text.resize(30, ' ');
  switch (option.Kind) {
    case okCheck:
      return text + "true or false, default " + (option.Default != 0 ? "true" : "false");
    case okSpin:
      return text + std::to_string(option.Min) + " to " + std::to_string(option.Max) +
             ", default " + std::to_string(option.Default);
    case okString:
      return text + "text, default " + option.DefaultText;
    case okCombo:
    case okButton:
      break;
  }
  return text + "button";
}

void WriteUsage() {
  WriteLine("Usage: kpx [--help | --version]");
  WriteLine("");
  WriteLine("KPX is a chess engine for the Universal Chess Interface (UCI). A chess GUI or a");
  WriteLine("match manager starts it without arguments and talks to it on standard input and");
  WriteLine("output. By hand: \"uci\" lists the options, \"position startpos moves e2e4\" and");
  WriteLine("\"go depth 6\" search, \"quit\" ends.");
  WriteLine("");
  WriteLine("Options, set with \"setoption name NAME value VALUE\" (NAME in any case):");
  for (const TOption& option : Options) WriteLine(OptionUsage(option));
  WriteLine("Hash is the size of the transposition table in MB (0: none). Book File is");
  WriteLine("read from the program's folder unless it is a full path.");
  WriteLine("");
  // Prints the built-in default, not a value set later.
  WriteLine("The default opening book: " + ProgramDir + Options[opBookFile].DefaultText);
  WriteLine("");
  WriteLine("  -h, --help  this text");
  WriteLine("  --version   the version and the licence");
}

}  // namespace

bool AnswerCommandLine(int argc, char** argv) {
  // Starts behind the program's name and passes over unknown words. The first request found wins,
  // so "--help --version" prints the usage.
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--version") {
      WriteVersion();
      return true;
    }
    if (word == "--help" || word == "-h") {
      // The usage prints ProgramDir, so the folder has to be determined first; the version text
      // does without it.
      InitProgramDir();
      WriteUsage();
      return true;
    }
  }
  return false;
}
