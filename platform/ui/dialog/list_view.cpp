// The list view of dialog templates: the core's list view window, its
// style from the template line ("single": one row at a time, "noheader").
#include "platform/ui/controls/list_view.h"

#include "platform/ui/dialog/dialog_box.h"

namespace zt::ui::dlg {
namespace {

class ListView : public Wnd {
 public:
  ListView() : Wnd("SysListView32") {}

  QWidget* Make(QWidget* parent) { return list_.Create(parent, !Has("single"), !Has("noheader")); }
  std::string Text() const override { return {}; }
  void SetText(const std::string&) override {}
  std::string DumpState() const override {
    if (!list_.Widget()) return {};
    std::string out = "columns=" + std::to_string(list_.ColumnCount()) + " rows=" + std::to_string(list_.Count());
    for (int row = 0; row < list_.Count(); ++row)
      if (list_.State(row) & LVIS_SELECTED) out += " selected=" + std::to_string(row);
    return out;
  }

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    return list_.Message(hwnd(), msg, wparam, lparam, result);
  }

 private:
  ListViewWindow list_;
};

}  // namespace

std::unique_ptr<Wnd> MakeListView(const res::ControlTemplate& control) {
  if (control.window_class != "SysListView32") return nullptr;
  return std::make_unique<ListView>();
}

QWidget* MakeListViewWidget(Wnd& control, QWidget* parent) {
  auto* view = dynamic_cast<ListView*>(&control);
  return view ? view->Make(parent) : nullptr;
}

}  // namespace zt::ui::dlg
