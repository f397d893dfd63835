// A table of 10,000 rows (an address book's contents: instance key, display
// name, a number and a flag word) restricted by a name substring and sorted
// by name, then read out whole; also filling the table and one row change
// seen by a sorted, restricted view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/mapi/mapi_interfaces.h"
#include "platform/mapi/property_tags.h"

namespace {

constexpr LONG kRows = 10000;

SizedSPropTagArray(4, kColumns) = {4, {PR_INSTANCE_KEY, PR_DISPLAY_NAME, PR_ROWID, PR_STATUS}};

// The multipliers scatter the names, so filling in key order does not deliver them sorted: row 0
// is Miller 00000, row 1 Adler 04729, row 2 Milan 09458. 104729 shares no factor with kRows, so no
// number repeats within the table. The product fits a 32-bit LONG up to i = 20505, which bounds
// how far kRows can grow.
std::string NameOf(LONG i) {
  static const char* const kStems[] = {"Miller", "Hamilton", "Adler", "Zeller", "Milan", "Bauer", "Schmidt"};
  char text[64];
  std::snprintf(text, sizeof text, "%s %05ld", kStems[(i * 7919) % 7], static_cast<long>((i * 104729) % kRows));
  return text;
}

// The binary and string values point at key and name, locals of this call, so both must stay in
// place until HrModifyRow returns. PR_INSTANCE_KEY is the table's index column, so a second call
// with the same i replaces that row instead of adding one.
HRESULT PutRow(LPTABLEDATA data, LONG i) {
  std::string name = NameOf(i);
  LONG key = i;
  SPropValue values[4]{};
  values[0].ulPropTag = PR_INSTANCE_KEY;
  values[0].Value.bin = SBinary{sizeof key, reinterpret_cast<LPBYTE>(&key)};
  values[1].ulPropTag = PR_DISPLAY_NAME;
  values[1].Value.lpszA = name.data();
  values[2].ulPropTag = PR_ROWID;
  values[2].Value.l = i;
  values[3].ulPropTag = PR_STATUS;
  values[3].Value.l = i & 0xF;
  SRow row{0, 4, values};
  return data->HrModifyRow(&row);
}

// A failed step aborts, so a partly filled table is never timed. The caller takes over the
// reference and has to release it.
LPTABLEDATA FilledTable() {
  LPTABLEDATA data = nullptr;
  if (CreateTable(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, TBLTYPE_DYNAMIC,
                  PR_INSTANCE_KEY, reinterpret_cast<LPSPropTagArray>(&kColumns), &data) != S_OK)
    std::abort();
  for (LONG i = 0; i < kRows; ++i)
    if (PutRow(data, i) != S_OK) std::abort();
  return data;
}

void BM_FillTable(benchmark::State& state) {
  for (auto _ : state) {
    LPTABLEDATA data = FilledTable();
    data->Release();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillTable)->Unit(benchmark::kMillisecond);

void BM_RestrictSortQueryAll(benchmark::State& state) {
  LPTABLEDATA data = FilledTable();
  SPropValue mil{};
  mil.ulPropTag = PR_DISPLAY_NAME;
  mil.Value.lpszA = const_cast<char*>("MIL");
  // With case ignored, MIL occurs in Miller, Hamilton and Milan, three of the seven stems, which
  // comes to 1429 + 1428 + 1429 = 4286 of the 10,000 rows.
  SRestriction substring{RES_CONTENT, {}};
  substring.res.resContent = {FL_SUBSTRING | FL_IGNORECASE, PR_DISPLAY_NAME, &mil};
  SSortOrderSet byName{1, 0, 0, {{PR_DISPLAY_NAME, TABLE_SORT_ASCEND}}};
  ULONG found = 0;
  for (auto _ : state) {
    LPMAPITABLE view = nullptr;
    data->HrGetView(nullptr, nullptr, 0, &view);
    LPSRowSet rows = nullptr;
    // The restriction and sort order are handed over here, on a fresh view, so each iteration pays
    // for both. A row limit of 0 means no limit.
    if (HrQueryAllRows(view, nullptr, &substring, &byName, 0, &rows) != S_OK) std::abort();
    found = rows->cRows;
    FreeProws(rows);
    view->Release();
  }
  state.counters["rows_kept"] = found;
  state.SetItemsProcessed(state.iterations() * kRows);
  data->Release();
}
BENCHMARK(BM_RestrictSortQueryAll)->Unit(benchmark::kMillisecond);

// One row modified under a sorted, restricted view of 10,000 rows.
void BM_ModifyRowUnderSortedView(benchmark::State& state) {
  LPTABLEDATA data = FilledTable();
  LPMAPITABLE view = nullptr;
  SSortOrderSet byName{1, 0, 0, {{PR_DISPLAY_NAME, TABLE_SORT_ASCEND}}};
  data->HrGetView(&byName, nullptr, 0, &view);
  LONG i = 0;
  for (auto _ : state) {
    if (PutRow(data, i) != S_OK) std::abort();
    // 37 shares no factor with kRows, so the steps reach every row before one comes round again:
    // 0, 37 and so on to 9990, then 27.
    i = (i + 37) % kRows;
  }
  view->Release();
  data->Release();
}
BENCHMARK(BM_ModifyRowUnderSortedView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
