// The compressor as a process of its own, for the whole-process comparison
// with the compress program: -c compresses, -dc decompresses, standard input
// to standard output.
#include <cstdio>
#include <cstring>

#include "common/compress/lib_comp.h"

int main(int argc, char** argv) {
  const bool decompress = argc == 2 && std::strcmp(argv[1], "-dc") == 0;
  if (!decompress && !(argc == 2 && std::strcmp(argv[1], "-c") == 0)) {
    std::fprintf(stderr, "usage: bench_lzw_stream -c | -dc\n");
    return 2;
  }
  const int result = decompress ? lc_DecompressFile(stdin, stdout) : lc_CompressFile(stdin, stdout);
  return std::fflush(stdout) == 0 ? result : 1;
}
