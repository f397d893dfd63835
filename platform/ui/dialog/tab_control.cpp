// The tab control of property sheets ("SysTabControl32"): tabs with texts,
// the selection through messages, and the user's change as TCN_SELCHANGING
// (which the parent may refuse) and TCN_SELCHANGE.
#include <QTabBar>

#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/controls/list_view_messages.h"

namespace zt::ui::dlg {
namespace {

class TabControl : public Wnd {
 public:
  TabControl() : Wnd("SysTabControl32") {}
  std::string Text() const override { return {}; }
  void SetText(const std::string&) override {}
  std::string DumpState() const override {
    auto* bar = Bar();
    if (!bar) return {};
    std::string out = "tabs=";
    for (int i = 0; i < bar->count(); ++i) out += (i ? "|" : "") + S(bar->tabText(i));
    return out + " sel=" + std::to_string(bar->currentIndex());
  }

  QWidget* Make(QWidget* parent) {
    auto* bar = new QTabBar(parent);
    bar->setDrawBase(true);
    bar->setExpanding(false);
    QObject::connect(bar, &QTabBar::currentChanged, bar, [this] {
      if (!setting_) Send(TCN_SELCHANGE);
    });
    return bar;
  }

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    QTabBar* bar = Bar();
    if (!bar) return false;
    const int index = static_cast<int>(static_cast<LPARAM>(wparam));
    switch (msg) {
      case TCM_GETITEMCOUNT:
        result = bar->count();
        return true;
      case TCM_INSERTITEM: {
        const auto* item = reinterpret_cast<const TCITEM*>(lparam);
        const int at = std::clamp(index, 0, bar->count());
        setting_ = true;
        bar->insertTab(at, item && (item->mask & TCIF_TEXT) && item->pszText ? Q(item->pszText) : QString());
        setting_ = false;
        result = at;
        return true;
      }
      case TCM_GETCURSEL:
        result = bar->currentIndex();
        return true;
      case TCM_SETCURSEL: {
        const int before = bar->currentIndex();
        if (index < 0 || index >= bar->count()) {
          result = -1;
          return true;
        }
        setting_ = true;
        bar->setCurrentIndex(index);
        setting_ = false;
        result = before;
        return true;
      }
      case WM_LBUTTONDOWN: {
        // The parent may keep the current tab (a page that refuses to go).
        const int at = bar->tabAt(QPoint(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))));
        if (at >= 0 && at != bar->currentIndex() && Send(TCN_SELCHANGING))
          if (InputInFlight* input = CurrentInput(hwnd(), msg)) input->to_widget = false;
        return false;
      }
      default:
        return false;
    }
  }

 private:
  QTabBar* Bar() const { return qobject_cast<QTabBar*>(widget_.data()); }

  LRESULT Send(UINT code) {
    if (!IsWindow(hwnd()) || !IsWindow(Parent())) return 0;
    NMHDR notice;
    notice.hwndFrom = hwnd();
    notice.idFrom = static_cast<std::uintptr_t>(Id());
    notice.code = code;
    DispatchScope scope;
    return SendMessage(Parent(), WM_NOTIFY, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&notice));
  }

  bool setting_ = false;
};

}  // namespace

std::unique_ptr<Wnd> MakeTabControl() { return std::make_unique<TabControl>(); }

QWidget* MakeTabControlWidget(Wnd& control, QWidget* parent) {
  auto* tab = dynamic_cast<TabControl*>(&control);
  return tab ? tab->Make(parent) : nullptr;
}

}  // namespace zt::ui::dlg
