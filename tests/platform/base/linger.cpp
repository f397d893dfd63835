// Test helper: with an argument, exits with it as the exit code; without
// one, waits until a signal ends it.
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc > 1) return std::atoi(argv[1]);
  for (;;) pause();
}
