// The application framework's window and dialog classes over the dialog
// dialect, so a dialog's code reads as its Part does: GetDlgItem,
// OnInitDialog, handlers by command id and notification code, EndDialog.
#ifndef ZT_PLATFORM_UI_DIALOG_FRAMEWORK_H
#define ZT_PLATFORM_UI_DIALOG_FRAMEWORK_H
#pragma GCC visibility push(default)

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {

// Message box types (MB_OK, MB_YESNO, ... of the message boxes) under the
// other names the programs use, and the framework's idle message.
inline constexpr UINT MB_ICONHAND = MB_ICONERROR;
inline constexpr UINT MB_ICONSTOP = MB_ICONERROR;
inline constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr UINT WM_KICKIDLE = 0x036A;
inline constexpr WPARAM MSGF_DIALOGBOX = 0;
// RunModalLoop flags.
inline constexpr DWORD MLF_NOIDLEMSG = 0x0001;
inline constexpr DWORD MLF_NOKICKIDLE = 0x0002;
inline constexpr DWORD MLF_SHOWONIDLE = 0x0004;

// The application name: the caption of the framework's message boxes. Set
// by the program; by default the program's string 57344, else App.Title.
void AfxSetAppName(const std::string& name);
std::string AfxGetAppName();

// The framework's message boxes: the application name as caption, through
// the responder. The button pressed (IDOK, IDYES, ...).
int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT help_id = 0);
// The text is the string of that id in the current resource module.
int AfxMessageBox(UINT string_id, UINT type = MB_OK, UINT help_id = static_cast<UINT>(-1));
// A box of a window or of none; a null caption is the application name.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Ends the program's message loop with the code; a modal loop that sees it
// ends with -1 and leaves it for the loop below.
void PostQuitMessage(int code);
// Whether a quit is pending, and its code.
bool QuitPending(int* code = nullptr);
// Forgets a pending quit (the program's loop took it).
void ClearQuit();

// A message of the input queue as PreTranslateMessage sees it: the window
// the input is for (the control under the mouse or with the focus), the
// message and its arguments, and the screen position of the mouse.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// What an update handler sets for a command's menu item or button.
class CCmdUI {
 public:
  explicit CCmdUI(UINT id) : m_nID(id) {}
  UINT m_nID;
  void Enable(BOOL on = TRUE) { enabled = on != FALSE, enable_set = true; }
  void SetCheck(int check = 1) { checked = check != 0, check_set = true; }
  void SetText(const std::string& new_text) { text = new_text, text_set = true; }
  bool enabled = true, checked = false;
  bool enable_set = false, check_set = false, text_set = false;
  std::string text;
};

// What handles commands by id: handlers for single ids, id ranges and the
// update handlers that set a command's state.
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  // Handlers by command id and notification code, and for id ranges, as the
  // message map of a class lists them.
  void OnCommandId(UINT id, std::function<void()> handler, UINT code = BN_CLICKED);
  void OnCommandRange(UINT first, UINT last, std::function<void(UINT id)> handler, UINT code = BN_CLICKED);
  void OnUpdateCommand(UINT id, std::function<void(CCmdUI&)> handler);
  // Runs the command's handler (ui null) or its update handler; TRUE when
  // this target has one.
  virtual BOOL OnCmdMsg(UINT id, UINT code, CCmdUI* ui);
  // Whether a handler for the menu command (code 0) is listed here.
  virtual bool HasCommandHandler(UINT id) const;

 private:
  std::map<std::pair<UINT, UINT>, std::function<void()>> commands_;
  struct Range {
    UINT first, last, code;
    std::function<void(UINT)> handler;
  };
  std::vector<Range> ranges_;
  std::map<UINT, std::function<void(CCmdUI&)>> updates_;
};

class CWnd : public CCmdTarget {
 public:
  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The insert-after windows of SetWindowPos.
  static const CWnd& wndTop;
  static const CWnd& wndTopMost;
  static const CWnd& wndNoTopMost;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  // The object of a window: its own when one is attached, else a temporary
  // one kept while the window lives. Null for a stale handle.
  static CWnd* FromHandle(HWND hwnd);
  // The object attached to the window; null when none is.
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Sees every key and mouse message for this window or one inside it
  // before it is dispatched, in every loop (the program's, DoModal,
  // RunModalLoop, DialogBoxParam); TRUE eats it. The default takes nothing.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Offers the message to the objects of its window and of each parent
  // (a top-level window's parent is its owner) in turn, up to and with the
  // stop window; a top-level dialog ends the walk, since its own keys are
  // the dialog's. TRUE when one of them ate it.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

  CWnd* GetDlgItem(int id) const;
  CWnd* GetParent() const;
  int GetDlgCtrlID() const;
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;
  int GetWindowText(char* buffer, int size) const;
  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id) const;
  int GetDlgItemText(int id, char* buffer, int size) const;
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL is_signed = TRUE) const;
  void SetDlgItemInt(int id, UINT value, BOOL is_signed = TRUE);
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check);
  LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
  LRESULT SendMessage(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
  BOOL PostMessage(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  CWnd* SetFocus();
  void CenterWindow(CWnd* alternate = nullptr);
  BOOL SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  virtual BOOL DestroyWindow();
  // A child window of the parent attached to this object: of the
  // framework's own class when class_name is null or empty (WM_CREATE then
  // reaches this object's procedure, and -1 from it destroys the window
  // again), else of that registered class (whose procedure alone sees
  // WM_CREATE). Hidden unless style holds WS_VISIBLE. FALSE when this object
  // has a window already, the parent is stale, the class unknown or the
  // creation refused.
  BOOL Create(const char* class_name, const char* title, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);
  std::uintptr_t SetTimer(std::uintptr_t id, UINT elapse);
  BOOL KillTimer(std::uintptr_t id);
  // Painting (gdi.h): what is invalidated gets WM_PAINT once the queue is
  // idle, or at once through UpdateWindow.
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void ValidateRect(const RECT* rect);
  void UpdateWindow();
  void GetClientRect(RECT* rect) const;
  // The window's style bits (WS_HSCROLL, WS_VSCROLL...).
  DWORD GetStyle() const;
  // The window's own scroll bars (window_scroll_bars.h).
  void SetScrollRange(int bar, int min, int max, BOOL redraw = TRUE);
  int SetScrollPos(int bar, int position, BOOL redraw = TRUE);
  int GetScrollPos(int bar) const;
  void GetScrollRange(int bar, int* min, int* max) const;
  // Moves the client area's pixels by dx, dy (gdi.h's ScrollWindow).
  void ScrollWindow(int dx, int dy, const RECT* rect = nullptr, const RECT* clip = nullptr);

  // This object gets the window's messages first; the window's previous
  // procedure gets what it passes on (Default).
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // The framework's modal loop on this window (a library's own dialogs):
  // shown when idle first, WM_ENTERIDLE to the parent once per idle phase
  // unless MLF_NOIDLEMSG, WM_KICKIDLE to itself until it answers 0 unless
  // MLF_NOKICKIDLE. Ends with EndModalLoop's result; -1 on a quit, which
  // stays pending for the loop below.
  int RunModalLoop(DWORD flags = 0);
  virtual void EndModalLoop(int result);
  virtual BOOL ContinueModal() { return continue_modal_; }
  int m_nModalResult = -1;


 protected:
  virtual LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam);
  // The current message to the previous procedure of the window.
  LRESULT Default();
  virtual LRESULT DefWindowProc(UINT msg, WPARAM wparam, LPARAM lparam);
  // Runs the handler listed for the command; TRUE when one ran.
  virtual BOOL OnCommand(WPARAM wparam, LPARAM lparam);
  virtual void OnChar(UINT ch, UINT repeat, UINT flags);
  virtual void OnTimer(std::uintptr_t id) { (void)id; Default(); }
  virtual void OnClose() { Default(); }
  virtual void OnDestroy() { Default(); }
  // WM_PAINT; a window whose handler does not paint counts as painted.
  virtual void OnPaint() { Default(); }
  // Before and after the window took a new place or size; the default
  // processing of the second sends WM_SIZE.
  virtual void OnWindowPosChanging(WINDOWPOS* pos) {
    (void)pos;
    Default();
  }
  virtual void OnWindowPosChanged(WINDOWPOS* pos) {
    (void)pos;
    Default();
  }
  // WM_ERASEBKGND with the painting context: TRUE when the handler erased
  // the background itself; FALSE leaves it to the window class's brush.
  virtual BOOL OnEraseBkgnd(HDC dc) {
    (void)dc;
    return Default() != 0;
  }
  // A brush for the control (WM_CTLCOLOR...); null leaves its colours.
  virtual HBRUSH OnCtlColor(HWND control, UINT message);
  // After the window went, once no handler is on the stack: a modeless
  // dialog may delete itself here.
  virtual void PostNcDestroy() {}

 private:
  friend LRESULT FrameworkWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend class CDialog;
  friend class CPropertySheet;
  void Attach(HWND hwnd, bool subclass);
  void Forget();

  WNDPROC previous_ = nullptr;
  struct Message {
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
  };
  Message current_{0, 0, 0};
  bool continue_modal_ = false;
  std::shared_ptr<bool> alive_;
};

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT template_id, CWnd* parent = nullptr);

  // A nested loop until EndDialog; the result, -1 when the template is
  // missing. The owner is disabled meanwhile.
  virtual INT_PTR DoModal();
  // A modeless dialog (shown unless its template says "hidden"); FALSE when
  // the template is missing.
  BOOL Create(UINT template_id, CWnd* parent = nullptr);
  // The same, never shown here (a loop of its own shows it).
  BOOL CreateHidden(UINT template_id, CWnd* parent = nullptr);
  void EndDialog(int result);
  void GotoDlgCtrl(CWnd* control);

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
  // The help topic of the dialog: its template id unless set.
  UINT m_nIDHelp;

 protected:
  // The help command (F1, ID_HELP): the dialog's topic in the help file.
  virtual void OnHelp();
  // TRUE: the first control takes the focus.
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;

 private:
  BOOL MakeModeless(UINT template_id, CWnd* parent, bool show);
  bool in_loop_ = false;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
