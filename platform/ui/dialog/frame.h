// The framework's frame window: a top-level window with the menu and the
// accelerator table of its resource id, a client area and a status bar.
// A command from a menu or an accelerator goes view, frame, application to
// the first handler; update handlers set the state of a popup's items when
// it opens. A command that no target handles is disabled in the menu and
// does nothing through its accelerator (the framework's automatic menu
// enabling).
#ifndef ZT_PLATFORM_UI_DIALOG_FRAME_H
#define ZT_PLATFORM_UI_DIALOG_FRAME_H
#pragma GCC visibility push(default)

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/menus.h"

class QWidget;

namespace zt::ui {

inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;
inline constexpr UINT ID_APP_EXIT = 57665;

// The toggle state of Caps Lock, Num Lock and Scroll Lock as typed (low
// bit); 0 for other keys.
SHORT GetKeyState(int vk);

class CControlBar;

// The sides a control bar aligns to.
inline constexpr DWORD CBRS_LEFT = 0x1000;
inline constexpr DWORD CBRS_TOP = 0x2000;
inline constexpr DWORD CBRS_RIGHT = 0x4000;
inline constexpr DWORD CBRS_BOTTOM = 0x8000;

// What the loop does when its queue is empty: the control bars' update
// handlers of every frame.
void OnIdle();

class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Makes the frame window with the menu and accelerators of the resource
  // id from the current resource module (either may be missing) and the
  // title; WM_CREATE reaches OnCreate, whose -1 fails the frame.
  BOOL LoadFrame(UINT resource_id, const std::string& title);
  // A status bar with one pane per id: ID_SEPARATOR is the message pane,
  // the lock indicators show "CAP", "NUM" and "SCRL" while their key is on.
  BOOL CreateStatusBar(const std::vector<UINT>& indicators);
  // The message pane's text, shown at once.
  void SetMessageText(const std::string& text);
  BOOL SetPaneText(int index, const std::string& text);
  std::string GetPaneText(int index) const;
  bool StatusBarVisible() const;
  void ShowStatusBar(bool show);

  // The view that gets commands first (null: none).
  void SetActiveView(CCmdTarget* view) { view_ = view; }
  CCmdTarget* GetActiveView() const { return view_; }

  // The command to its first handler on the route; FALSE when none has one.
  BOOL RouteCommand(UINT id);
  // The command's state: the first update handler on the route decides
  // (one that enables nothing leaves a menu item as it was), else it is
  // enabled when a handler exists.
  CCmdUI CommandState(UINT id);
  // The menu's popups and items with their states, as opening each popup
  // shows them (update handlers run): "&Datei: &Öffnen...\tStrg+O [disabled]".
  std::string DumpMenu();
  HMENU GetMenu() const { return menu_; }
  // The icon the frame paints while minimised (at first its resource id);
  // the desktop shows it as the window's icon then, since it paints no
  // minimised window itself.
  void SetIconicIcon(int icon_id);
  // The icon id the window shows now; 0 for none.
  int ShownIconId() const { return shown_icon_; }

  BOOL OnCmdMsg(UINT id, UINT code, CCmdUI* ui) override;
  bool HasCommandHandler(UINT id) const override;

  // The bars along the sides in the order they were made, each the size it
  // computes, the client area in what they leave; again on every resize.
  void RecalcLayout();
  // The client area in the frame's bar area, in pixels.
  RECT ClientRect() const;
  // The control bars' update handlers (the loop's idle moments).
  void OnIdleUpdate();

 protected:
  virtual int OnCreate() { return 0; }
  // Makes the client area before WM_CREATE (the multiple-document frame's).
  virtual void MakeClient() {}
  // The frame's menu and accelerators become those of the id (0: its own).
  void SetMenuResource(UINT id);
  // Where commands go, in order.
  virtual std::vector<CCmdTarget*> Route();
  // The default closes the frame (the program ends with its main window);
  // a derived frame may refuse by returning without it.
  void OnClose() override;
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  friend bool RouteFrameKey(HWND, int, int);
  friend class CControlBar;
  void AddBar(CControlBar* bar);
  void RemoveBar(CControlBar* bar);
  std::vector<CControlBar*> bars_;
  // The status bar, a bar along the bottom like the others (null: none).
  std::unique_ptr<CControlBar> status_bar_;
  void UpdateIndicators();
  CCmdTarget* view_ = nullptr;
  HMENU menu_ = nullptr;
  std::vector<UINT> indicators_;
  void ShowIcon();
  UINT resource_id_ = 0;
  UINT menu_id_ = 0;
  int iconic_icon_ = 0;
  int shown_icon_ = 0;
};

// A bar along a side of a frame: it computes its size, the frame lays it out.
class CControlBar : public CWnd {
 public:
  ~CControlBar() override;
  BOOL Create(CFrameWnd* frame, DWORD side, UINT id);
  DWORD Side() const { return side_; }
  // The size the bar needs (its depth across the side matters).
  virtual SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) = 0;
  // On idle: the bar sets its items from the commands' update handlers.
  virtual void OnUpdateCmdUI(CFrameWnd* target) { (void)target; }

 protected:
  // Makes what the bar shows, once its window exists.
  virtual void MakeContents() {}
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  CFrameWnd* frame_ = nullptr;

 private:
  DWORD side_ = CBRS_TOP;
};

// A bar of command buttons: a click sends its command along the frame's
// route; on idle each button takes its command's state.
class CCommandBar : public CControlBar {
 public:
  struct Button {
    UINT id;
    std::string text;
  };
  explicit CCommandBar(std::vector<Button> buttons);
  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target) override;
  bool ButtonEnabled(UINT id) const;
  bool ButtonChecked(UINT id) const;

 protected:
  void MakeContents() override;

 private:
  static constexpr int kButtonWidth = 60;
  static constexpr int kButtonHeight = 22;
  void Arrange();
  std::vector<Button> buttons_;
  std::vector<QWidget*> tools_;  // the buttons' widgets, for the runtime's own file
  std::map<UINT, bool> checked_;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
