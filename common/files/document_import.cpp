// Whole-document import from a file set found by its base name.
#include <cstdio>
#include <string>

#include "common/files/dir_iter.h"
#include "common/files/document_file_names.h"
#include "common/files/document_files.h"
#include "common/files/page_part_transfer.h"
#include "common/stubs/document_stubs.h"

namespace {

// Creates the document; 0 when the call failed or the server made none.
int32_t MakeDocument(RpcClient* client, const char* user) {
  // Zero-initialised, so a result of 0 from here covers both a failed call and a server that
  // answered 0; the caller tests only for 0.
  a_userid id{};
  ztfiles::SetUserField(id, user);
  int32_t* made = a_mk_dok_1(&id, client);
  if (made == nullptr) {
    RpcTraceCallFailure(client, "a_mk_dok_1");
    return 0;
  }
  return *made;
}

}  // namespace

void DocImport(RpcClient* client, const char* user, const char* pattern, bool verbose, int32_t* document,
               int32_t* count) {
  *count = 0;
  std::string path = pattern != nullptr ? pattern : "";
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  const size_t slash = path.rfind('/');
  // "out/fax7" gives folder "out" and base "fax7". A slash at position 0 needs its own case,
  // because substr(0, 0) would turn the root folder into an empty name.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

  ztfiles::DirHandle* dir = ztfiles::opendir(folder.c_str());
  if (verbose) {
    std::printf("opendir %s\n", folder.c_str());
    std::printf("basename %s\n", base.c_str());
    std::fflush(stdout);
  }
  // Leaves *count at 0 and *document untouched; the verbose lines are already out by now.
  if (dir == nullptr) return;

  int32_t made = 0;
  while (ztfiles::DirEntry* entry = ztfiles::readdir(dir)) {
    const std::string name = entry->d_name;
    std::string stem, extension;
    // The split is at the last dot, so a base may hold dots itself: "a.b.3c" has the stem "a.b"
    // and belongs to base "a.b".
    if (name == "." || name == ".." || !ztfiles::SplitAtLastDot(name, &stem, &extension) || stem != base) continue;
    // The document is created at the first entry whose stem matches, so a pattern that matches
    // nothing creates none. Later files reuse the same number.
    if (made == 0) {
      made = MakeDocument(client, user);
      // Leaves the loop rather than the function, so that closedir still runs.
      if (made == 0) break;
      if (document != nullptr) *document = made;
    }
    const std::string file = folder + "/" + name;
    int page = 0, part = 0;
    int32_t result;
    if (extension == "log") {
      result = ImportDocLog(client, user, made, file.c_str());
    } else if (ztfiles::ParsePagePartExtension(extension, &page, &part)) {
      // The casts lose nothing: the parser has limited page to 1000 and part to 16.
      result = ImportPageRaw(client, user, made, static_cast<short>(page), static_cast<short>(part), file.c_str());
    } else {
      continue;  // the .inf and anything else
    }
    if (result == kDocFileOk) {
      ++*count;
    } else {
      std::fprintf(stderr, "warning: cannot import %s, ec = %d\n", name.c_str(), result);
    }
  }
  ztfiles::closedir(dir);
}
