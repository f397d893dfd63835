// The forward dialog as a person uses it from the desk list and the fax
// view: users and user groups as targets, copying or moving; the server's
// pots are the oracle.
#include <string>
#include <vector>

#include "tests/legacy/client/frame/send_fixture.h"

namespace ztclienttest {
namespace {

constexpr int kControlKey = 2;

class ForwardTest : public SendTest {
 protected:
  CFaxView& View() { return *app_->m_pFaxView; }
  // The rows of the targets clicked, the first alone and the others with
  // the Ctrl key.
  static void ChooseTargets(HWND d, int list, const std::vector<std::string>& ids) {
    const std::vector<std::string> shown = Ids(d, list);
    bool first = true;
    for (const std::string& id : ids)
      for (std::size_t row = 0; row < shown.size(); ++row)
        if (shown[row] == id) {
          zt::ui::testing::ClickListRow(GetDlgItem(d, list), static_cast<int>(row), 1, first ? 0 : kControlKey);
          first = false;
        }
  }
  // The ids in the desk list's rows.
  static std::vector<long> RowIds(HWND d) {
    std::vector<long> ids;
    for (int row = 0; row < RowCount(d); ++row) ids.push_back(IdAt(d, row));
    return ids;
  }
  // Desk documents 1 to 5, the list open, rows 1 and 3 (documents 2 and 4)
  // forwarded to "meier" and the group "technik"; the rows left.
  std::vector<long> ForwardTwoFromTheList(bool move, const std::string& notice = "") {
    Seed(zttest::kPotDesk, 2, [](StoredDocument& d) { Pages(d, 1); });
    std::vector<long> left;
    Run(kDeskAll, [&](HWND d) {
      zt::ui::testing::ClickListRow(TreeOf(d), 1);
      zt::ui::testing::ClickListRow(TreeOf(d), 3, 1, kControlKey);
      Boxes().ExpectDialog(IDD_FORWARD, [this, move, notice](HWND f) {
        EXPECT_EQ(Ids(f, IDC_FORWARD_USERS), (std::vector<std::string>{"bauer", "carl", "dora", "meier"}));
        EXPECT_EQ(Ids(f, IDC_FORWARD_GROUPS), std::vector<std::string>{"technik"});
        ChooseTargets(f, IDC_FORWARD_USERS, {"meier"});
        ChooseTargets(f, IDC_FORWARD_GROUPS, {"technik"});
        if (move) Click(f, IDC_FORWARD_MOVE);
        if (!notice.empty()) ExpectNotice(notice);
        Click(f, IDC_FORWARD_OK);
      });
      Click(d, IDC_LIST_FORWARD);
      left = RowIds(d);
      Click(d, IDC_LIST_CANCEL);
    });
    return left;
  }
};

// With the move box the two documents leave the desk: exactly their rows
// go (they are not adjacent), the watch list and the fax view let them go;
// the target user and each member of the target group find them new.
TEST_F(ForwardTest, MovingTwoDocumentsFromTheListDeletesExactlyTheirRows) {
  LoggedIn();
  // Document 2 opened from the list, so on the watch list and shown.
  Run(kDeskAll, [](HWND d) {
    ClickRow(d, 1);
    Click(d, IDC_LIST_OK);
  });
  ASSERT_EQ(View().m_FaxId, 2);
  EXPECT_EQ(ForwardTwoFromTheList(true), (std::vector<long>{1, 3, 5}));
  EXPECT_EQ(Desk(), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(View().m_FaxId, -1) << "the shown document was closed";
  EXPECT_EQ(WatchListRows(app_->m_pViewDoclist->GetDlgItem(IDC_DOCLIST_TREE)), "");
  for (const char* user : {"meier", "carl", "dora"})
    EXPECT_EQ(Received(user), (std::vector<std::string>{"Dokument 2 neu", "Dokument 4 neu"})) << user;
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// Without the box the documents are copies: they and their rows stay.
TEST_F(ForwardTest, CopyingLeavesTheDocumentsOnTheDesk) {
  LoggedIn();
  EXPECT_EQ(ForwardTwoFromTheList(false), (std::vector<long>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Desk(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Received("meier"), (std::vector<std::string>{"Dokument 2 neu", "Dokument 4 neu"}));
}

// A forward the server refuses is reported with its document and target;
// that document stays, also with the move box, and so does its row.
TEST_F(ForwardTest, ARefusedForwardKeepsItsDocument) {
  LoggedIn();
  // The second call (document 2 to the group) is refused.
  server().SetFault("alpha", kForwardProcedure, zttest::Fault::Refuse(0).After(1).Times(1));
  EXPECT_EQ(ForwardTwoFromTheList(true, "Nicht weitergeleitet:\r\nDokument 2 an technik"),
            (std::vector<long>{1, 2, 3, 5}));
  EXPECT_EQ(Desk(), (std::vector<int32_t>{1, 2, 3, 5}));
  EXPECT_EQ(Received("meier"), (std::vector<std::string>{"Dokument 2 neu", "Dokument 4 neu"}));
  EXPECT_EQ(Received("carl"), std::vector<std::string>{"Dokument 4 neu"});
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// Forward wants a target; cancel forwards nothing.
TEST_F(ForwardTest, NoTargetOrCancelForwardsNothing) {
  LoggedIn();
  const long documents[] = {1, 0};
  long moved = 0;
  CDialogForward dialog(&Frame(), app_->m_pJournal, zttest::kPotDesk, documents, &moved);
  Boxes().ExpectDialog(IDD_FORWARD, [this](HWND f) {
    Click(f, IDC_FORWARD_MOVE);
    Boxes().ExpectBox("Nichts ausgewählt!", MB_OK, IDOK);
    Click(f, IDC_FORWARD_OK);
    EXPECT_TRUE(IsWindow(f));
    ChooseTargets(f, IDC_FORWARD_USERS, {"meier"});
    Click(f, IDC_FORWARD_CANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDC_FORWARD_CANCEL));
  EXPECT_EQ(moved, 0);
  EXPECT_TRUE(Received("meier").empty());
  EXPECT_EQ(Desk(), (std::vector<int32_t>{1, 2, 3}));
}

// A language library whose notice lines are no formats for their values
// (as a wrong or damaged one has them): the notice shows sane lines with
// the document and the target, and nothing crashes.
TEST_F(ForwardTest, AWrongLanguageLibraryStillGivesSaneNoticeLines) {
  constexpr uint32_t kDeleteDocument = 6;
  LoggedIn();
  SetLibraryFolder(ZT_TEST_LIBRARY_DIR);
  const HINSTANCE wrong = LoadLibrary("wrongfmt.dll");
  SetLibraryFolder(ZT_CLIENT_LIBRARY_DIR);
  ASSERT_NE(wrong, nullptr);
  const HINSTANCE own = AfxGetResourceHandle();
  AfxSetResourceHandle(wrong);
  // Document 1 does not reach the group; document 2 reaches both and is
  // then not deleted.
  server().SetFault("alpha", kForwardProcedure, zttest::Fault::Refuse(0).After(1).Times(1));
  server().SetFault("alpha", kDeleteDocument, zttest::Fault::Refuse(0).Times(1));
  const long documents[] = {1, 2, 0};
  long moved = 0;
  CDialogForward dialog(&Frame(), app_->m_pJournal, zttest::kPotDesk, documents, &moved);
  Boxes().ExpectDialog(IDD_FORWARD, [this](HWND f) {
    ChooseTargets(f, IDC_FORWARD_USERS, {"meier"});
    ChooseTargets(f, IDC_FORWARD_GROUPS, {"technik"});
    Click(f, IDC_FORWARD_MOVE);
    ExpectNotice("Not forwarded:\r\nDocument 1 to technik %n%s%s%s\r\n2%s%s%n Document not deleted");
    Click(f, IDC_FORWARD_OK);
  });
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDC_FORWARD_OK));
  AfxSetResourceHandle(own);
  FreeLibrary(wrong);
  EXPECT_EQ(Desk(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Boxes().Pending(), 0u);
}

}  // namespace
}  // namespace ztclienttest
