// Test helper: ends through ExitProcess with its argument (any 32-bit
// number, "0x" for hexadecimal) as the code; with "variable", ends with 1
// when the exit-code channel's variable is still in its environment.
#include <cstdlib>
#include <cstring>

#include "platform/base/kernel_objects.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "variable") == 0) ExitProcess(std::getenv("ZT_EXIT_CODE_FD") ? 1 : 0);
  ExitProcess(argc > 1 ? static_cast<UINT>(std::strtoul(argv[1], nullptr, 0)) : 0);
}
