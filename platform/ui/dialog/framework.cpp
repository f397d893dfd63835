/*
 * Ties C++ window and dialog objects to native handles, so that a window's messages arrive as
 * virtual calls and its commands as registered handlers. Attaching records the object in a map by
 * handle and swaps in a shared window procedure; that procedure looks the object up for each
 * message and calls its WindowProc, which picks a handler, and Default passes the message on to
 * the procedure that was there before. Commands go through OnCommand to the handler tables of
 * CCmdTarget. Modal loops share one pending quit flag, and a liveness flag per object lets code on
 * the stack notice that a handler deleted it.
 */
#include "platform/ui/dialog/framework.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/ui/program.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/gdi.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/window_timers.h"
#include "platform/ui/responder.h"

namespace zt::ui {
namespace {

// The map is allocated once and never freed, so an object destroyed during static destruction can
// still look itself up in Forget.
std::unordered_map<HWND, CWnd*>& Permanent() {
  static auto* map = new std::unordered_map<HWND, CWnd*>;
  return *map;
}

// Objects FromHandle made for windows that have none of their own.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& Temporary() {
  static auto* map = new std::unordered_map<HWND, std::unique_ptr<CWnd>>;
  return *map;
}

std::string g_app_name;
bool g_quit = false;
// Holds the code of the last posted quit; ClearQuit resets only the flag, so read this together
// with g_quit.
int g_quit_code = 0;

CWnd* Attached(HWND hwnd) {
  auto it = Permanent().find(hwnd);
  return it == Permanent().end() ? nullptr : it->second;
}

}  // namespace

void AfxSetAppName(const std::string& name) { g_app_name = name; }

// The first non-empty source wins: the application object's own name, then the one given to
// AfxSetAppName, then the string resource, then the title. A name set through AfxSetAppName is
// therefore hidden while the application object has one.
std::string AfxGetAppName() {
  if (CWinApp* app = AfxGetApp(); app && !app->m_pszAppName.empty()) return app->m_pszAppName;
  if (!g_app_name.empty()) return g_app_name;
  char buffer[256];
  if (LoadString(AfxGetInstanceHandle(), 57344, buffer, sizeof buffer) > 0) return buffer;
  return App().Title;
}

int AfxMessageBox(const std::string& text, UINT type, UINT help_id) {
  (void)help_id;
  return MsgBox(text, static_cast<int>(type), AfxGetAppName());
}

int AfxMessageBox(UINT string_id, UINT type, UINT help_id) {
  return AfxMessageBox(LoadResourceString(string_id), type, help_id);
}

// A null text shows as an empty one, while an empty caption that is not null stays empty; only
// null selects the application name.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  return MsgBox(text ? text : "", static_cast<int>(type), caption ? caption : AfxGetAppName(), owner);
}

void PostQuitMessage(int code) {
  g_quit = true;
  g_quit_code = code;
  // Only a running program loop takes it now; otherwise it waits for one.
  if (MessageLoopRunning()) QuitMessageLoop(code);
}

// The code is written even when the result is false, and is then 0 or left from an earlier quit,
// so test the result first.
bool QuitPending(int* code) {
  if (code) *code = g_quit_code;
  return g_quit;
}

void ClearQuit() { g_quit = false; }

// The procedure of every window an object is attached to.
LRESULT FrameworkWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  CWnd* wnd = Attached(hwnd);
  // A window whose object has let go of it can still have this procedure installed, for instance
  // beneath another subclass, so a missing object is a normal case.
  if (!wnd) return DefWindowProc(hwnd, msg, wparam, lparam);
  DispatchScope scope;
  // Shares ownership of the flag, not of the object, so it can still be read after the object is
  // gone.
  auto alive = wnd->alive_;
  // Handlers can send further messages to the same window, which come back in here and overwrite
  // current_. Putting the outer message back lets an outer handler that calls Default afterwards
  // forward its own message and not the nested one.
  const CWnd::Message saved = wnd->current_;
  wnd->current_ = CWnd::Message{msg, wparam, lparam};
  const LRESULT result = wnd->WindowProc(msg, wparam, lparam);
  if (*alive) wnd->current_ = saved;  // a handler may have deleted the object
  return result;
}

CWnd::CWnd() : alive_(std::make_shared<bool>(true)) {}

namespace {
// The object of a special insert-after handle; kept for the process.
const CWnd& InsertAfter(std::intptr_t handle) {
  auto* wnd = new CWnd;
  // The handle is set directly and not through Attach: these values are markers for SetWindowPos,
  // so they get no map entry and no window procedure.
  wnd->m_hWnd = reinterpret_cast<HWND>(handle);
  return *wnd;
}
}  // namespace

const CWnd& CWnd::wndTop = InsertAfter(0);
const CWnd& CWnd::wndTopMost = InsertAfter(-1);
const CWnd& CWnd::wndNoTopMost = InsertAfter(-2);

CWnd::~CWnd() {
  *alive_ = false;
  // Forget clears m_hWnd, so the handle is copied first. Letting go before the window is destroyed
  // keeps the destruction messages from reaching virtual handlers of an object whose derived parts
  // are already gone. Child windows are left in place.
  HWND hwnd = m_hWnd;
  Forget();
  if (IsWindow(hwnd) && dlg::WndOf(hwnd) && dlg::WndOf(hwnd)->TopLevel()) zt::ui::DestroyWindow(hwnd);
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  if (CWnd* wnd = Attached(hwnd)) return wnd;
  auto& temporary = Temporary();
  // Entries of windows that no longer exist are dropped on the way, so the map does not grow with
  // each short-lived control. The sweep runs only when the window has no attached object.
  for (auto it = temporary.begin(); it != temporary.end();) {
    if (IsWindow(it->first)) ++it;
    else it = temporary.erase(it);
  }
  auto& slot = temporary[hwnd];
  if (!slot) {
    // A temporary object only wraps the handle: it is not in the permanent map and has no previous
    // procedure, so it can send to the window but receives none of its messages.
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = hwnd;
  }
  return slot.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return IsWindow(hwnd) ? Attached(hwnd) : nullptr; }

void CWnd::Attach(HWND hwnd, bool subclass) {
  dlg::EnsurePreTranslate();
  m_hWnd = hwnd;
  Permanent()[hwnd] = this;
  Temporary().erase(hwnd);
  // The procedure replaced here is kept in previous_, the target of Default. Without subclassing
  // previous_ stays null, and DefWindowProc falls back to the library's default.
  if (subclass)
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWindowProc)));
}

void CWnd::Forget() {
  if (!m_hWnd) return;
  // The entry is removed only if it still names this object, so that another object attached to
  // the same handle keeps its own.
  auto it = Permanent().find(m_hWnd);
  if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  // The old procedure goes back only while ours is still the outermost. If someone subclassed the
  // window later, writing previous_ here would cut that procedure out of the chain.
  if (previous_ && IsWindow(m_hWnd) &&
      GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&FrameworkWindowProc))
    SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
  previous_ = nullptr;
  m_hWnd = nullptr;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // Keeps the pairing one to one: a stale handle, an object that already has a window and a window
  // that already has an object are all refused, with nothing changed.
  if (!IsWindow(hwnd) || m_hWnd || Attached(hwnd)) return FALSE;
  Attach(hwnd, true);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(zt::ui::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // Read before Forget, which sets m_hWnd to null; the caller gets back a window that still exists
  // but is no longer tied to this object.
  HWND hwnd = m_hWnd;
  Forget();
  return hwnd;
}

// Turns a raw message into a handler call. The handlers get unpacked arguments, but Default
// forwards the message stored in current_, so changing a handler's argument does not change what
// the previous procedure sees. A derived class that overrides this should pass on what it does not
// handle, or the handlers below stop running.
LRESULT CWnd::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
      if (OnCommand(wparam, lparam)) return 0;
      return Default();
    case WM_CHAR:
      // The repeat count is passed as 1 and the flags as 0 whatever lparam holds; a handler
      // calling Default still forwards the original lparam.
      OnChar(static_cast<UINT>(wparam), 1, 0);
      return 0;
    case WM_TIMER:
      OnTimer(wparam);
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return OnEraseBkgnd(reinterpret_cast<HDC>(wparam));
    case WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lparam));
      return 0;
    case WM_WINDOWPOSCHANGED:
      OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lparam));
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_NCDESTROY: {
      // Default has to come before Forget, since it needs both m_hWnd and previous_, which Forget
      // clears. By the time PostNcDestroy runs, m_hWnd is null, so it cannot be used there to find
      // the window.
      const LRESULT result = Default();
      Forget();
      // Once idle, so an object that deletes itself there is not in use.
      WhenIdle([this, alive = alive_] {
        if (*alive) PostNcDestroy();
      });
      return result;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      // A brush from the handler ends the matter; null lets the previous procedure choose the
      // colours.
      if (HBRUSH brush = OnCtlColor(reinterpret_cast<HWND>(lparam), msg)) return reinterpret_cast<LRESULT>(brush);
      return Default();
    default:
      return Default();
  }
}

// Valid only while a message is being handled, because current_ is set by FrameworkWindowProc
// around each call.
LRESULT CWnd::Default() { return DefWindowProc(current_.msg, current_.wparam, current_.lparam); }

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (previous_) return CallWindowProc(previous_, m_hWnd, msg, wparam, lparam);
  return zt::ui::DefWindowProc(m_hWnd, msg, wparam, lparam);
}

void CWnd::OnChar(UINT, UINT, UINT) { Default(); }

// The zt::ui:: prefix is needed in these wrappers: inside the class the plain name finds the
// member, which hides the free function of the same name.
void CWnd::Invalidate(BOOL erase) { zt::ui::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) { zt::ui::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(const RECT* rect) { zt::ui::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { zt::ui::UpdateWindow(m_hWnd); }

void CWnd::GetClientRect(RECT* rect) const {
  // On failure the caller gets an empty rectangle and not whatever its variable held before.
  if (rect && !zt::ui::GetClientRect(m_hWnd, rect)) *rect = RECT{};
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongPtr(m_hWnd, GWL_STYLE)); }

void CWnd::SetScrollRange(int bar, int min, int max, BOOL redraw) {
  zt::ui::SetScrollRange(m_hWnd, bar, min, max, redraw);
}

int CWnd::SetScrollPos(int bar, int position, BOOL redraw) {
  return zt::ui::SetScrollPos(m_hWnd, bar, position, redraw);
}

int CWnd::GetScrollPos(int bar) const { return zt::ui::GetScrollPos(m_hWnd, bar); }

void CWnd::GetScrollRange(int bar, int* min, int* max) const { zt::ui::GetScrollRange(m_hWnd, bar, min, max); }

void CWnd::ScrollWindow(int dx, int dy, const RECT* rect, const RECT* clip) {
  zt::ui::ScrollWindow(m_hWnd, dx, dy, rect, clip);
}

HBRUSH CWnd::OnCtlColor(HWND, UINT) { return nullptr; }

void CCmdTarget::OnCommandId(UINT id, std::function<void()> handler, UINT code) {
  // Listing the same id and code again replaces the earlier handler. Ranges behave differently:
  // they are appended, and of two that overlap the one added first wins.
  commands_[{id, code}] = std::move(handler);
}

void CCmdTarget::OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler, UINT code) {
  ranges_.push_back(Range{first, last, code, std::move(handler)});
}

void CCmdTarget::OnUpdateCommand(UINT id, std::function<void(CCmdUI&)> handler) { updates_[id] = std::move(handler); }

// With ui set only the update table is asked, and code plays no part. Otherwise an exact id and
// code pair goes before any range, so with a handler for 105 and a range 100 to 110 of the same
// code, 105 runs its own handler and 106 runs the range's with 106 as argument.
BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code, CCmdUI* ui) {
  if (ui) {
    auto it = updates_.find(id);
    if (it == updates_.end() || !it->second) return FALSE;
    auto handler = it->second;
    handler(*ui);
    return TRUE;
  }
  auto it = commands_.find({id, code});
  if (it != commands_.end() && it->second) {
    auto handler = it->second;  // the table may change inside the handler
    handler();
    return TRUE;
  }
  for (const Range& range : ranges_)
    if (id >= range.first && id <= range.last && code == range.code) {
      // Copied for the same reason as above: a handler that adds a range may make the vector move
      // its elements while the function is running.
      auto handler = range.handler;
      handler(id);
      return TRUE;
    }
  return FALSE;
}

bool CCmdTarget::HasCommandHandler(UINT id) const {
  if (commands_.count({id, 0})) return true;
  for (const Range& range : ranges_)
    if (id >= range.first && id <= range.last && range.code == 0) return true;
  return false;
}

BOOL CWnd::OnCommand(WPARAM wparam, LPARAM) {
  // The low word of wparam is the command id and the high word the notification code: 0x00010005
  // is id 5 with code 1. A menu command has code 0, the same as BN_CLICKED, so one handler serves
  // both.
  return OnCmdMsg(static_cast<UINT>(LOWORD(wparam)), static_cast<UINT>(HIWORD(wparam)), nullptr);
}

// The result comes from FromHandle, so it may be a temporary object owned by the map: do not
// delete it or keep it beyond the life of the window.
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(zt::ui::GetDlgItem(m_hWnd, id)); }
CWnd* CWnd::GetParent() const { return FromHandle(zt::ui::GetParent(m_hWnd)); }
int CWnd::GetDlgCtrlID() const { return zt::ui::GetDlgCtrlID(m_hWnd); }
void CWnd::SetWindowText(const std::string& text) { zt::ui::SetWindowText(m_hWnd, text.c_str()); }
std::string CWnd::GetWindowText() const { return WindowText(m_hWnd); }
int CWnd::GetWindowText(char* buffer, int size) const { return zt::ui::GetWindowText(m_hWnd, buffer, size); }
void CWnd::SetDlgItemText(int id, const std::string& text) { zt::ui::SetDlgItemText(m_hWnd, id, text.c_str()); }
std::string CWnd::GetDlgItemText(int id) const { return WindowText(zt::ui::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgItemText(int id, char* buffer, int size) const {
  return static_cast<int>(zt::ui::GetDlgItemText(m_hWnd, id, buffer, size));
}
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL is_signed) const {
  return zt::ui::GetDlgItemInt(m_hWnd, id, translated, is_signed);
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL is_signed) { zt::ui::SetDlgItemInt(m_hWnd, id, value, is_signed); }
void CWnd::CheckDlgButton(int id, UINT check) { zt::ui::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return zt::ui::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int first, int last, int check) { zt::ui::CheckRadioButton(m_hWnd, first, last, check); }
LRESULT CWnd::SendDlgItemMessage(int id, UINT msg, WPARAM wparam, LPARAM lparam) {
  return zt::ui::SendDlgItemMessage(m_hWnd, id, msg, wparam, lparam);
}
LRESULT CWnd::SendMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  return zt::ui::SendMessage(m_hWnd, msg, wparam, lparam);
}
BOOL CWnd::PostMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  return zt::ui::PostMessage(m_hWnd, msg, wparam, lparam) ? TRUE : FALSE;
}
BOOL CWnd::EnableWindow(BOOL enable) { return zt::ui::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return zt::ui::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int command) { return zt::ui::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return zt::ui::IsWindowVisible(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(zt::ui::SetFocus(m_hWnd)); }
void CWnd::CenterWindow(CWnd* alternate) { zt::ui::CenterWindow(m_hWnd, alternate ? alternate->m_hWnd : nullptr); }
BOOL CWnd::SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags) {
  // The framework's wndTopMost and friends are these handles' objects.
  HWND after = insert_after ? insert_after->m_hWnd : HWND_TOP;
  return zt::ui::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  zt::ui::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
BOOL CWnd::DestroyWindow() { return zt::ui::DestroyWindow(m_hWnd); }

BOOL CWnd::Create(const char* class_name, const char* title, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Needs an object without a window and a live parent, so top-level windows cannot be made this
  // way.
  if (m_hWnd || !parent || !IsWindow(parent->m_hWnd)) return FALSE;
  const bool own_class = !class_name || !*class_name;
  if (own_class) {
    // A static local, so the class is registered once for the process, on first use.
    static const bool registered = RegisterClass(WNDCLASS{"AfxWnd", &zt::ui::DefWindowProc}) != FALSE;
    (void)registered;
  }
  // The rectangle holds edges but the call takes a size: left 10 and right 110 give x 10 and width
  // 100.
  HWND hwnd = CreateWindow(own_class ? "AfxWnd" : class_name, title ? title : "", style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent->m_hWnd, static_cast<int>(id));
  if (!hwnd) return FALSE;
  // Done before Attach, so the object's handlers do not see messages caused by this first show or
  // hide.
  zt::ui::ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
  Attach(hwnd, true);
  // The class's creation message went to its own procedure before this
  // object was attached; the framework's class does nothing with it, so
  // this object gets it now.
  if (own_class && SendMessage(WM_CREATE) == -1) {
    // The window is already attached, so this object sees its destruction messages and has let go
    // of the handle by the time they are done.
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}
std::uintptr_t CWnd::SetTimer(std::uintptr_t id, UINT elapse) { return zt::ui::SetTimer(m_hWnd, id, elapse); }
BOOL CWnd::KillTimer(std::uintptr_t id) { return zt::ui::KillTimer(m_hWnd, id); }
int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
  return zt::ui::MessageBox(m_hWnd, text, caption, type);
}

// Alternates an idle phase with a pump of pending messages until the loop is ended, the window
// goes, the object is deleted or a quit is pending. Handlers run in both halves, so alive is
// tested before each use of a member after them. The loop does not destroy the window itself.
int CWnd::RunModalLoop(DWORD flags) {
  // A local copy, since m_hWnd is cleared when the window is destroyed and cannot be read at all
  // once the object is deleted.
  HWND hwnd = m_hWnd;
  if (!IsWindow(hwnd)) return -1;
  DispatchScope scope;  // nothing is freed under a loop that waits
  auto alive = alive_;
  continue_modal_ = true;
  bool show_pending = (flags & MLF_SHOWONIDLE) && !IsWindowVisible();
  HWND parent = zt::ui::GetParent(hwnd);

  DialogRequest request;
  request.dialog = hwnd;
  if (auto* box = dynamic_cast<dlg::DialogBox*>(dlg::WndOf(hwnd))) request.template_id = box->template_id;
  request.caption = WindowText(hwnd);
  // The request can outlive this object, so both callbacks test the liveness flag before touching
  // a member.
  request.open = [this, alive] { return *alive && continue_modal_; };
  request.close = [this, alive] {
    if (*alive && continue_modal_) EndModalLoop(IDCANCEL);
  };
  bool announced = false;
  int result = -1;
  for (;;) {
    // The idle phase: nothing waits now.
    if (show_pending) {
      show_pending = false;
      zt::ui::ShowWindow(hwnd, SW_SHOWNORMAL);
    }
    if (!(flags & MLF_NOIDLEMSG) && IsWindow(parent))
      zt::ui::SendMessage(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hwnd));
    if (!(flags & MLF_NOKICKIDLE)) {
      // The count goes up while the window asks for more idle time, within
      // a bound, so a window that always asks cannot stall the loop.
      for (LPARAM count = 0; count < 1000 && IsWindow(hwnd); ++count)
        if (!zt::ui::SendMessage(hwnd, WM_KICKIDLE, MSGF_DIALOGBOX, count)) break;
    }
    if (!*alive || !continue_modal_ || !IsWindow(hwnd)) break;
    if (!announced) {
      announced = true;
      // Queued so that the responder is called from the event processing of this loop, not before
      // it pumps. The dialog may have ended in between, hence the test of open. It is sent once
      // per loop, after the first idle phase has shown the window.
      QMetaObject::invokeMethod(
          QAbstractEventDispatcher::instance(),
          [request] {
            if (request.open()) CurrentResponder().DialogShown(request);
          },
          Qt::QueuedConnection);
    }
    if (QuitPending()) {
      // A quit belongs to the loop below: it stays pending for it.
      if (MessageLoopRunning()) QuitMessageLoop(g_quit_code);
      continue_modal_ = false;
      return -1;
    }
    // The pump: whatever has come, then the next idle phase.
    ProcessPendingMessages();
    if (!*alive || !continue_modal_ || !IsWindow(hwnd)) break;
    // With a quit pending the wait is skipped, so the next turn reaches the quit test at once;
    // waiting here could block until some unrelated event came.
    if (!QuitPending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // If the object was deleted inside a handler its result is gone too, and -1 is returned.
  if (*alive) {
    continue_modal_ = false;
    result = m_nModalResult;
  }
  return result;
}

void CWnd::EndModalLoop(int result) {
  m_nModalResult = result;
  // Clearing the flag alone would go unnoticed while the loop sleeps in processEvents; it is
  // tested only between events.
  continue_modal_ = false;
  // Wakes the loop if it waits.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

CDialog::CDialog(UINT template_id, CWnd* parent)
    : m_nIDTemplate(template_id), m_pParentWnd(parent), m_nIDHelp(template_id) {}

void CDialog::OnHelp() {
  // The topic number is the dialog's help id moved up by a fixed base, so setting m_nIDHelp takes
  // the id without the base.
  WinHelp(m_hWnd, App().HelpFile.c_str(), HELP_CONTEXT, HID_BASE_RESOURCE + m_nIDHelp);
}

INT_PTR CDialog::DoModal() {
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  // Clears the result of an earlier run, so the same object can be shown again.
  m_nModalResult = -1;
  const INT_PTR result = dlg::RunDialogBox(AfxGetResourceHandle(), static_cast<int>(m_nIDTemplate), owner, nullptr, 0,
                                           [this](HWND hwnd) { Attach(hwnd, true); });
  return result;
}

BOOL CDialog::MakeModeless(UINT template_id, CWnd* parent, bool show) {
  m_nIDTemplate = template_id;
  // A null parent keeps the one given to the constructor.
  if (parent) m_pParentWnd = parent;
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  HWND hwnd = dlg::MakeDialog(AfxGetResourceHandle(), static_cast<int>(template_id), owner, nullptr, 0,
                              [this](HWND h) { Attach(h, true); });
  if (!hwnd) return FALSE;
  auto* box = dynamic_cast<dlg::DialogBox*>(dlg::WndOf(hwnd));
  // Initialisation may already have ended the dialog, in which case it must not be shown.
  if (show && box && !box->Has("hidden") && !box->ended) zt::ui::ShowWindow(hwnd, SW_SHOW);
  return TRUE;
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) { return MakeModeless(template_id, parent, true); }
BOOL CDialog::CreateHidden(UINT template_id, CWnd* parent) { return MakeModeless(template_id, parent, false); }

// Serves both kinds of loop. continue_modal_ is true only while RunModalLoop runs on this object,
// and then that loop is stopped; otherwise the dialog is ended through the library, as for
// DoModal.
void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  if (continue_modal_) EndModalLoop(result);
  else zt::ui::EndDialog(m_hWnd, result);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (!control) return;
  zt::ui::SetFocus(control->m_hWnd);
  // In an edit control the range 0 to -1 selects the whole text, so typing replaces it.
  if (WindowClassName(control->m_hWnd) == "Edit") zt::ui::SendMessage(control->m_hWnd, EM_SETSEL, 0, -1);
}

LRESULT CDialog::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // The answer of OnInitDialog is returned directly as the message's result, and the previous
  // procedure does not see this message.
  if (msg == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(msg, wparam, lparam);
}

BOOL CDialog::OnCommand(WPARAM wparam, LPARAM lparam) {
  // Listed handlers come first, so a handler for IDOK or IDCANCEL replaces the call to OnOK or
  // OnCancel. Only a click, code 0, reaches the built-in commands below; other notifications
  // return FALSE, and WindowProc then passes them to the previous procedure.
  if (CWnd::OnCommand(wparam, lparam)) return TRUE;
  if (HIWORD(wparam) != BN_CLICKED) return FALSE;
  if (LOWORD(wparam) == ID_HELP || LOWORD(wparam) == IDHELP) {
    OnHelp();
    return TRUE;
  }
  if (LOWORD(wparam) == IDOK) {
    OnOK();
    return TRUE;
  }
  if (LOWORD(wparam) == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

}  // namespace zt::ui
