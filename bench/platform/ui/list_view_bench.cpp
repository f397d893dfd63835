// Adding 10,000 rows to a list view and sorting them, finding a row and hit
// testing, beside the bare Qt widget doing the same adds and sort; the
// "ratio" counter is our time over the widget's, measured in the same run
// (the target is at most 5). Then the inserts alone at 10,000 and 100,000
// rows (key, text and a sub-item each) and the first paint of a full list,
// in interleaved pairs with the bare widget filled the same way: the
// counters are the median ratio and its spread. Runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/forms/app.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/list_view.h"
#include "bench/paired_runs.h"

namespace {

using namespace zt::ui;
constexpr int kRows = 10000;

std::string NameOf(int i) {
  static const char* const kStems[] = {"Miller", "Hamilton", "Adler", "Zeller", "Milan", "Bauer", "Schmidt"};
  char text[64];
  std::snprintf(text, sizeof text, "%s %05d", kStems[(i * 7919) % 7], (i * 104729) % kRows);
  return text;
}

class ListForm : public Form {
 public:
  ListForm() : Form("frmBench") {}
  ListView* list = nullptr;

 protected:
  void Design() override {
    Move(0, 0, 9000, 6000);
    list = Add<ListView>("lvBench", {0, 0, 9000, 6000});
    list->View(lvwReport);
    list->AddColumn(-1, "Name", "Name", 3000);
    list->AddColumn(-1, "Comment", "Comment", 3000);
  }
};

void Start() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  InitializeWindows();
}

// Our list on its form and the bare widget, both shown.
struct SideBySide {
  struct Started {
    Started() { Start(); }
  } started;
  ListForm form;
  QTreeWidget tree;
  SideBySide() {
    form.Show();
    tree.setColumnCount(2);
    tree.resize(600, 400);
    tree.show();
  }
  ~SideBySide() {
    form.Unload();
    ProcessPendingMessages();
  }
};

double OursAddSort(ListForm& form) {
  const auto start = std::chrono::steady_clock::now();
  form.list->Clear();
  form.list->Sorted(false);
  for (int i = 0; i < kRows; ++i) form.list->Add(-1, "K" + std::to_string(i), NameOf(i))->SubItems(1, "comment");
  form.list->Sorted(true);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double BareAddSort(QTreeWidget& tree) {
  const auto start = std::chrono::steady_clock::now();
  tree.clear();
  for (int i = 0; i < kRows; ++i) {
    auto* item = new QTreeWidgetItem();
    item->setText(0, QString::fromStdString(NameOf(i)));
    item->setText(1, "comment");
    tree.addTopLevelItem(item);
  }
  tree.sortItems(0, Qt::AscendingOrder);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AddAndSortBesideTheBareWidget(benchmark::State& state) {
  SideBySide both;
  double ours = 0, bare = 0;
  for (auto _ : state) {
    ours += OursAddSort(both.form);
    bare += BareAddSort(both.tree);
  }
  state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_AddAndSortBesideTheBareWidget)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindItemAndHitTest(benchmark::State& state) {
  Start();
  ListForm form;
  form.Show();
  OursAddSort(form);
  int found = 0;
  for (auto _ : state) {
    found += form.list->FindItem("Zeller 0999", lvwText, 1, lvwPartial) != nullptr;
    found += form.list->HitTest(300, 300) != nullptr;
  }
  benchmark::DoNotOptimize(found);
  form.Unload();
  ProcessPendingMessages();
}
BENCHMARK(BM_FindItemAndHitTest)->Unit(benchmark::kMicrosecond);

// Ends with the rows in the widget: the last one asked for by its index.
void FillOurs(ListForm& form, int rows) {
  form.list->Clear();
  for (int i = 0; i < rows; ++i) form.list->Add(-1, "K" + std::to_string(i), NameOf(i))->SubItems(1, "comment");
  benchmark::DoNotOptimize(&form.list->Item(rows));
}

void FillBare(QTreeWidget& tree, int rows) {
  tree.clear();
  for (int i = 0; i < rows; ++i) {
    auto* item = new QTreeWidgetItem();
    item->setText(0, QString::fromStdString(NameOf(i)));
    item->setText(1, "comment");
    tree.addTopLevelItem(item);
  }
}

void Report(benchmark::State& state, const zt::bench::Pairs& pairs) {
  state.counters["ratio"] = pairs.ratio.median;
  state.counters["ratio_low"] = pairs.ratio.low;
  state.counters["ratio_high"] = pairs.ratio.high;
  state.counters["ours_ms"] = pairs.a.median * 1e3;
  state.counters["bare_ms"] = pairs.b.median * 1e3;
}

void BM_InsertsBesideTheBareWidget(benchmark::State& state) {
  SideBySide both;
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Report(state, zt::bench::TimePairs(rows > 20000 ? 5 : 11, [&] { FillOurs(both.form, rows); },
                                       [&] { FillBare(both.tree, rows); }));
  }
}
BENCHMARK(BM_InsertsBesideTheBareWidget)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FirstPaintBesideTheBareWidget(benchmark::State& state) {
  SideBySide both;
  FillOurs(both.form, kRows);
  FillBare(both.tree, kRows);
  QWidget* ours = both.form.list->Widget();
  for (auto _ : state) {
    Report(state, zt::bench::TimePairs(
                      21, [&] { benchmark::DoNotOptimize(ours->grab()); },
                      [&] { benchmark::DoNotOptimize(both.tree.grab()); }));
  }
}
BENCHMARK(BM_FirstPaintBesideTheBareWidget)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
