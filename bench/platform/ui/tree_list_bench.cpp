// Appending 10,000 rows of three cells to the tree-list control in a dialog
// and scrolling to the end, beside the bare Qt widget doing the same, in
// interleaved pairs: the "ratio" counter is the median of our time over the
// widget's (the target is at most 5), with its spread. Runs offscreen.
#include <benchmark/benchmark.h>

#include <QScrollBar>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/paired_runs.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/program.h"

namespace {

using namespace zt::ui;
constexpr int kRows = 10000;

// The letter comes from the column, which must be 0 to 2. Seven numbers are set aside per row,
// more than its three cells need, so no two cells share a number: row 2, column 1 gives D0000015.
std::string Cell(int row, int column) {
  char text[32];
  std::snprintf(text, sizeof text, "%c%07d", "FDT"[column], row * 7 + column);
  return text;
}

INT_PTR Plain(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

// SFTTREE_SETTEXT names a row but no column, so SFTTREE_SETCURRENTCOLUMN has to come before it for
// each cell after the first. The strings from Cell are temporaries that last until the end of the
// call they are passed to.
void FillOurs(HWND tree) {
  SftTree_WndProc(tree, SFTTREE_DELETEALL, 0, 0);
  for (int r = 0; r < kRows; ++r) {
    const LRESULT row = SftTree_WndProc(tree, SFTTREE_ADDROW, 0, reinterpret_cast<LPARAM>(Cell(r, 0).c_str()));
    for (int c = 1; c < 3; ++c) {
      SftTree_WndProc(tree, SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(c), 0);
      SftTree_WndProc(tree, SFTTREE_SETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(Cell(r, c).c_str()));
    }
  }
  SftTree_WndProc(tree, SFTTREE_SETTOP, kRows - 1, 0);
  benchmark::DoNotOptimize(SftTree_WndProc(tree, SFTTREE_GETTOP, 0, 0));
}

// Clearing first deletes the items of the previous run, which the widget owns, so every run
// appends to an empty tree as FillOurs does.
void FillBare(QTreeWidget& tree) {
  tree.clear();
  for (int r = 0; r < kRows; ++r) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < 3; ++c) item->setText(c, QString::fromStdString(Cell(r, c)));
    tree.addTopLevelItem(item);
  }
  tree.scrollToItem(tree.topLevelItem(kRows - 1), QAbstractItemView::PositionAtTop);
  benchmark::DoNotOptimize(tree.itemAt(0, 0));
}

void BM_AppendAndScrollToTheEndBesideTheBareWidget(benchmark::State& state) {
  // The platform has to be chosen before InitializeWindows starts the user interface. The 0 leaves
  // a value already set in the environment in force.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  InitializeWindows();
  HWND dialog = CreateDialog(nullptr, 100, nullptr, &Plain);
  ShowWindow(dialog, SW_SHOW);
  HWND tree = GetDlgItem(dialog, 1020);
  SFTTREE_COLUMN columns[3];
  for (auto& column : columns) column.width = 120;
  SftTree_WndProc(tree, SFTTREE_SETCOLUMNS, 3, reinterpret_cast<LPARAM>(columns));
  QTreeWidget bare;
  bare.setColumnCount(3);
  bare.setRootIsDecorated(false);
  bare.setUniformRowHeights(true);
  bare.resize(450, 300);
  bare.show();
  // Work queued by showing the dialog and the widget is done here, before the clock starts.
  ProcessPendingMessages();
  for (auto _ : state) {
    // The first function's times come back in pairs.a and the second's in pairs.b, so swapping the
    // two would turn the ratio over.
    const zt::bench::Pairs pairs = zt::bench::TimePairs(9, [&] { FillOurs(tree); }, [&] { FillBare(bare); });
    state.counters["ratio"] = pairs.ratio.median;
    state.counters["ratio_low"] = pairs.ratio.low;
    state.counters["ratio_high"] = pairs.ratio.high;
    state.counters["ours_ms"] = pairs.a.median * 1e3;
    state.counters["bare_ms"] = pairs.b.median * 1e3;
  }
  DestroyWindow(dialog);
  ProcessPendingMessages();
}
BENCHMARK(BM_AppendAndScrollToTheEndBesideTheBareWidget)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
