// The find dialog's search over 10,000 loaded rows of two columns whose
// only match is the last row, against a bare loop that hands the same cell
// texts to the object model's matcher, in interleaved pairs of one run: the
// ratio of the medians is at most 1.5 (each cell costs one call into the
// object model and no row is copied). Runs offscreen.
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "admin/gui/shell/frm_find.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/text_helpers.h"
#include "bench/admin/model/model_setup.h"
#include "bench/paired_runs.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/messages.h"
#include "platform/ui/program.h"

namespace {

constexpr int kRows = 10000;
constexpr int kPairs = 7;
constexpr double kBound = 1.5;

std::string RowName(int row) { return "row" + std::to_string(100000 + row); }

// A form with nothing but a list of two columns.
class ListForm : public zt::ui::Form {
 public:
  ListForm() : Form("frmFindBench") {}
  zt::ui::ListView* list = nullptr;

 protected:
  void Design() override {
    Move(0, 0, 6000, 4000);
    list = Add<zt::ui::ListView>("lvRows", {0, 0, 5800, 3800});
    list->View(zt::ui::lvwReport);
    list->AddColumn(-1, "name", "Name");
    list->AddColumn(-1, "comment", "Comment");
  }
};

// The same search by hand: one pattern, each cell handed over once.
bool BareLoop(const std::vector<std::string>& cells, const std::string& target) {
  zt::admin::gui::OwnedBstr pattern(zt::admin::gui::BstrFromUtf8("*" + target + "*"));
  if (zt::admin::gui::Root().put_RegExpPattern(pattern.b) != S_OK) return false;
  for (size_t i = 0; i < cells.size(); ++i) {
    zt::admin::gui::OwnedBstr value(zt::admin::gui::BstrFromUtf8(cells[i]));
    LONG match = 0;
    if (zt::admin::gui::Root().get_RegExpCompare(value.b, &match) != S_OK) return false;
    if (match) return i / 2 + 1 == kRows;
  }
  return false;
}

}  // namespace

int main() {
  zt::bench::ModelSetup setup;
  if (!setup.Ready()) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zt::ui::InitializeWindows();
  zt::ui::App().Title = "MORVELIN Administrator";
  auto server = zt::bench::StartDemoMaster();
  if (!server) return 2;
  zt::admin::gui::gAdministrator = zt::bench::NewRoot(true);
  if (!zt::admin::gui::gAdministrator) {
    std::fprintf(stderr, "no logon\n");
    return 2;
  }
  int status = 0;
  {
    ListForm form;
    form.Show();
    zt::admin::gui::frmFind find;
    find.Load();
    std::vector<std::string> cells;
    for (int row = 1; row <= kRows; ++row) {
      zt::ui::ListItem* item = form.list->Add(-1, "k" + std::to_string(row), RowName(row));
      item->SubItems(1, "comment " + std::to_string(row));
      cells.push_back(item->Text());
      cells.push_back(item->SubItems(1));
    }
    zt::ui::ProcessPendingMessages();
    const std::string target = RowName(kRows);
    auto press_find = [&] {
      const bool found = find.PressFind(target, 0, 1, *form.list, zt::admin::gui::kFindMain, nullptr, true);
      status |= !found || form.list->SelectedItem() != &form.list->Item(kRows);
    };
    // Warm both up.
    press_find();
    status |= !BareLoop(cells, target);
    const zt::bench::Pairs pairs =
        zt::bench::TimePairs(kPairs, press_find, [&] { status |= !BareLoop(cells, target); });
    std::printf("PressFind over %d rows: %.2f ms; the bare matcher loop: %.2f ms\n", kRows, pairs.a.median * 1e3,
                pairs.b.median * 1e3);
    std::printf("ratio: %.2fx (spread %.2f-%.2f; at most %.1fx)\n", pairs.ratio.median, pairs.ratio.low,
                pairs.ratio.high, kBound);
    if (status) std::fprintf(stderr, "a search did not find the last row\n");
    if (pairs.ratio.median > kBound) status = 1;
    find.Unload();
    form.Unload();
    zt::ui::ProcessPendingMessages();
  }
  zt::admin::gui::gAdministrator.Reset();
  return status;
}
