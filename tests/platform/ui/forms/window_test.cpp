// Windows and messages: handles, subclass chains, sent and posted messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/forms/app.h"
#include "platform/ui/testing/forms_test.h"
#include "platform/ui/window.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

// Checks the window layer from bare handles up to controls on a form. Recorder stands at the end
// of a handle's procedure chain and notes what reaches it, while KeepF2 and HearCommands are put
// in front with SetWindowLongPtr and either swallow a message or pass it on. These procedures are
// plain functions, so they keep their state in globals, which a test must set before messages flow
// through them.
class Recorder : public WindowTarget {
 public:
  std::vector<UINT> seen;
  LRESULT WindowMessage(HWND, UINT msg, WPARAM, LPARAM) override {
    seen.push_back(msg);
    return 42;
  }
};

// The procedure KeepF2 passes on to. It must be the one that was in place on the window being
// hooked, so each test that hooks a window stores it anew.
WNDPROC g_previous = nullptr;
std::vector<WPARAM> g_consumed;

// Keeps the F2 key from the window; passes everything else on.
LRESULT KeepF2(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_KEYDOWN && wparam == static_cast<WPARAM>(VK_F2)) {
    g_consumed.push_back(wparam);
    // Returning without CallWindowProc ends the chain here: neither the older procedure nor the
    // target hears of the key.
    return 0;
  }
  return CallWindowProc(g_previous, hwnd, msg, wparam, lparam);
}

TEST(WindowTest, StaleHandleResolvesToNothing) {
  Recorder target;
  HWND hwnd = CreateWindowHandle(&target);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 42);
  DestroyWindowHandle(hwnd);
  EXPECT_FALSE(IsWindow(hwnd));
  // 0 means nobody answered; the live window gave Recorder's 42 above.
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
  EXPECT_EQ(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepF2)), 0);
  EXPECT_EQ(WindowTargetOf(hwnd), nullptr);
  // The one message is the send made while the window lived.
  EXPECT_EQ(target.seen.size(), 1u);
  // A new window never gets the old handle back.
  Recorder other;
  HWND next = CreateWindowHandle(&other);
  EXPECT_NE(next, hwnd);
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
  EXPECT_TRUE(other.seen.empty());
  DestroyWindowHandle(next);
}

TEST(WindowTest, PostedMessagesArriveInOrderAndNotAfterTheWindowDied) {
  Recorder first, second;
  HWND a = CreateWindowHandle(&first);
  HWND b = CreateWindowHandle(&second);
  EXPECT_TRUE(PostMessage(a, WM_USER + 1, 0, 0));
  EXPECT_TRUE(PostMessage(b, WM_USER + 2, 0, 0));
  EXPECT_TRUE(PostMessage(a, WM_USER + 3, 0, 0));
  // b dies with its message still queued; the dispatch below must drop that message and still
  // deliver both of a's, in order.
  DestroyWindowHandle(b);
  EXPECT_TRUE(first.seen.empty()) << "posting delivers nothing at once";
  DispatchPostedMessages();
  EXPECT_EQ(first.seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 3}));
  EXPECT_TRUE(second.seen.empty());
  EXPECT_FALSE(HasPostedMessages());
  DestroyWindowHandle(a);
}

TEST(WindowTest, SubclassChainCallsThePreviousProcedure) {
  Recorder target;
  HWND hwnd = CreateWindowHandle(&target);
  // SetWindowLongPtr returns the procedure it replaces, which is the link KeepF2 needs to pass
  // messages on.
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepF2)));
  ASSERT_NE(g_previous, nullptr);
  EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&KeepF2));
  g_consumed.clear();
  EXPECT_EQ(SendMessage(hwnd, WM_KEYDOWN, VK_F2, 0), 0);
  // F3 goes through KeepF2 to Recorder, whose 42 comes back along the same way.
  EXPECT_EQ(SendMessage(hwnd, WM_KEYDOWN, VK_F3, 0), 42);
  EXPECT_EQ(g_consumed, std::vector<WPARAM>{static_cast<WPARAM>(VK_F2)});
  EXPECT_EQ(target.seen, std::vector<UINT>{WM_KEYDOWN});
  // Returns the slot's former value, 0 on a new window.
  EXPECT_EQ(SetWindowLongPtr(hwnd, GWLP_USERDATA, 7), 0);
  EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), 7);
  DestroyWindowHandle(hwnd);
}

class SubclassTest : public testing::FormsTest {};

WNDPROC g_form_previous = nullptr;
// Points at a vector local to the test, so it must be set before the form gets a WM_COMMAND.
std::vector<std::string>* g_commands_seen = nullptr;
bool g_keep_clicks = false;

// Hears the form's notifications; keeps them from the form when asked.
LRESULT HearCommands(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_COMMAND) {
    // The high word of wparam holds the notification code and lparam the handle of the control
    // that sent it.
    g_commands_seen->push_back(std::to_string(HIWORD(wparam)) + " from " +
                               WindowClassName(reinterpret_cast<HWND>(lparam)) + " " +
                               WindowText(reinterpret_cast<HWND>(lparam)));
    // The Click event is raised further down the chain, so returning here suppresses it.
    if (g_keep_clicks) return 0;
  }
  return CallWindowProc(g_form_previous, hwnd, msg, wparam, lparam);
}

TEST_F(SubclassTest, TheFormsSubclassSeesAButtonsClickBeforeTheClickEvent) {
  Log log;
  LoggingForm form("frmClick", log);
  CommandButton* ok = nullptr;
  form.design = [&](LoggingForm& f) {
    ok = f.Make<CommandButton>("cmdOK", {120, 120, 1200, 400});
    ok->Caption("&OK");
    ok->Click = [&] { log.push_back("Click"); };
  };
  form.Show();
  std::vector<std::string> seen;
  g_commands_seen = &seen;
  g_keep_clicks = false;
  g_form_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(form.hWnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HearCommands)));
  log.clear();
  testing::Click(*ok);
  EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(BN_CLICKED) + " from CommandButton &OK"}));
  EXPECT_EQ(log, (Log{"Click"}));
  // A subclass that keeps the notification keeps the click.
  g_keep_clicks = true;
  log.clear();
  testing::Click(*ok);
  // seen is not cleared between the clicks: one entry from each.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_TRUE(log.empty());
}

TEST_F(SubclassTest, SubclassedTextBoxConsumesTypedKeyDownAndPassesOthers) {
  Log log;
  LoggingForm form("frmSub", log);
  TextBox* edit = nullptr;
  form.design = [&](LoggingForm& f) {
    edit = f.Make<TextBox>("edtName", {120, 120, 2400, 300});
    edit->KeyDown = [&](int& code, int) { log.push_back("KeyDown " + std::to_string(code)); };
    edit->KeyPress = [&](int& ascii) { log.push_back("KeyPress " + std::to_string(ascii)); };
  };
  form.Show();
  g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(edit->hWnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepF2)));
  // Shared with the other test that uses KeepF2, so old entries must go before counting.
  g_consumed.clear();
  log.clear();
  testing::PressKey(*edit, VK_F2);
  EXPECT_EQ(g_consumed.size(), 1u);
  EXPECT_TRUE(log.empty()) << "the consumed key raises no event";
  testing::Type(*edit, "a");
  // KeyDown carries the key's code, 65 for the A key whatever the case; KeyPress carries the
  // character, 97 for a small a.
  EXPECT_EQ(log, (Log{"KeyDown 65", "KeyPress 97"}));
  EXPECT_EQ(edit->Text(), "a");
  // The main keyboard's plus and minus keys have codes of their own.
  log.clear();
  testing::Type(*edit, "+-");
  EXPECT_EQ(log, (Log{"KeyDown 187", "KeyPress 43", "KeyDown 189", "KeyPress 45"}));
  EXPECT_EQ(edit->Text(), "a+-");
  // A key sent by code reaches the control's events through the same chain.
  log.clear();
  SendMessage(edit->hWnd(), WM_KEYDOWN, 1, 0);
  // No KeyPress follows, because only the key-down message was sent.
  EXPECT_EQ(log, (Log{"KeyDown 1"}));
}

TEST_F(SubclassTest, ControlHandlesGoStaleWhenTheFormUnloads) {
  Log log;
  LoggingForm form("frmStale", log);
  TextBox* edit = nullptr;
  form.design = [&](LoggingForm& f) { edit = f.Make<TextBox>("edtName", {120, 120, 2400, 300}); };
  form.Show();
  // Both handles are taken while the form is loaded, as the controls must not be asked for them
  // after Unload.
  HWND control = edit->hWnd();
  HWND window = form.hWnd();
  EXPECT_TRUE(IsWindow(control));
  EXPECT_TRUE(IsWindow(window));
  form.Unload();
  EXPECT_FALSE(IsWindow(control));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(SendMessage(control, WM_KEYDOWN, VK_F2, 0), 0);
  ProcessPendingMessages();
}

}  // namespace
}  // namespace zt::ui
