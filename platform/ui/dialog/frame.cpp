/*
 * Runs top-level frame windows on Qt: menus, accelerators, status bar, docked bars and icon. Menu
 * items, accelerators and bar buttons send WM_COMMAND to the frame, whose WindowProc passes it
 * along a route of targets; CommandState walks the same route to find whether a command is enabled
 * or checked. Each bar registers with its frame, which docks the bars in that order and gives the
 * client the rest. LoadFrame must come before bars or panes are made, since they look up the
 * frame's window object through its handle. Static maps and hooks hold the lock keys, the cursor
 * filter and the idle updates shared by all frames.
 */
#include "platform/ui/dialog/frame.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <functional>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/frame_internal.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/docking.h"

namespace zt::ui {

namespace dlg {

// The callback is empty until LoadFrame sets it, so resizes before that lay nothing out.
void BarHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (resized) resized();
}

namespace {

// Every mouse move over a frame or a window inside it, tracked or not, is a
// WM_SETCURSOR to the frame: the window under the pointer, HTCLIENT and
// WM_MOUSEMOVE. The application's filters see untracked moves too.
class FrameCursorFilter : public QObject {
 public:
  // Returns false on every path: the filter just watches, and the move still reaches its widget.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseMove || !watched->isWidgetType()) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A move passed on to a parent is the same move.
    if (mouse->timestamp() == last_stamp_ && mouse->globalPosition() == last_at_ && mouse->timestamp() != 0) return false;
    last_stamp_ = mouse->timestamp();
    last_at_ = mouse->globalPosition();
    auto* widget = static_cast<QWidget*>(watched);
    HWND frame = HandleOfWidget(widget->window());
    FrameWnd* wnd = FrameOf(frame);
    if (!wnd || !wnd->frame) return false;
    HWND under = nullptr;
    // A widget without a handle of its own, such as a label inside a control, is reported as the
    // nearest parent that has one.
    for (QWidget* at = widget; at && !under; at = at->parentWidget()) under = HandleOfWidget(at);
    DispatchScope scope;
    SendMessage(frame, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return false;
  }

 private:
  quint64 last_stamp_ = 0;
  QPointF last_at_;
};

}  // namespace

// The pending flag merges repeated requests into one queued paint. The main widget is the context
// of the queued call, so Qt drops the call if the widget is destroyed first.
bool InvalidateIconicFrame(HWND hwnd) {
  FrameWnd* wnd = FrameOf(hwnd);
  if (!wnd || !IsIconic(hwnd)) return false;
  if (!wnd->iconic_paint_pending) {
    wnd->iconic_paint_pending = true;
    QMetaObject::invokeMethod(wnd->Main(), [hwnd] { PaintIconicFrame(hwnd); }, Qt::QueuedConnection);
  }
  return true;
}

bool PaintIconicFrame(HWND hwnd) {
  FrameWnd* wnd = FrameOf(hwnd);
  if (!wnd || !IsIconic(hwnd)) return false;
  // A direct paint may have come before the queued one; the queued call then finds the flag
  // cleared and sends nothing.
  if (!wnd->iconic_paint_pending) return true;
  // Cleared before the message goes out, so that an invalidation made while WM_PAINT is handled
  // queues a new paint.
  wnd->iconic_paint_pending = false;
  DispatchScope scope;
  SendMessage(hwnd, WM_PAINT, 0, 0);
  return true;
}

FrameWidget::FrameWidget() : QMainWindow(nullptr) {
  // The first frame installs one filter on the application for all frames. The application object
  // must exist by then, which is why LoadFrame calls EnsureApplication before it makes the widget.
  static FrameCursorFilter* cursor_filter = [] {
    auto* filter = new FrameCursorFilter;
    qApp->installEventFilter(filter);
    return filter;
  }();
  (void)cursor_filter;
  // The host has to be the central widget before SetClient runs, because Host() is a cast of
  // centralWidget().
  setCentralWidget(new BarHost(this));
  SetClient(new QWidget(Host()));
}

void FrameWidget::SetClient(QWidget* client) {
  // The old client goes through the event loop, not at once, as its own code may still be on the
  // call stack. Passing the present client again does not delete it.
  if (Host()->client && Host()->client != client) Host()->client->deleteLater();
  client->setParent(Host());
  Host()->client = client;
  client->setGeometry(Host()->rect());
  client->show();
}

void FrameWidget::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && minimised_changed) minimised_changed();
}

void FrameWidget::closeEvent(QCloseEvent* event) { AskToClose(this, event); }

// Null for a handle whose window object is not a frame, so callers use it both as the lookup and
// as the test.
FrameWnd* FrameOf(HWND hwnd) { return dynamic_cast<FrameWnd*>(WndOf(hwnd)); }

}  // namespace dlg

using dlg::FrameOf;
using dlg::FrameWidget;
using dlg::FrameWnd;

namespace {

// Set on command items but not on separators or popups; the update code tells them apart by it.
constexpr char kCommandProperty[] = "zt_command";

// Toggles start as off and flip with each lock key that reaches RouteFrameKey; the keyboard's real
// state is not read here.
std::map<int, bool>& LockKeys() {
  static auto* keys = new std::map<int, bool>;
  return *keys;
}



// The frame a window belongs to: itself or the top-level window above it.
FrameWnd* FrameAbove(HWND hwnd) {
  for (HWND at = hwnd; IsWindow(at); at = GetParent(at)) {
    if (FrameWnd* frame = FrameOf(at)) return frame;
    dlg::Wnd* w = dlg::WndOf(at);
    // A top-level window that is no frame ends the climb, so keys typed in it do not use the
    // accelerators of a frame further up.
    if (!w || w->TopLevel()) break;
  }
  return nullptr;
}

// WM_MENUSELECT to the frame: the item highlighted (a command id, or the
// position of a popup with MF_POPUP), or 0xFFFF and no menu once the menu closed.
void SendMenuSelect(HWND frame, UINT item, UINT flags) {
  if (!IsWindow(frame)) return;
  FrameWnd* wnd = FrameOf(frame);
  const HMENU menu = flags == 0xFFFF || !wnd || !wnd->frame ? nullptr : wnd->frame->GetMenu();
  DispatchScope scope;
  SendMessage(frame, WM_MENUSELECT, MAKEWPARAM(static_cast<int>(item), static_cast<int>(flags)),
              reinterpret_cast<LPARAM>(menu));
}

// Builds a popup's items and calls itself for nested popups. Separators count in the position: for
// a command, a separator and a popup, the popup reports position 2.
void AddItems(QMenu* menu, const std::vector<res::MenuItemTemplate>& items, HWND frame) {
  int position = 0;
  for (const res::MenuItemTemplate& item : items) {
    const UINT at = static_cast<UINT>(position++);
    if (item.separator) {
      menu->addSeparator();
    } else if (item.popup) {
      QMenu* popup = menu->addMenu(Q(item.text));
      QObject::connect(popup->menuAction(), &QAction::hovered, popup,
                       [frame, at] { SendMenuSelect(frame, at, MF_POPUP | MF_HILITE); });
      AddItems(popup, item.items, frame);
    } else {
      QAction* action = menu->addAction(Q(item.text));
      action->setProperty(kCommandProperty, static_cast<uint>(item.id));
      // Qt shows a check mark on checkable actions alone, and whether a command wants one is known
      // only when its update handler runs.
      action->setCheckable(true);
      action->setChecked(item.checked);
      QObject::connect(action, &QAction::triggered, action, [frame, id = item.id] {
        // The action may outlive the frame's window, as popups are deleted late, so the handle is
        // tested on each trigger.
        if (!IsWindow(frame)) return;
        DispatchScope scope;
        SendMessage(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
      });
      QObject::connect(action, &QAction::hovered, action,
                       [frame, id = item.id] { SendMenuSelect(frame, static_cast<UINT>(id), MF_HILITE); });
    }
  }
}

}  // namespace

SHORT GetKeyState(int vk) {
  auto it = LockKeys().find(vk);
  return it != LockKeys().end() && it->second ? 1 : 0;
}

// Accelerators of the frame a key is typed in, and the lock keys' toggles.
bool RouteFrameKey(HWND hwnd, int vk, int shift) {
  if (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL) {
    // operator[] enters a key as false on first use, so the first press turns it on. All frames
    // then refresh their indicators, and the key is reported as not taken.
    LockKeys()[vk] = !LockKeys()[vk];
    for (HWND top : dlg::TopLevelWindows())
      if (FrameWnd* frame = FrameOf(top); frame && frame->frame) frame->frame->UpdateIndicators();
    return false;
  }
  FrameWnd* frame = FrameAbove(hwnd);
  if (!frame || !frame->frame) return false;
  for (const res::AcceleratorTemplate& key : frame->keys) {
    // The shift bits are 1 for Shift, 2 for Ctrl and 4 for Alt, and all three must agree exactly.
    // A value of 3 matches an entry with ctrl and shift set and alt clear, not one with ctrl
    // alone.
    if (key.key != vk || key.ctrl != ((shift & 2) != 0) || key.shift != ((shift & 1) != 0) || key.alt != ((shift & 4) != 0))
      continue;
    // A disabled command typed through its accelerator does nothing.
    if (frame->frame->CommandState(static_cast<UINT>(key.id)).enabled)
      SendMessage(frame->hwnd(), WM_COMMAND, MAKEWPARAM(key.id, 1), 0);
    // The key counts as taken even when its command was disabled and nothing was sent.
    return true;
  }
  return false;
}

CFrameWnd::CFrameWnd() = default;

// Members go in reverse order of declaration: status_bar_ stands after bars_, so a status bar
// still attached can take itself out of bars_ in its destructor. Keep that order.
CFrameWnd::~CFrameWnd() {
  if (menu_) DestroyMenu(menu_);
}

BOOL CFrameWnd::LoadFrame(UINT resource_id, const std::string& title) {
  // One window per object: a second call fails while the first window is attached.
  if (m_hWnd) return FALSE;
  EnsureApplication();
  SetKeyRouter(&RouteFrameKey);
  resource_id_ = resource_id;
  auto wnd = std::make_unique<FrameWnd>();
  FrameWnd* raw = wnd.get();
  auto* widget = new FrameWidget;
  widget->setWindowTitle(Q(title));
  widget->resize(640, 480);
  raw->SetWidget(widget);
  raw->frame = this;
  raw->Attach(widget, nullptr, 0, true);
  HWND hwnd = raw->hwnd();
  // Ownership of the window object passes on here and leaves wnd empty, so the raw pointer and the
  // handle are taken beforehand.
  dlg::Keep(std::move(wnd));
  SubclassWindow(hwnd);
  iconic_icon_ = static_cast<int>(resource_id);
  widget->minimised_changed = [this] {
    ShowIcon();
    // Minimised, the frame paints its icon.
    if (dlg::InvalidateIconicFrame(m_hWnd)) dlg::PaintIconicFrame(m_hWnd);
  };
  ShowIcon();
  widget->Host()->resized = [this] { RecalcLayout(); };
  // Client and menu exist before WM_CREATE is sent, so OnCreate can already work with both.
  MakeClient();
  SetMenuResource(0);
  if (SendMessage(WM_CREATE) == -1) {
    DestroyWindow();
    return FALSE;
  }
  // OnCreate may have destroyed the window without returning -1, so the handle kept in the local
  // variable is tested once more.
  return IsWindow(hwnd) ? TRUE : FALSE;
}

void CFrameWnd::SetIconicIcon(int icon_id) {
  iconic_icon_ = icon_id;
  ShowIcon();
}

void CFrameWnd::ShowIcon() {
  FrameWnd* wnd = FrameOf(m_hWnd);
  if (!wnd) return;
  // Minimised, the window shows the icon the frame would paint; else its own.
  const int id = IsIconic(m_hWnd) ? iconic_icon_ : static_cast<int>(resource_id_);
  const std::string bytes = LoadIconBytes(id);
  QPixmap picture;
  // A missing icon and one Qt cannot decode end alike: no window icon, and 0 as the shown id.
  if (bytes.empty() ||
      !picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()))) {
    shown_icon_ = 0;
    wnd->Main()->setWindowIcon(QIcon());
    return;
  }
  shown_icon_ = id;
  wnd->Main()->setWindowIcon(QIcon(picture));
}

// Menu and accelerators fall back separately, so an id with just an accelerator table gets its own
// keys and the frame's own menu.
void CFrameWnd::SetMenuResource(UINT id) {
  FrameWnd* wnd = FrameOf(m_hWnd);
  const res::ResourceFile* file = ModuleResources(nullptr);
  if (!wnd || !file) return;
  if (id == 0) id = resource_id_;
  // A menu or table the id lacks is the frame's own.
  auto keys = file->accelerators.find(static_cast<int>(id));
  if (keys == file->accelerators.end()) keys = file->accelerators.find(static_cast<int>(resource_id_));
  wnd->keys = keys == file->accelerators.end() ? std::vector<res::AcceleratorTemplate>() : keys->second.keys;
  auto it = file->menus.find(static_cast<int>(id));
  if (it == file->menus.end()) it = file->menus.find(static_cast<int>(resource_id_));
  // The keys are already replaced at this point. If the frame's own id is 128 with its menu
  // showing, and id 200 has no menu, the search falls back to 128 and the bar stays untouched.
  if (it == file->menus.end() || it->first == static_cast<int>(menu_id_)) return;
  menu_id_ = static_cast<UINT>(it->first);
  if (menu_) DestroyMenu(menu_);
  menu_ = LoadMenu(nullptr, it->first);
  QMenuBar* bar = wnd->Main()->menuBar();
  // The old popups may be in use (a command of theirs opened a window): they go when idle.
  for (QAction* action : bar->actions())
    if (QMenu* old = action->menu()) old->deleteLater();
  bar->clear();
  for (const res::MenuItemTemplate& item : it->second.items) {
    // Top-level entries that are plain commands get no place in the bar.
    if (!item.popup) continue;
    QMenu* popup = bar->addMenu(Q(item.text));
    AddItems(popup, item.items, m_hWnd);
    // Connected for the bar's popups but not for nested ones, so closing a submenu does not report
    // the whole menu as closed.
    QObject::connect(popup, &QMenu::aboutToHide, popup, [hwnd = m_hWnd] { SendMenuSelect(hwnd, 0, 0xFFFF); });
    // Update handlers run for a popup's items when it opens.
    QObject::connect(popup, &QMenu::aboutToShow, popup, [this, popup] {
      for (QAction* action : popup->actions()) {
        const QVariant command = action->property(kCommandProperty);
        if (!command.isValid()) continue;
        const CCmdUI state = CommandState(command.toUInt());
        // An update handler that sets no state leaves the item as it is.
        if (state.enable_set) action->setEnabled(state.enabled);
        if (state.check_set) action->setChecked(state.checked);
        if (state.text_set) action->setText(Q(state.text));
      }
    });
  }
}

// The view and the application may be null; RouteCommand and CommandState skip null entries.
std::vector<CCmdTarget*> CFrameWnd::Route() { return {view_, this, AfxGetApp()}; }

namespace {

constexpr UINT kStatusBarId = 0xE801;  // AFX_IDW_STATUS_BAR

// The status bar's panes in a bar of the frame's bottom edge, as deep as a
// line of its font.
class StatusBarPanes : public CControlBar {
 public:
  explicit StatusBarPanes(const std::vector<UINT>& indicators) : indicators_(indicators) {}
  // Until MakeContents has made the Qt bar the size is zero, so the contents must exist before the
  // frame lays the bar out.
  SIZE CalcFixedLayout(BOOL, BOOL) override {
    return bar_ ? SIZE{bar_->sizeHint().width(), bar_->sizeHint().height()} : SIZE{};
  }
  std::vector<QLabel*> panes;

 protected:
  void MakeContents() override {
    dlg::Wnd* w = dlg::WndOf(m_hWnd);
    if (!w || !w->Widget()) return;
    auto* layout = new QHBoxLayout(w->Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    bar_ = new QStatusBar(w->Widget());
    layout->addWidget(bar_);
    for (UINT id : indicators_) {
      auto* pane = new QLabel(bar_);
      pane->setObjectName(QString::number(id));
      // The separator pane takes the spare width through its stretch of 1; the others are
      // permanent widgets at the right end. Each id adds one label, so panes and indicators share
      // their indexes.
      if (id == ID_SEPARATOR) bar_->addWidget(pane, 1);
      else bar_->addPermanentWidget(pane);
      panes.push_back(pane);
    }
  }

 private:
  std::vector<UINT> indicators_;
  QStatusBar* bar_ = nullptr;
};

}  // namespace

BOOL CFrameWnd::CreateStatusBar(const std::vector<UINT>& indicators) {
  FrameWnd* wnd = FrameOf(m_hWnd);
  if (!wnd || status_bar_) return FALSE;
  indicators_ = indicators;
  auto bar = std::make_unique<StatusBarPanes>(indicators);
  if (!bar->Create(this, CBRS_BOTTOM, kStatusBarId)) return FALSE;
  // Create runs MakeContents, so the labels exist only now. They are copied to the window object
  // because status_bar_ keeps the bar as a plain CControlBar, which has no panes.
  wnd->panes = bar->panes;
  status_bar_ = std::move(bar);
  UpdateIndicators();
  return TRUE;
}

void CFrameWnd::UpdateIndicators() {
  FrameWnd* wnd = FrameOf(m_hWnd);
  if (!wnd) return;
  for (size_t i = 0; i < indicators_.size() && i < wnd->panes.size(); ++i) {
    const UINT id = indicators_[i];
    const char* text = id == ID_INDICATOR_CAPS ? "CAP" : id == ID_INDICATOR_NUM ? "NUM" : id == ID_INDICATOR_SCRL ? "SCRL" : nullptr;
    // Ids other than the three indicators fall through to VK_SCROLL here, but their text is null
    // and the pane keeps what it shows.
    const int vk = id == ID_INDICATOR_CAPS ? VK_CAPITAL : id == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
    if (text) wnd->panes[i]->setText(GetKeyState(vk) & 1 ? text : "");
  }
}

// Writes to pane 0, so the message pane has to be the first id given to CreateStatusBar.
void CFrameWnd::SetMessageText(const std::string& text) { SetPaneText(0, text); }

BOOL CFrameWnd::SetPaneText(int index, const std::string& text) {
  FrameWnd* wnd = FrameOf(m_hWnd);
  if (!wnd || index < 0 || index >= static_cast<int>(wnd->panes.size())) return FALSE;
  wnd->panes[static_cast<size_t>(index)]->setText(Q(text));
  wnd->panes[static_cast<size_t>(index)]->repaint();  // at once, not when the loop next paints
  return TRUE;
}

std::string CFrameWnd::GetPaneText(int index) const {
  FrameWnd* wnd = FrameOf(m_hWnd);
  if (!wnd || index < 0 || index >= static_cast<int>(wnd->panes.size())) return {};
  return S(wnd->panes[static_cast<size_t>(index)]->text());
}

bool CFrameWnd::StatusBarVisible() const {
  dlg::Wnd* w = status_bar_ ? dlg::WndOf(status_bar_->m_hWnd) : nullptr;
  // isHidden() instead of isVisible(): a bar that was shown counts as visible even while the frame
  // itself is not on screen.
  return w && w->Widget() && !w->Widget()->isHidden();
}

void CFrameWnd::ShowStatusBar(bool show) {
  // The WM_SHOWWINDOW this brings to the bar makes the frame lay out again.
  if (status_bar_) zt::ui::ShowWindow(status_bar_->m_hWnd, show ? SW_SHOW : SW_HIDE);
}

// A handler found by the base class wins over the built-in status bar toggle. With ui set the call
// just reports the check; with a null ui it carries the command out.
BOOL CFrameWnd::OnCmdMsg(UINT id, UINT code, CCmdUI* ui) {
  if (CCmdTarget::OnCmdMsg(id, code, ui)) return TRUE;
  if (id == ID_VIEW_STATUS_BAR && FrameOf(m_hWnd) && !FrameOf(m_hWnd)->panes.empty()) {
    if (ui) ui->SetCheck(StatusBarVisible());
    else ShowStatusBar(!StatusBarVisible());
    return TRUE;
  }
  return FALSE;
}

// Must accept the built-in command under the same condition as OnCmdMsg, or the two would disagree
// on whether it is handled.
bool CFrameWnd::HasCommandHandler(UINT id) const {
  return CCmdTarget::HasCommandHandler(id) || (id == ID_VIEW_STATUS_BAR && FrameOf(m_hWnd) && !FrameOf(m_hWnd)->panes.empty());
}

BOOL CFrameWnd::RouteCommand(UINT id) {
  for (CCmdTarget* target : Route())
    if (target && target->OnCmdMsg(id, 0, nullptr)) return TRUE;
  return FALSE;
}

// The first pass asks for update handlers and stops at the first that answers. If none does, the
// second looks for plain handlers: a command handled just by the application, without an update
// handler, comes back enabled.
CCmdUI CFrameWnd::CommandState(UINT id) {
  CCmdUI state(id);
  const std::vector<CCmdTarget*> route = Route();
  for (CCmdTarget* target : route)
    if (target && target->OnCmdMsg(id, 0, &state)) return state;
  bool handled = false;
  for (CCmdTarget* target : route)
    if (target && target->HasCommandHandler(id)) handled = true;
  state.Enable(handled ? TRUE : FALSE);
  return state;
}

std::string CFrameWnd::DumpMenu() {
  FrameWnd* wnd = FrameOf(m_hWnd);
  if (!wnd) return {};
  std::string out;
  for (QAction* top : wnd->Main()->menuBar()->actions()) {
    QMenu* popup = top->menu();
    if (!popup) continue;
    // Emitting the signal runs the same update code as a real opening, without showing the popup.
    emit popup->aboutToShow();
    out += S(top->text()) + ":";
    // A popup File with Open, a separator and a disabled Exit gives "File: Open; | Exit
    // [disabled];".
    for (QAction* action : popup->actions()) {
      if (action->isSeparator()) {
        out += " |";
        continue;
      }
      out += " " + S(action->text());
      if (!action->isEnabled()) out += " [disabled]";
      if (action->isChecked()) out += " [checked]";
      out += ";";
    }
    out += "\n";
  }
  return out;
}

void CFrameWnd::AddBar(CControlBar* bar) { bars_.push_back(bar); RecalcLayout(); }

// Called from the bar's destructor or its WM_NCDESTROY, so the bar is no longer asked for its size
// in the layout that follows.
void CFrameWnd::RemoveBar(CControlBar* bar) {
  bars_.erase(std::remove(bars_.begin(), bars_.end(), bar), bars_.end());
  RecalcLayout();
}

void CFrameWnd::RecalcLayout() {
  FrameWnd* wnd = FrameOf(m_hWnd);
  if (!wnd) return;
  std::vector<DockedWindow> docked;
  for (CControlBar* bar : bars_) {
    const bool horizontal = bar->Side() == CBRS_TOP || bar->Side() == CBRS_BOTTOM;
    const SIZE size = bar->CalcFixedLayout(TRUE, horizontal ? TRUE : FALSE);
    const int edge = bar->Side() == CBRS_TOP      ? DOCK_TOP
                     : bar->Side() == CBRS_BOTTOM ? DOCK_BOTTOM
                     : bar->Side() == CBRS_LEFT   ? DOCK_LEFT
                                                  : DOCK_RIGHT;
    // Just the depth across the side is passed on: the height for top and bottom, the width for
    // left and right.
    docked.push_back(DockedWindow{bar->m_hWnd, edge, static_cast<int>(horizontal ? size.cy : size.cx)});
  }
  const QRect host = wnd->Main()->Host()->rect();
  const RECT free = DockAlong(RECT{0, 0, host.width(), host.height()}, docked);
  // The bars take their room in list order, so a bar made earlier lies further out on a shared
  // side.
  if (QWidget* client = wnd->Main()->Host()->client) client->setGeometry(dlg::RectOf(free));
}

RECT CFrameWnd::ClientRect() const {
  FrameWnd* wnd = FrameOf(m_hWnd);
  if (!wnd || !wnd->Main()->Host()->client) return {};
  return dlg::RectOf(wnd->Main()->Host()->client->geometry());
}

void CFrameWnd::OnIdleUpdate() {
  // Update handlers run during the loop and may create a bar; AddBar would then grow bars_ and
  // break iteration over it, hence the copy.
  const std::vector<CControlBar*> bars = bars_;
  for (CControlBar* bar : bars) bar->OnUpdateCmdUI(this);
}

void OnIdle() {
  const std::vector<HWND> windows = dlg::TopLevelWindows();
  for (HWND hwnd : windows)
    if (FrameWnd* frame = FrameOf(hwnd); frame && frame->frame) frame->frame->OnIdleUpdate();
}

void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  // Settled before DestroyWindow, so the answer does not depend on what destruction does to the
  // window or the application's pointer.
  const bool main = app && app->m_pMainWnd == this;
  DestroyWindow();
  if (main) PostQuitMessage(0);
}

LRESULT CFrameWnd::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate();
    case WM_COMMAND:
      // Menu items, accelerators and bar buttons send a zero lparam. Other WM_COMMAND messages go
      // to the base class.
      if (lparam == 0) {
        // Menus and accelerators: along the route.
        RouteCommand(static_cast<UINT>(LOWORD(wparam)));
        return 0;
      }
      break;
    default:
      break;
  }
  return CWnd::WindowProc(msg, wparam, lparam);
}

CControlBar::~CControlBar() {
  // frame_ is already null if the bar's window was destroyed first, and then there is nothing to
  // take out.
  if (frame_) frame_->RemoveBar(this);
}

BOOL CControlBar::Create(CFrameWnd* frame, DWORD side, UINT id) {
  FrameWnd* wnd = frame ? FrameOf(frame->m_hWnd) : nullptr;
  if (!wnd || m_hWnd) return FALSE;
  // The static makes the class registration happen once, with the first bar of the process.
  static const bool registered = RegisterClass(WNDCLASS{"AfxControlBar", &zt::ui::DefWindowProc}) != FALSE;
  (void)registered;
  HWND hwnd = CreateWindow("AfxControlBar", "", 0, 0, 0, 0, 0, frame->m_hWnd, static_cast<int>(id));
  if (!hwnd) return FALSE;
  dlg::Wnd* w = dlg::WndOf(hwnd);
  // The bar sits in the frame's bar area, not over the menu.
  w->Widget()->setParent(wnd->Main()->Host());
  // Qt hides a widget when its parent changes, so it has to be shown again.
  w->Widget()->show();
  // The order matters: MakeContents needs m_hWnd from the subclassing and, in a command bar, the
  // side for placing buttons; AddBar then measures the finished contents.
  SubclassWindow(hwnd);
  side_ = side;
  frame_ = frame;
  MakeContents();
  frame->AddBar(this);
  // The loop's idle moments run the bars' update handlers.
  static const bool hooked = [] {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
      QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { OnIdle(); });
    return true;
  }();
  (void)hooked;
  return TRUE;
}

LRESULT CControlBar::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // Takes the bar out of the layout while the object lives on, and clears frame_ so the destructor
  // does not do it again.
  if (msg == WM_NCDESTROY && frame_) {
    frame_->RemoveBar(this);
    frame_ = nullptr;
  }
  // A bar shown or hidden gives or takes the client's room.
  if (msg == WM_SHOWWINDOW && frame_) frame_->RecalcLayout();
  return CWnd::WindowProc(msg, wparam, lparam);
}

CCommandBar::CCommandBar(std::vector<Button> buttons) : buttons_(std::move(buttons)) {}

void CCommandBar::MakeContents() {
  dlg::Wnd* w = dlg::WndOf(m_hWnd);
  if (!w || !w->Widget()) return;
  for (const Button& b : buttons_) {
    auto* tool = new QToolButton(w->Widget());
    tool->setText(Q(b.text));
    tool->setObjectName(QString::number(b.id));
    tool->setCheckable(true);
    tool->setAutoRaise(true);
    tool->resize(kButtonWidth, kButtonHeight);
    QObject::connect(tool, &QToolButton::clicked, tool, [this, id = b.id, tool] {
      // Qt has already flipped the checkable button by the time of the click, so the state from
      // the last idle update is put back.
      tool->setChecked(checked_[id]);  // the update handler decides the check
      if (!frame_ || !IsWindow(frame_->m_hWnd)) return;
      DispatchScope scope;
      zt::ui::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    });
    // tools_ grows in step with buttons_, so one index serves both lists.
    tools_.push_back(tool);
  }
  Arrange();
}

// Buttons sit edge to edge after a margin of 2: the third one is at x 122 on a top bar and at y 46
// on a left one.
void CCommandBar::Arrange() {
  const bool horizontal = Side() == CBRS_TOP || Side() == CBRS_BOTTOM;
  for (size_t i = 0; i < tools_.size(); ++i) {
    auto* tool = static_cast<QToolButton*>(tools_[i]);
    const int at = static_cast<int>(i);
    tool->move(horizontal ? 2 + at * kButtonWidth : 2, horizontal ? 2 : 2 + at * kButtonHeight);
  }
}

// Three buttons need 184 by 26 along the top or bottom and 64 by 70 along the left or right.
SIZE CCommandBar::CalcFixedLayout(BOOL, BOOL horizontal) {
  const LONG n = static_cast<LONG>(buttons_.size());
  return horizontal ? SIZE{4 + n * kButtonWidth, 4 + kButtonHeight} : SIZE{4 + kButtonWidth, 4 + n * kButtonHeight};
}

void CCommandBar::OnUpdateCmdUI(CFrameWnd* target) {
  for (size_t i = 0; i < buttons_.size() && i < tools_.size(); ++i) {
    auto* tool = static_cast<QToolButton*>(tools_[i]);
    const CCmdUI state = target->CommandState(buttons_[i].id);
    tool->setEnabled(state.enabled);
    // Without an update handler that sets a check the button shows none. The value is kept for the
    // click handler, which restores it.
    checked_[buttons_[i].id] = state.check_set && state.checked;
    tool->setChecked(checked_[buttons_[i].id]);
  }
}

// Gives the state left by the last idle update, not a fresh query of the route; an unknown id
// gives false.
bool CCommandBar::ButtonEnabled(UINT id) const {
  for (size_t i = 0; i < buttons_.size() && i < tools_.size(); ++i)
    if (buttons_[i].id == id) return static_cast<QToolButton*>(tools_[i])->isEnabled();
  return false;
}

bool CCommandBar::ButtonChecked(UINT id) const {
  for (size_t i = 0; i < buttons_.size() && i < tools_.size(); ++i)
    if (buttons_[i].id == id) return static_cast<QToolButton*>(tools_[i])->isChecked();
  return false;
}

}  // namespace zt::ui
