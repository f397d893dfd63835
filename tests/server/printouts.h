// The server's printouts: each print request it served with the document's
// pages as they were at that moment, kept after the document is deleted
// (a deleted document takes its print requests and pages with it). They lie
// in the host's store under an owner no client can name, being longer than
// a user id, so a fresh host state has none.
#ifndef ZT_TESTS_SERVER_PRINTOUTS_H
#define ZT_TESTS_SERVER_PRINTOUTS_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/server/server_state.h"

namespace zttest {

struct Printout {
  std::string owner;
  ts_a_print_dok_i request{};
  std::map<std::pair<short, short>, Bytes> pages;  // (page, code) -> bytes
};

// Records what the request printed of the owner's document.
void KeepPrintout(UserProgramStore& store, const std::string& owner, const ts_a_print_dok_i& request,
                  const StoredDocument& document);

// Every printout of the host, oldest first.
std::vector<Printout> Printouts(HostState& host);

}  // namespace zttest

#endif
