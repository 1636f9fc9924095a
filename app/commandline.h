// The engine's command line: --version and --help answer and end the program; anything
// else, as no argument at all, leaves the engine to speak UCI.
#pragma once

// True when the arguments asked for the version or the usage, which is then written.
bool AnswerCommandLine(int argc, char** argv);
