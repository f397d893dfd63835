// Whole-document export: the page parts, the log and the page flag words,
// and the text parts of a page range.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/files/document_file_names.h"
#include "common/files/document_files.h"
#include "common/files/page_part_transfer.h"
#include "common/files/word_file.h"
#include "common/stubs/document_stubs.h"

namespace {

// The page flag words of a document; false when the call failed. The page
// count is clamped to the words the answer can hold.
bool GetPageFlags(RpcClient* client, const char* user, short pot, int32_t document, std::vector<int32_t>* flags) {
  a_get_inf_i request{};
  ztfiles::SetUserField(request.user, user);
  request.pot = pot;
  request.faxid = document;
  a_get_inf_o* answer = a_get_inf_1(&request, client);
  if (answer == nullptr) {
    RpcTraceCallFailure(client, "a_get_inf_1");
    return false;
  }
  const int32_t pages = std::clamp<int32_t>(answer->pages, 0, A_INF_PAGES);
  flags->assign(answer->info, answer->info + pages);
  return true;
}

// Bit number part of the word tells whether the page has that part: 5 means parts 0 and 2. The
// shift comes before the mask and works on an unsigned value, so no sign bits are drawn in.
bool HasPart(int32_t flags, int part) { return (static_cast<uint32_t>(flags) >> part & 1u) != 0; }

}  // namespace

// Stops at the first page with a text part. The array must hold pageCount words, or kDocMaxPages
// when the count is larger.
bool DocHasTextParts(const int32_t* flags, int32_t pageCount) {
  const int32_t pages = std::clamp<int32_t>(pageCount, 0, kDocMaxPages);
  for (int32_t i = 0; i < pages; ++i) {
    if (HasPart(flags[i], kDocPrintedTextPart) || HasPart(flags[i], kDocTelexTextPart)) return true;
  }
  return false;
}

// Collects at most one text part from each page of the range into one file, in page order. The
// range is cut to the pages that exist: 2 to 9 of a 5-page document reads 2 to 5. Pages without
// text add nothing, and the first part that fails ends the loop.
int32_t ExportDocText(RpcClient* client, const char* user, short pot, int32_t document, int32_t first,
                      int32_t last, const char* path) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return 0;
  bool written = true;
  // An empty range asks the server for nothing and still counts as written.
  if (first <= last) {
    std::vector<int32_t> flags;
    // A failed call leaves flags empty, so the loop below has no pages to read.
    written = GetPageFlags(client, user, pot, document, &flags);
    const int32_t end = std::min<int32_t>(last, static_cast<int32_t>(flags.size()));
    for (int32_t page = std::max<int32_t>(first, 1); written && page <= end; ++page) {
      const int32_t word = flags[page - 1];
      // Printed text wins when a page has both kinds, so no page goes in twice.
      int part = HasPart(word, kDocPrintedTextPart) ? kDocPrintedTextPart
                 : HasPart(word, kDocTelexTextPart) ? kDocTelexTextPart
                                                     : -1;
      if (part < 0) continue;
      written = ztfiles::AppendPagePart(client, user, pot, document, static_cast<short>(page),
                                        static_cast<short>(part), file) == kDocFileOk;
    }
  }
  return ztfiles::CloseExported(file, path, written) ? 1 : 0;
}

// Writes each part named by the flag words to its own file, then the log and the flag words, and
// counts the files that succeeded. A document with the words 1 and 5 has three parts, so a full
// export leaves 5 in count.
void DocExport(RpcClient* client, const char* user, int32_t document, short pot, const char* base,
               int32_t* count) {
  *count = 0;
  std::vector<int32_t> flags;
  if (!GetPageFlags(client, user, pot, document, &flags)) {
    std::fprintf(stderr, "error: cannot read the pages of document %d\n", document);
    return;
  }
  for (size_t index = 0; index < flags.size(); ++index) {
    const int page = static_cast<int>(index) + 1;
    for (int part = 0; part <= kDocMaxPart; ++part) {
      if (!HasPart(flags[index], part)) continue;
      const std::string name = ztfiles::PagePartFileName(base, page, part);
      const int32_t result = ExportPageRaw(client, user, document, pot, static_cast<short>(page),
                                           static_cast<short>(part), name.c_str());
      if (result == kDocFileOk) {
        ++*count;
      } else if (result == kDocFilePartMissing) {
        std::fprintf(stderr, "warning: %s not found\n", name.c_str());
      } else {
        // The files written so far stay, and the count says how many they are.
        std::fprintf(stderr, "error: cannot export %s, ec = %d\n", name.c_str(), result);
        // Neither the log nor the flag words are written after this.
        return;
      }
    }
  }

  const std::string log = std::string(base) + ".log";
  // A result other than 1 only brings a warning, and the flag words are still written.
  if (ExportDocLog(client, user, document, pot, "", log.c_str()) == 1) {
    ++*count;
  } else {
    std::fprintf(stderr, "warning: %s not found\n", log.c_str());
  }

  const std::string inf = std::string(base) + ".inf";
  int32_t ok = 0;
  WriteWordFile(inf.c_str(), flags.data(), static_cast<int16_t>(flags.size()), &ok);
  if (ok == 1) {
    ++*count;
  } else {
    std::fprintf(stderr, "warning: %s not found\n", inf.c_str());
  }
}
