#include "app/startup.h"

// The engine: a UCI console process. The command line is not read.
int main() {
  StartUp();
  MainLoop();
  ShutDown();
}
