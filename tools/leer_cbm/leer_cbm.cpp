// Writes "LEER.CBM", the empty page the fax client inserts: a white 1728 x
// 2287 page in the stored form, compressed with the client's page codec.
// Its output is committed in legacy/client/program/ and installed beside
// the program; run it again only if the page codec's output ever changes.
//
// Usage: zt_leer_cbm OUTPUT_FILE
#include <cstdio>
#include <cstdlib>

#include "legacy/client/shared/empty_page.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
    return 2;
  }
  page_dat page{};
  if (!MakeEmptyStoredPage(&page)) {
    std::fprintf(stderr, "%s: the page does not compress\n", argv[0]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  const bool written = out && std::fwrite(page.page_dat_val, 1, page.page_dat_len, out) == page.page_dat_len;
  const bool closed = out && std::fclose(out) == 0;
  std::free(page.page_dat_val);
  if (!written || !closed) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
