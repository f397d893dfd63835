// The contents table of a telebook of 10,000 entries, built from the
// server's lists through a mail client's session, then restricted by an
// ambiguous name; beside it the MAPI core's own restriction of 10,000 plain
// rows, in interleaved pairs whose order swaps every round. Prints the
// times, the server's list calls and the ratio, which is to stay at most 2.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/paired_runs.h"
#include "common/rpc/rpc_runtime.h"
#include "mapi/providers/ab_entry_id.h"
#include "platform/mapi/session.h"
#include "tests/mapi/providers/demo_profile.h"
#include "tests/mapi/providers/demo_server.h"
#include "tests/mapi/providers/service_inf.h"

namespace {

constexpr int kEntries = 10000;
// An odd number, so the median of the build times is a measured one: the second of three once
// sorted.
constexpr int kBuilds = 3;
constexpr int kRounds = 21;
constexpr const char* kBlock = "100";
constexpr uint32_t kEntryBlock = 83;  // the user program's list of telebook entries
// Ignoring case, this matches the stem Miller but neither Hamilton nor Milan, which share only
// "mil" with it. Miller falls on every seventh entry, so 1429 of the 10,000 names contain it.
constexpr const char* kWord = "mill";

// Gives the same name for the same number, so the telebook and the plain table hold equal names.
// The stem index steps by 2 modulo 7, and 104729 shares no factor with 10,000, so each number
// below kEntries gets its own five digits, out of sorted order. For i = 1 the stem is number 2 and
// the digits are 104729 % 10000, giving "Adler 04729". The largest product, 9999 * 104729, still
// fits a 32-bit int; a much larger kEntries would overflow it.
std::string NameOf(int i) {
  static const char* const kStems[] = {"Miller", "Hamilton", "Adler", "Zeller", "Milan", "Bauer", "Schmidt"};
  char text[32];
  std::snprintf(text, sizeof text, "%s %05d", kStems[(i * 7919) % 7], (i * 104729) % kEntries);
  return text;
}

void Seed(zttest::HostState& h) {
  h.AddUser("ANNA", "secret");
  h.compat_highest = 12;
  h.config["LOGOID"] = "LOGO";
  h.config["PHONEBOOKB"] = kBlock;
  zttest::Telebook& book = h.store.telebooks["PB1"];
  zttest::SetText(book.record.tebu, "PB1");
  zttest::SetText(book.record.name, "Customers");
  zttest::SetText(book.record.owner_user, "ANNA");
  book.record.permissions[0] = 0x3F;
  for (int i = 0; i < kEntries; ++i) {
    // Two letters, eight hex digits and the terminator fill the eleven bytes exactly; entry 9999
    // becomes "AD0000270f".
    char key[11];
    std::snprintf(key, sizeof key, "AD%08x", i);
    ts_o_tebul& e = book.entries[key];
    zttest::SetText(e.tebu, "PB1");
    zttest::SetText(e.entry, key);
    zttest::SetText(e.name, NameOf(i));
    // Starting at 100000 keeps every number the same length, from 0711100000 to 0711109999.
    zttest::SetText(e.number, "0711" + std::to_string(100000 + i));
    e.net_type = 1;
  }
}

// Returns a container the caller must release, or null when the entry cannot be opened. The first
// interface pointer is dropped once the container interface has been asked for, so only one
// reference goes out.
LPMAPICONTAINER OpenTelebook(LPMAPISESSION session) {
  ABEntryID id = MakeABEntryID(TBOOK_CONT);
  SetABKeys(&id, "PB1", "");
  ULONG type = 0;
  LPUNKNOWN unknown = nullptr;
  if (FAILED(session->OpenEntry(sizeof id, reinterpret_cast<LPENTRYID>(&id), nullptr, 0, &type, &unknown)))
    return nullptr;
  LPMAPICONTAINER container = nullptr;
  unknown->QueryInterface(IID_IMAPIContainer, reinterpret_cast<void**>(&container));
  unknown->Release();
  return container;
}

// The core's table of 10,000 rows of a key and the same display names.
LPMAPITABLE PlainView() {
  SizedSPropTagArray(2, columns) = {2, {PR_INSTANCE_KEY, PR_DISPLAY_NAME}};
  LPTABLEDATA data = nullptr;
  // PR_INSTANCE_KEY is the index column: a row whose key is already present replaces the old one,
  // so the keys have to differ for all rows to stay.
  if (CreateTable(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, TBLTYPE_DYNAMIC,
                  PR_INSTANCE_KEY, reinterpret_cast<LPSPropTagArray>(&columns), &data) != S_OK)
    return nullptr;
  for (int i = 0; i < kEntries; ++i) {
    std::string name = NameOf(i);
    SPropValue values[2]{};
    values[0].ulPropTag = PR_INSTANCE_KEY;
    // The key is the raw bytes of the loop counter, which differ in each row.
    values[0].Value.bin = SBinary{sizeof i, reinterpret_cast<LPBYTE>(&i)};
    values[1].ulPropTag = PR_DISPLAY_NAME;
    values[1].Value.lpszA = name.data();
    SRow row{0, 2, values};
    data->HrModifyRow(&row);
  }
  LPMAPITABLE view = nullptr;
  data->HrGetView(nullptr, nullptr, 0, &view);
  // The caller gets only the view, so this reference to the table data is given up here.
  data->Release();
  return view;
}

// Restricts the view and counts what passes.
ULONG RestrictAndCount(LPMAPITABLE view, LPSRestriction restriction) {
  ULONG rows = 0;
  // A new restriction replaces the one before, so repeated calls each start from the whole table.
  // A failure aborts, since a failed call would otherwise be timed as a fast one.
  if (view->Restrict(restriction, 0) != S_OK || view->GetRowCount(0, &rows) != S_OK) std::abort();
  return rows;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/zt_ab_bench_XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  const std::string folder = pattern;
  zttest::PrepareDemoFolder(folder, zttest::BookServiceInf());
  // The last argument, 0, keeps a value already set in the environment.
  setenv("ZT_MAPI_LIBDIR", ZT_CONNECTOR_LIBDIR, 0);
  auto server = zttest::StartDemoServer(Seed);
  if (!server) return 2;
  HRESULT hr = S_OK;
  LPMAPISESSION session = zttest::LogOnDemo("ANNA", "secret", &hr);
  if (session == nullptr) {
    std::fprintf(stderr, "no session: %08lx\n", static_cast<unsigned long>(static_cast<ULONG>(hr)));
    return 2;
  }
  const auto listCalls = [&] {
    return server->ReadHost<int>("127.0.0.1", [](zttest::HostState& h) { return h.CallCount("alpha", kEntryBlock); });
  };

  // Each build opens the telebook afresh, so its table comes from the server.
  std::vector<double> builds;
  int calls = 0;
  LPMAPICONTAINER book = nullptr;
  LPMAPITABLE contents = nullptr;
  for (int round = 0; round < kBuilds; ++round) {
    if (contents) contents->Release();
    if (book) book->Release();
    contents = nullptr;
    book = OpenTelebook(session);
    if (book == nullptr) return 2;
    // The counter is read before and after the timed call, so asking the server for it adds
    // nothing to the build time.
    const int before = listCalls();
    builds.push_back(zt::bench::Seconds([&] {
      if (book->GetContentsTable(0, &contents) != S_OK) std::abort();
    }));
    // Holds the last round's count only; the last round's container and table also stay open for
    // the restriction below.
    calls = listCalls() - before;
  }
  ULONG built = 0;
  contents->GetRowCount(0, &built);

  SPropValue anr{};
  anr.ulPropTag = PR_ANR;
  anr.Value.lpszA = const_cast<char*>(kWord);
  SRestriction byName{};
  byName.rt = RES_PROPERTY;
  byName.res.resProperty = {RELOP_EQ, PR_ANR, &anr};
  SPropValue word{};
  word.ulPropTag = PR_DISPLAY_NAME;
  word.Value.lpszA = const_cast<char*>(kWord);
  SRestriction substring{};
  substring.rt = RES_CONTENT;
  substring.res.resContent = {FL_SUBSTRING | FL_IGNORECASE, PR_DISPLAY_NAME, &word};
  // The comparison looks for the same word as a substring of the display name, so both sides
  // should keep the same rows.
  LPMAPITABLE plain = PlainView();
  if (plain == nullptr) return 2;
  ULONG found = 0, plainFound = 0;
  const zt::bench::Pairs pairs = zt::bench::TimePairs(
      kRounds, [&] { found = RestrictAndCount(contents, &byName); },
      [&] { plainFound = RestrictAndCount(plain, &substring); });

  const double build = zt::bench::SpreadOf(builds).median;
  std::printf("contents of a telebook of %d entries: %lu rows built in %.1f ms (median of %d), %d list calls of %s\n",
              kEntries, static_cast<unsigned long>(built), build * 1e3, kBuilds, calls, kBlock);
  std::printf("PR_ANR \"%s\" over the built table: %lu rows in %.2f ms; the core's restriction of %d plain rows: "
              "%lu rows in %.2f ms (medians of %d interleaved pairs)\n",
              kWord, static_cast<unsigned long>(found), pairs.a.median * 1e3, kEntries,
              static_cast<unsigned long>(plainFound), pairs.b.median * 1e3, kRounds);
  // The ratio is the median of the per-round ratios, not the quotient of the two medians printed
  // above, so the two can differ slightly.
  const bool met = pairs.ratio.median <= 2.0;
  std::printf("built table / plain rows: %.2fx (spread %.2f-%.2f), target at most 2.00x: %s\n", pairs.ratio.median,
              pairs.ratio.low, pairs.ratio.high, met ? "met" : "missed");

  // The tables and the container go before the session they came from, and the session logs off
  // while its server is still running.
  plain->Release();
  contents->Release();
  book->Release();
  zttest::LogOffDemo(session);
  server.reset();
  RpcCleanup();
  std::filesystem::remove_all(folder);
  // Speed alone does not pass: both restrictions must also have kept the same number of rows. The
  // exit code 1 means a missed target or differing counts, 2 a setup that failed.
  return met && found == plainFound ? 0 : 1;
}
