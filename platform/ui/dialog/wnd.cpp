// The window object of the dialect and the window functions over it.
#include <QApplication>
#include <QFont>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/published_windows.h"
#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/window_thread.h"

namespace zt::ui::dlg {
namespace {

// Owns the window objects from Keep until Detach moves them out. The map is never deleted, so it
// can still be used while other statics are destroyed at exit.
std::unordered_map<HWND, std::unique_ptr<Wnd>>& Live() {
  static auto* live = new std::unordered_map<HWND, std::unique_ptr<Wnd>>;
  return *live;
}

std::vector<HWND> g_foreground_history;
HWND g_foreground = nullptr;

// Visits the descendants depth first, each window before its own children. The child list is
// copied because a visit may create or destroy windows, and those gone by their turn are skipped.
// Once visit returns false, go_on ends the walk at every level.
void Walk(HWND parent, const std::function<bool(HWND)>& visit, bool& go_on) {
  Wnd* w = WndOf(parent);
  if (!w) return;
  const std::vector<HWND> children = w->Children();
  for (HWND child : children) {
    if (!go_on || !IsWindow(child)) continue;
    go_on = visit(child);
    if (go_on) Walk(child, visit, go_on);
  }
}

}  // namespace

bool Wnd::Has(const std::string& flag) const { return std::find(flags_.begin(), flags_.end(), flag) != flags_.end(); }

Wnd* WndOf(HWND hwnd) { return dynamic_cast<Wnd*>(WindowTargetOf(hwnd)); }

std::vector<HWND>& TopLevelWindows() {
  static auto* windows = new std::vector<HWND>;
  return *windows;
}

void Keep(std::unique_ptr<Wnd> wnd) {
  HWND hwnd = wnd->hwnd();
  Live()[hwnd] = std::move(wnd);
}

// Makes the handle and enters the window in its parent's children or in the top-level list. The
// window class must be set before this call, since the record copies it. The dynamic_cast finds a
// DialogBox only once construction has reached that class, so a call from Wnd's own constructor
// would record a plain window.
void Wnd::Attach(QWidget* widget, HWND parent, int id, bool top_level) {
  widget_ = widget;
  parent_ = parent;
  id_ = id;
  top_level_ = top_level;
  WindowRecord record;
  (top_level ? record.owner : record.parent) = parent;
  record.id = top_level ? 0 : id;
  record.window_class = window_class_;
  record.dialog = dynamic_cast<DialogBox*>(this) != nullptr;
  hwnd_ = CreateWindowHandle(this, std::move(record));
  if (widget) AttachWidget(widget, hwnd_);
  if (top_level) TopLevelWindows().push_back(hwnd_);
  else if (Wnd* p = WndOf(parent)) p->AddChild(hwnd_);
}

void Wnd::Notify(UINT code) {
  if (!IsWindow(hwnd_) || !IsWindow(parent_)) return;
  DispatchScope scope;
  // The id goes in the low word and the code in the high word: id 5 with code 1 gives 0x00010005.
  SendMessage(parent_, WM_COMMAND, MAKEWPARAM(id_, static_cast<int>(code)), reinterpret_cast<LPARAM>(hwnd_));
}

// Looks at the window itself and its direct parent only; a control nested deeper gets null.
DialogBox* Wnd::Dialog() const {
  if (auto* box = dynamic_cast<DialogBox*>(const_cast<Wnd*>(this))) return box;
  return dynamic_cast<DialogBox*>(WndOf(parent_));
}

// Takes the window and its descendants out of all tables without sending them any message;
// DestroyWindow sends those beforehand.
void Wnd::Detach() {
  for (HWND child : children_)
    if (Wnd* c = WndOf(child)) c->Detach();
  if (widget_) {
    // Nothing of this window may hear from its widget any more.
    for (QObject* part : widget_->findChildren<QObject*>()) QObject::disconnect(part, nullptr, nullptr, nullptr);
    QObject::disconnect(widget_, nullptr, nullptr, nullptr);
    // A destroyed control leaves its parent's face and takes no more input.
    widget_->hide();
  }
  auto& tops = TopLevelWindows();
  tops.erase(std::remove(tops.begin(), tops.end(), hwnd_), tops.end());
  if (g_foreground == hwnd_) g_foreground = nullptr;
  DestroyWindowHandle(hwnd_);
  auto it = Live().find(hwnd_);
  if (it == Live().end()) return;
  // Moved out before the erase, which would otherwise delete this object inside its own method.
  // After Bury no member may be touched.
  std::unique_ptr<Wnd> self = std::move(it->second);
  Live().erase(it);
  Bury(std::move(self));
}

void Bury(std::unique_ptr<Wnd> wnd) {
  // Freed once no handler of ours is on the stack, so a procedure that
  // destroyed its own window returns into a live object.
  auto shared = std::shared_ptr<Wnd>(std::move(wnd));
  // The shared_ptr lets the lambda be copied, which a captured unique_ptr would forbid. The window
  // object lives as long as the last copy.
  WhenIdle([shared] {
    if (shared->Widget()) shared->Widget()->deleteLater();
  });
}

// Message gets the first look at each message; the cases below are the defaults for what it
// declines by returning false.
LRESULT Wnd::WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (InputInFlight* input = CurrentInput(hwnd, msg)) input->reached = true;
  LRESULT result = 0;
  if (Message(msg, wparam, lparam, result)) return result;
  switch (msg) {
    case WM_SETTEXT:
      SetText(lparam ? reinterpret_cast<const char*>(lparam) : "");
      return TRUE;
    case WM_GETTEXT:
      return CopyText(Text(), reinterpret_cast<char*>(lparam), static_cast<int>(wparam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Text().size());
    case WM_SETFONT: {
      QFont font;
      // The handle is remembered only when it resolves to a font and there is a widget to take it,
      // so WM_GETFONT reports the last font really applied.
      if (widget_ && FontOf(reinterpret_cast<HFONT>(wparam), font)) {
        widget_->setFont(font);
        font_ = wparam;
      }
      return 0;
    }
    case WM_GETDLGCODE:
      return DialogCode(static_cast<int>(wparam));
    case WM_GETFONT:
      return static_cast<LRESULT>(font_);
    default:
      return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace zt::ui::dlg

namespace zt::ui {

using dlg::Wnd;
using dlg::WndOf;

HWND GetDlgItem(HWND dialog, int id) {
  if (OffWindowThread()) {  // the windows' table is the window thread's
    HWND item = nullptr;
    // The lambda writes to a local by reference, so the hand-over must have finished before this
    // function returns.
    RunOnWindowThread([&] { item = GetDlgItem(dialog, id); });
    return item;
  }
  Wnd* w = WndOf(dialog);
  if (!w) return nullptr;
  // Direct children only; when two share an id, the first in the list wins.
  for (HWND child : w->Children()) {
    Wnd* c = WndOf(child);
    if (c && c->Id() == id) return child;
  }
  return nullptr;
}

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  // Emptied up front, so a missing item leaves an empty string and not the caller's old bytes.
  if (buffer && size > 0) buffer[0] = '\0';
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(GetWindowText(item, buffer, size)) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) { return SetWindowText(GetDlgItem(dialog, id), text); }

// Accepts spaces, an optional sign when is_signed, digits and spaces again, and nothing else. A
// failure returns 0, as does the text "0", so only translated tells them apart. With is_signed, "
// -12 " gives 0xFFFFFFF4, the bits of -12, while "12a" and "-" fail.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  const std::string text = WindowText(item);
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (is_signed && i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  const size_t digits_at = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    // Checked at each digit, so value never grows far enough to overflow a long long, however long
    // the text.
    if (value > 0xFFFFFFFFll) return 0;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == digits_at || i != text.size()) return 0;
  // The negative side reaches one further: 2147483648 passes only with a minus sign.
  if (is_signed && (negative ? value > 2147483648ll : value > 2147483647ll)) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(negative ? -value : value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  // The same bits read two ways: 0xFFFFFFFF is written as "-1" when signed and as "4294967295"
  // when not.
  const std::string text = is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  Wnd* w = WndOf(dialog);
  if (!w) return FALSE;
  for (HWND child : w->Children()) {
    Wnd* c = WndOf(child);
    if (!c || c->Id() < first || c->Id() > last) continue;
    // Every direct child with an id in the range gets the message, whatever its kind. A check
    // outside the range clears them all.
    SendMessage(child, BM_SETCHECK, c->Id() == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, msg, wparam, lparam) : 0;
}

BOOL IsWindowEnabled(HWND hwnd) {
  // isEnabledTo(nullptr) is also false when an ancestor was disabled, not just the widget itself.
  if (Wnd* w = WndOf(hwnd)) return w->Widget() && w->Widget()->isEnabledTo(nullptr) ? TRUE : FALSE;
  return IsWindow(hwnd) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Wnd* w = WndOf(hwnd);
  if (!w || !w->Widget()) return FALSE;
  const BOOL was_disabled = w->Widget()->isEnabledTo(nullptr) ? FALSE : TRUE;
  w->Widget()->setEnabled(enable != FALSE);
  // Equal values mean a change: disabled (1) and now enabling (1), or enabled (0) and now
  // disabling (0). The function returns the earlier disabled state, so FALSE does not mean
  // failure.
  if (was_disabled == (enable != FALSE)) SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

BOOL IsIconic(HWND hwnd) {
  Wnd* w = WndOf(hwnd);
  return w && w->Widget() && w->TopLevel() && w->Widget()->isMinimized() ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Wnd* w = WndOf(hwnd);
  return w && w->Widget() && w->Widget()->isVisible() ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
  Wnd* w = WndOf(hwnd);
  if (!w || !w->Widget()) return FALSE;
  // A child counts as shown by its own hidden flag, because isVisible is also false while its
  // parent is not on screen.
  const BOOL was_visible = w->TopLevel() ? w->Widget()->isVisible() : !w->Widget()->isHidden();
  if (command == SW_HIDE) {
    w->Widget()->hide();
  } else if (command == SW_MINIMIZE && w->TopLevel()) {
    w->Widget()->showMinimized();
  } else if (command == SW_RESTORE && w->TopLevel()) {
    w->Widget()->showNormal();
  } else {
    // Any other command shows the window, including minimize and restore for a child.
    auto* box = w->TopLevel() ? dynamic_cast<dlg::DialogBox*>(w) : nullptr;
    if (box && !was_visible) box->StandAboveOwner();
    w->Widget()->show();
    if (box) box->Shown();
  }
  // A child tells its window it came or went (a frame lays its bars out
  // anew), once it has.
  const bool shown = !w->Widget()->isHidden();
  if (!w->TopLevel() && shown != (was_visible != FALSE)) SendMessage(hwnd, WM_SHOWWINDOW, shown ? TRUE : FALSE, 0);
  return was_visible ? TRUE : FALSE;
}

HWND GetFocus() {
  QWidget* focus = QApplication::focusWidget();
  HWND hwnd = HandleOfWidget(focus);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND SetFocus(HWND hwnd) {
  Wnd* w = WndOf(hwnd);
  if (!w || !w->Widget()) return nullptr;
  HWND before = GetFocus();
  dlg::DialogBox* box = w->Dialog();
  // A page's control waits for the dialog that holds the page.
  while (box && !box->TopLevel()) box = dynamic_cast<dlg::DialogBox*>(WndOf(box->Parent()));
  if (box && !box->Widget()->isVisible()) {
    box->pending_focus = hwnd;  // given when the dialog shows
    return before;
  }
  // The window is activated first, since Qt gives a widget the keyboard only within the active
  // window.
  if (w->TopLevel()) dlg::ActivateTopLevel(w->Widget());
  w->Widget()->setFocus(Qt::OtherFocusReason);
  return before;
}

namespace {
// A window whose frame does not resize (a fixed size) takes the program's
// new size as its fixed size.
void ResizeWidget(QWidget* widget, int width, int height) {
  const QSize size(std::max(width, 0), std::max(height, 0));
  // Equal minimum and maximum sizes mark a fixed size. A plain resize would be clamped back to it,
  // so both limits are moved.
  if (widget->isWindow() && widget->minimumSize() == widget->maximumSize()) widget->setFixedSize(size);
  else widget->resize(size);
}
}  // namespace

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  (void)repaint;
  Wnd* w = WndOf(hwnd);
  if (!w || !w->Widget()) return FALSE;
  if (w->TopLevel()) {
    w->Widget()->move(x, y);
    ResizeWidget(w->Widget(), width, height);
  } else {
    w->Widget()->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  }
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  Wnd* w = WndOf(hwnd);
  if (!w || !w->Widget()) return FALSE;
  QWidget* widget = w->Widget();
  if (!(flags & SWP_NOMOVE)) widget->move(x, y);
  if (!(flags & SWP_NOSIZE)) ResizeWidget(widget, cx, cy);
  // Only the two topmost values of insert_after have an effect; any other leaves the stacking
  // order alone.
  if (!(flags & SWP_NOZORDER) && w->TopLevel() && (insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST)) {
    const bool visible = widget->isVisible();
    widget->setWindowFlag(Qt::WindowStaysOnTopHint, insert_after == HWND_TOPMOST);
    if (visible) widget->show();  // a change of window flags hides the window
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
  return TRUE;
}

bool IsTopmost(HWND hwnd) {
  Wnd* w = WndOf(hwnd);
  return w && w->Widget() && (w->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
}

BOOL SetForegroundWindow(HWND hwnd) {
  // Recorded before any check, so the history also holds requests that then fail. It grows until
  // TakeForegroundHistory empties it.
  dlg::g_foreground_history.push_back(hwnd);
  Wnd* w = WndOf(hwnd);
  if (!w || !w->TopLevel()) return FALSE;
  dlg::g_foreground = hwnd;
  if (w->Widget() && w->Widget()->isVisible()) dlg::ActivateTopLevel(w->Widget());
  return TRUE;
}

HWND GetForegroundWindow() { return IsWindow(dlg::g_foreground) ? dlg::g_foreground : nullptr; }

std::vector<HWND> TakeForegroundHistory() {
  std::vector<HWND> taken;
  taken.swap(dlg::g_foreground_history);
  return taken;
}

void CenterWindow(HWND hwnd, HWND over) {
  Wnd* w = WndOf(hwnd);
  if (!w || !w->Widget()) return;
  if (!over) over = GetParent(hwnd);
  QRect area;
  if (Wnd* o = WndOf(over); o && o->Widget() && o->Widget()->isVisible()) {
    // A child window's position is its parent's; the dialog's is the screen's.
    const QWidget* widget = o->Widget();
    area = QRect(widget->isWindow() ? widget->pos() : widget->mapToGlobal(QPoint(0, 0)), widget->size());
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  const QSize size = w->Widget()->size();
  // An area at (100, 100) of 400 by 300 has its centre at (299, 249) in QRect's integer
  // arithmetic, so a window of 200 by 100 moves to (199, 199).
  w->Widget()->move(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2);
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM param) {
  if (!callback) return FALSE;
  // A copy, because the callback may open or destroy windows; ones opened meanwhile are not
  // visited.
  const std::vector<HWND> windows = dlg::TopLevelWindows();
  for (HWND hwnd : windows)
    if (IsWindow(hwnd) && !callback(hwnd, param)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM param) {
  if (!callback || !WndOf(parent)) return FALSE;
  bool go_on = true;
  dlg::Walk(parent, [&](HWND child) { return callback(child, param) != FALSE; }, go_on);
  return go_on ? TRUE : FALSE;
}

HWND FindWindow(const char* class_name, const char* title) {
  if (OffWindowThread()) {  // the windows' table is the window thread's
    HWND found = nullptr;
    RunOnWindowThread([&] { found = FindWindow(class_name, title); });
    return found;
  }
  // A null class or title matches anything, and the window created first wins.
  for (HWND hwnd : dlg::TopLevelWindows()) {
    Wnd* w = WndOf(hwnd);
    if (!w) continue;
    if (class_name && w->WindowClass() != class_name) continue;
    if (title && w->Text() != title) continue;
    return hwnd;
  }
  // A window of another program of this user, when it published it.
  return class_name && !title ? FindPublishedWindow(class_name) : nullptr;
}

// Runs in a fixed order: owned windows, WM_DESTROY from the window downwards, the end of a
// dialog's loop, WM_NCDESTROY from the bottom up, then Detach. Handlers run at each step and may
// destroy this window themselves, so the handle is checked again and w is not used after the first
// lookup.
BOOL DestroyWindow(HWND hwnd) {
  Wnd* w = WndOf(hwnd);
  if (!w) return FALSE;
  DispatchScope scope;
  // Windows this one owns go first.
  const std::vector<HWND> tops = dlg::TopLevelWindows();
  for (HWND other : tops)
    if (other != hwnd && GetParent(other) == hwnd) DestroyWindow(other);
  if (!IsWindow(hwnd)) return TRUE;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  bool go_on = true;
  dlg::Walk(hwnd, [](HWND child) { SendMessage(child, WM_DESTROY, 0, 0); return true; }, go_on);
  if (!IsWindow(hwnd)) return TRUE;
  if (auto* box = dynamic_cast<dlg::DialogBox*>(WndOf(hwnd))) box->EndLoop();
  // The children's last message before the window's own.
  std::vector<HWND> children;
  // Collected afresh, since WM_DESTROY handlers may have changed the children. Walk lists parents
  // first, so going backwards reaches each child before its parent: A, its child A1 and then B are
  // told as B, A1, A.
  go_on = true;
  dlg::Walk(hwnd, [&children](HWND child) { children.push_back(child); return true; }, go_on);
  for (auto it = children.rbegin(); it != children.rend(); ++it) SendMessage(*it, WM_NCDESTROY, 0, 0);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  if (Wnd* still = WndOf(hwnd)) still->Detach();
  return TRUE;
}

}  // namespace zt::ui
