#include "app/commandline.h"
#include "app/startup.h"

// The engine: a UCI console process. Only --version and --help are read from the
// command line; they answer and end the program before the engine starts.
int main(int argc, char** argv) {
  if (AnswerCommandLine(argc, argv)) return 0;
  StartUp();
  MainLoop();
  ShutDown();
}
