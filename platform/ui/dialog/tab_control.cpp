// The tab control of property sheets ("SysTabControl32"): tabs with texts,
// the selection through messages, and the user's change (a click, or
// Ctrl+Tab and Ctrl+Shift+Tab anywhere in its dialog) as TCN_SELCHANGING
// (which the parent may refuse) and TCN_SELCHANGE.
#include <QApplication>
#include <QPointer>
#include <QTabBar>

#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/controls/list_view_messages.h"
#include "platform/ui/dialog_keyboard.h"

namespace zt::ui::dlg {
namespace {

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;  // of a key router's Shift argument

bool RouteTabKeys(HWND hwnd, int vk, int shift);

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
    SetKeyRouter(&RouteTabKeys);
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

 public:
  // Whether a person could choose one of its tabs now.
  bool Usable() const {
    QTabBar* bar = Bar();
    return bar && bar->isVisible() && bar->isEnabled() && bar->count() > 1;
  }

  // A person's move by one tab, round from the last to the first: the
  // parent may keep the current tab. The focus on a page that went goes to
  // the tabs.
  void Step(int by) {
    QTabBar* bar = Bar();
    if (!bar || bar->count() < 2) return;
    const int count = bar->count();
    const int from = bar->currentIndex() < 0 ? (by > 0 ? count - 1 : 0) : bar->currentIndex();
    const int to = ((from + by) % count + count) % count;
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const HWND self = hwnd();
    if (Send(TCN_SELCHANGING) || !IsWindow(self) || !Bar()) return;
    bar->setCurrentIndex(to);
    if (IsWindow(self) && Bar() && (!focused || !focused->isVisible())) bar->setFocus(Qt::TabFocusReason);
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

// The first tab control a person could use among the window's children, at
// any depth.
TabControl* UsableTabControlIn(HWND parent) {
  for (HWND child : ChildWindows(parent)) {
    if (auto* tabs = dynamic_cast<TabControl*>(WndOf(child)); tabs && tabs->Usable()) return tabs;
    if (TabControl* inside = UsableTabControlIn(child)) return inside;
  }
  return nullptr;
}

// Ctrl+Tab and Ctrl+Shift+Tab in a dialog with tabs (a property sheet, its
// pages) go to the next and the previous tab.
bool RouteTabKeys(HWND hwnd, int vk, int shift) {
  if (vk != VK_TAB || (shift & (kCtrl | kAlt)) != kCtrl) return false;
  const HWND dialog = DialogOfKeyboard(hwnd);
  TabControl* tabs = dialog ? UsableTabControlIn(dialog) : nullptr;
  if (!tabs) return false;
  tabs->Step(shift & kShift ? -1 : 1);
  return true;
}

}  // namespace

std::unique_ptr<Wnd> MakeTabControl() { return std::make_unique<TabControl>(); }

QWidget* MakeTabControlWidget(Wnd& control, QWidget* parent) {
  auto* tab = dynamic_cast<TabControl*>(&control);
  return tab ? tab->Make(parent) : nullptr;
}

}  // namespace zt::ui::dlg
