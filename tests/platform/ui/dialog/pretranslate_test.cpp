// PreTranslateMessage: the objects of a window and of its parents see each
// key and mouse message before it is dispatched and may eat it, in every
// loop a dialog runs in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/testing/dialog_input.h"

namespace zt::ui {
namespace {

using testing::ClickWindow;
using testing::PressKeyIn;
using testing::TypeInto;

using Log = std::vector<std::string>;

constexpr int kName = 1001;  // an edit of the sample dialog 100
constexpr int kNext = 1011;  // a push button of it

// Eats Esc, the typed "x" and, while asked to, a press of the left button
// on the Next button; writes down what it ate.
struct Eater {
  Log& log;
  bool eat_clicks = true;

  BOOL Eat(HWND dialog, const MSG& msg) {
    const std::string where = std::to_string(GetDlgCtrlID(msg.hwnd));
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      log.push_back("ate Esc in " + where);
      return TRUE;
    }
    if (msg.message == WM_CHAR && msg.wParam == 'x') {
      log.push_back("ate x in " + where);
      return TRUE;
    }
    if (msg.message == WM_LBUTTONDOWN && eat_clicks && msg.hwnd == GetDlgItem(dialog, kNext)) {
      log.push_back("ate click in " + where);
      return TRUE;
    }
    return FALSE;
  }
};

class CEatingDialog : public CDialog {
 public:
  CEatingDialog(Eater& eater, CWnd* parent = nullptr) : CDialog(100, parent), eater_(eater) {
    OnCommandId(kNext, [this] { eater_.log.push_back("next"); });
  }
  BOOL PreTranslateMessage(MSG* msg) override { return eater_.Eat(m_hWnd, *msg); }

 private:
  Eater& eater_;
};

// A library's dialog in a host process with no application object: its own
// loop on a hidden dialog.
class CLibraryEatingDialog : public CEatingDialog {
 public:
  using CEatingDialog::CEatingDialog;
  INT_PTR DoModal() override {
    if (!CreateHidden(m_nIDTemplate, m_pParentWnd)) return -1;
    RunModalLoop(MLF_SHOWONIDLE);
    ShowWindow(SW_HIDE);
    DestroyWindow();
    return m_nModalResult;
  }
};

// The object a plain dialog procedure attaches to its own dialog.
class CEatingWnd : public CWnd {
 public:
  explicit CEatingWnd(Eater& eater) : eater_(eater) {}
  BOOL PreTranslateMessage(MSG* msg) override { return eater_.Eat(m_hWnd, *msg); }

 private:
  Eater& eater_;
};

Eater* g_eater = nullptr;
CEatingWnd* g_plain_object = nullptr;

INT_PTR CALLBACK_PlainProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    g_plain_object->SubclassWindow(dialog);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (LOWORD(wparam) == kNext) g_eater->log.push_back("next");
  if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, static_cast<INT_PTR>(LOWORD(wparam)));
  return TRUE;
}

class PreTranslateTest : public testing::DialogsTest {
 protected:
  Log log;
  Eater eater{log};
};

// What the steps inside each dialog do and leave in the log: the eaten Esc
// cancels nothing, the eaten "x" is never typed, the eaten press clicks
// nothing, and what is not eaten arrives as before.
void DriveEatingDialog(HWND hwnd, Eater& eater, std::string& typed) {
  PressKeyIn(GetDlgItem(hwnd, kName), VK_ESCAPE);
  EXPECT_TRUE(IsWindowVisible(hwnd)) << "the eaten Esc cancelled nothing";
  TypeInto(GetDlgItem(hwnd, kName), "axb");
  typed = WindowText(GetDlgItem(hwnd, kName));
  ClickWindow(GetDlgItem(hwnd, kNext));
  eater.eat_clicks = false;
  ClickWindow(GetDlgItem(hwnd, kNext));
  PressKeyIn(GetDlgItem(hwnd, kName), VK_RETURN);
}

TEST_F(PreTranslateTest, EachModalLoopLetsTheDialogEatKeysAndClicksBeforeTheyArrive) {
  enum class Loop { LibraryLoopWithoutApplication, DoModal, DialogBoxParam };
  for (Loop loop : {Loop::LibraryLoopWithoutApplication, Loop::DoModal, Loop::DialogBoxParam}) {
    SCOPED_TRACE(static_cast<int>(loop));
    log.clear();
    eater.eat_clicks = true;
    ASSERT_EQ(AfxGetApp(), nullptr);
    std::string typed;
    Boxes().ExpectDialog(100, [&](HWND hwnd) { DriveEatingDialog(hwnd, eater, typed); });
    INT_PTR result = 0;
    if (loop == Loop::LibraryLoopWithoutApplication) {
      CLibraryEatingDialog dialog(eater);
      result = dialog.DoModal();
    } else if (loop == Loop::DoModal) {
      CEatingDialog dialog(eater);
      result = dialog.DoModal();
    } else {
      CEatingWnd object(eater);
      g_eater = &eater;
      g_plain_object = &object;
      result = DialogBoxParam(nullptr, 100, nullptr, &CALLBACK_PlainProc, 0);
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(typed, "ab");
    EXPECT_EQ(log, (Log{"ate Esc in 1001", "ate x in 1001", "ate click in 1011", "next"}));
  }
}

// A control's own object sees its input before the dialog does; what it
// eats never reaches the dialog's.
class CControlWatcher : public CWnd {
 public:
  explicit CControlWatcher(Log& log) : log_(log) {}
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message != WM_CHAR) return FALSE;
    log_.push_back("edit " + std::string(1, static_cast<char>(msg->wParam)));
    return msg->wParam == 'q';
  }

 private:
  Log& log_;
};

class CWatchingDialog : public CDialog {
 public:
  explicit CWatchingDialog(Log& log) : CDialog(100), log_(log), watcher_(log) {}
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_CHAR) log_.push_back("dialog " + std::string(1, static_cast<char>(msg->wParam)));
    return FALSE;
  }

 protected:
  BOOL OnInitDialog() override {
    watcher_.SubclassDlgItem(kName, this);
    return CDialog::OnInitDialog();
  }

 private:
  Log& log_;
  CControlWatcher watcher_;
};

TEST_F(PreTranslateTest, TheControlsObjectComesFirstThenTheDialogs) {
  CWatchingDialog dialog(log);
  std::string typed;
  Boxes().ExpectDialog(100, [&](HWND hwnd) {
    TypeInto(GetDlgItem(hwnd, kName), "qa");
    typed = WindowText(GetDlgItem(hwnd, kName));
    PressKeyIn(GetDlgItem(hwnd, kName), VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "keys nobody eats go on as before";
  EXPECT_EQ(typed, "a");
  EXPECT_EQ(log, (Log{"edit q", "edit a", "dialog a"}));
}

// The owner of a modal dialog: it would eat every key it is offered.
class CGreedyOwner : public CWnd {
 public:
  explicit CGreedyOwner(Log& log) : log_(log) {}
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_CHAR) log_.push_back("owner");
    return msg->message == WM_CHAR;
  }

 private:
  Log& log_;
};

LRESULT PlainOwnerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

// The program's application object looks first and, by default, walks.
class CWatchingApp : public CWinApp {
 public:
  explicit CWatchingApp(Log& log) : log_(log) {}
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_CHAR && msg->wParam == 'z') {
      log_.push_back("application ate z");
      return TRUE;
    }
    return CWinApp::PreTranslateMessage(msg);
  }

 private:
  Log& log_;
};

TEST_F(PreTranslateTest, TheApplicationSeesInputFirstAndTheWalkEndsAtTheDialog) {
  ASSERT_TRUE(RegisterClass(WNDCLASS{"ZtGreedyOwner", &PlainOwnerProc}));
  CGreedyOwner owner(log);
  ASSERT_TRUE(owner.SubclassWindow(CreateWindow("ZtGreedyOwner", "Besitzer", WS_VISIBLE, 0, 0, 300, 200, nullptr, 0)));
  {
    CWatchingApp app(log);
    app.m_pMainWnd = &owner;
    CEatingDialog dialog(eater, &owner);
    std::string typed;
    Boxes().ExpectDialog(100, [&](HWND hwnd) {
      TypeInto(GetDlgItem(hwnd, kName), "azx");
      typed = WindowText(GetDlgItem(hwnd, kName));
      PressKeyIn(GetDlgItem(hwnd, kName), VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(typed, "a") << "the application ate z, the dialog x";
  }
  EXPECT_EQ(log, (Log{"application ate z", "ate x in 1001"})) << "the owner never saw the dialog's keys";
  owner.DestroyWindow();
  UnregisterClass("ZtGreedyOwner");
}

}  // namespace
}  // namespace zt::ui
