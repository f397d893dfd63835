// The document lists as a person meets them: a desk (or received or sent
// pot) of documents on the test server, the list opened through the fax
// window's menu commands, driven by clicks, keys and the scroll bar while
// its loop runs; the server's record of the blocks it was asked.
#ifndef ZT_TESTS_LEGACY_CLIENT_FRAME_DOC_LIST_FIXTURE_H
#define ZT_TESTS_LEGACY_CLIENT_FRAME_DOC_LIST_FIXTURE_H

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "legacy/client/frame/doc_list_dialog.h"
#include "legacy/client/frame/pooldoc_select_dialog.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/testing/input.h"
#include "tests/legacy/client/frame/client_fixture.h"
#include "tests/legacy/client/shared/stored_pages.h"

namespace ztclienttest {

using zttest::HostState;
using zttest::JournalBlockAsk;
using zttest::StoredDocument;

inline constexpr const char* kFailureText = "Fehler!\nEinige Operationen konnten nicht ausgefuehrt werden!";
inline constexpr const char* kNotFoundText = "Nicht gefunden!";
inline constexpr const char* kNothingChosenText = "Kein Dokument ausgewählt";
inline constexpr int kLargestStart = 2147483646;

// The menu paths of the seven list commands.
inline const std::vector<std::string> kDeskAll = {"&Dokument", "&Schreibtischdokumente", "&Alle..."};
inline const std::vector<std::string> kDeskNew = {"&Dokument", "&Schreibtischdokumente", "&Neue..."};
inline const std::vector<std::string> kDeskCommon = {"&Dokument", "&Schreibtischdokumente", "All&gemeine..."};
inline const std::vector<std::string> kEntryAll = {"&Dokument", "&Eingangsdokumente", "&Alle"};
inline const std::vector<std::string> kEntryNew = {"&Dokument", "&Eingangsdokumente", "&Neue..."};
inline const std::vector<std::string> kSendAll = {"&Dokument", "&Ausgangsdokumente", "&Alle..."};
inline const std::vector<std::string> kSendFailed = {"&Dokument", "&Ausgangsdokumente", "Mit &Fehlern..."};

class DocListTest : public ClientTest {
 protected:
  // Documents 1 to n of the user in the pot, each with the comment
  // "Dokument <id>" (or the one given), one page counted.
  void Seed(short pot, int n, const std::function<void(StoredDocument&)>& also = {}, const std::string& owner = kUser) {
    With([&](HostState& h) {
      if (!h.users.count(owner)) h.AddUser(owner, "x");
      for (int i = 0; i < n; ++i) {
        const int32_t id = h.store.AddDocument(owner, pot);
        StoredDocument& d = *h.store.Find(owner, id);
        const std::string comment = "Dokument " + std::to_string(id);
        std::strncpy(d.desk.comment, comment.c_str(), sizeof d.desk.comment - 1);
        std::strncpy(d.received.comment, comment.c_str(), sizeof d.received.comment - 1);
        std::strncpy(d.job.job.comment, comment.c_str(), sizeof d.job.job.comment - 1);
        d.desk.short1 = 1;
        d.received.pages = 1;
        d.job.job.pages = 1;
        d.desk.time = d.received.received = d.job.job.send_time = 1700000000 + id;
        if (also) also(d);
      }
    });
  }
  // n small stored pages, as a fax window can show them.
  static void Pages(StoredDocument& d, int n) {
    using zt::client::testing::Compressed;
    using zt::client::testing::StoredForm;
    const zttest::Bytes page = Compressed(StoredForm(32, 16, [](int x, int y) { return x == y; }));
    for (short number = 1; number <= n; ++number) d.pages[{number, 0}] = page;
  }
  std::vector<JournalBlockAsk> Blocks() {
    return server().ReadHost<std::vector<JournalBlockAsk>>(zttest::kHost, [](HostState& h) { return h.journal_blocks; });
  }
  void ForgetBlocks() {
    With([](HostState& h) { h.journal_blocks.clear(); });
  }
  // "start/count" of each block asked, in order.
  std::vector<std::string> BlockTexts() {
    std::vector<std::string> texts;
    for (const JournalBlockAsk& b : Blocks()) texts.push_back(std::to_string(b.start) + "/" + std::to_string(b.count));
    return texts;
  }

  // The list run by a menu command while the script drives it.
  void Run(const std::vector<std::string>& command, const std::function<void(HWND)>& script) {
    Boxes().ExpectDialog(static_cast<int>(g_nDocListTemplate), [script](HWND dialog) {
      ProcessPendingMessages();
      script(dialog);
    });
    ASSERT_TRUE(Choose(command));
    ProcessPendingMessages();
  }
  // The desk list opened as the letter paper or page insertion opens it.
  static CDocListDialog& ListOf(HWND dialog) { return *dynamic_cast<CDocListDialog*>(CWnd::FromHandlePermanent(dialog)); }

  static HWND TreeOf(HWND dialog) { return GetDlgItem(dialog, IDC_LIST_TREE); }
  static LRESULT TreeSend(HWND dialog, UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SftTree_WndProc(TreeOf(dialog), msg, wparam, lparam);
  }
  static int RowCount(HWND dialog) { return static_cast<int>(TreeSend(dialog, SFTTREE_GETCOUNT)); }
  static int TopRow(HWND dialog) { return static_cast<int>(TreeSend(dialog, SFTTREE_GETTOP)); }
  static int CurrentRow(HWND dialog) { return static_cast<int>(TreeSend(dialog, SFTTREE_GETCURRENT)); }
  static std::string Cell(HWND dialog, int row, int column) {
    TreeSend(dialog, SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(column));
    std::string text(static_cast<size_t>(TreeSend(dialog, SFTTREE_GETTEXTLENGTH, static_cast<WPARAM>(row))) + 1, '\0');
    TreeSend(dialog, SFTTREE_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
  }
  static long IdAt(HWND dialog, int row) { return std::strtol(Cell(dialog, row, 0).c_str(), nullptr, 10); }
  static std::vector<int> Selected(HWND dialog) {
    std::vector<int> rows(static_cast<size_t>(TreeSend(dialog, SFTTREE_GETSELCOUNT)));
    if (!rows.empty()) TreeSend(dialog, SFTTREE_GETSELECTED, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
    return rows;
  }
  static std::string Text(HWND dialog, int id) {
    char text[256] = {};
    GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
    return text;
  }
  static void Click(HWND dialog, int id) { zt::ui::testing::ClickWindow(GetDlgItem(dialog, id)); }
  static void ClickRow(HWND dialog, int row, int shift = 0) { zt::ui::testing::ClickListRow(TreeOf(dialog), row, 1, shift); }
  // The top row after page-up clicks on the list's scroll bar until it
  // stands at row 0 (no step there reaches the list's top notice).
  static void ScrollToTop(HWND dialog) {
    for (int i = 0; i < 200 && TopRow(dialog) > 0; ++i)
      zt::ui::testing::ClickScrollBar(TreeOf(dialog), zt::ui::testing::ScrollBarPart::PageUp);
  }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  static bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }
};

}  // namespace ztclienttest

#endif
