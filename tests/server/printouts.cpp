/*
 * Files a copy of each printed document under one reserved owner in the host's store and lists
 * those copies again.
 */
#include "tests/server/printouts.h"

namespace zttest {
namespace {

constexpr const char* kTray = "(printouts)";

}  // namespace

void KeepPrintout(UserProgramStore& store, const std::string& owner, const ts_a_print_dok_i& request,
                  const StoredDocument& document) {
  UserDocuments& tray = store.Owner(kTray);
  StoredDocument& kept = tray.documents[tray.next_faxid++];
  kept.pages = document.pages;
  kept.prints = {request};
  kept.log = {owner};
}

std::vector<Printout> Printouts(HostState& host) {
  std::vector<Printout> out;
  const auto tray = host.store.documents.find(kTray);
  if (tray == host.store.documents.end()) return out;
  // KeepPrintout puts exactly one log and one print entry in each copy; at(0) throws if that
  // changes.
  for (const auto& [number, kept] : tray->second.documents) out.push_back({kept.log.at(0), kept.prints.at(0), kept.pages});
  return out;
}

}  // namespace zttest
