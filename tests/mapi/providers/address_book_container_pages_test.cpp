// The details pages of the address book's containers, driven offscreen as
// a person does through the support object's sheet: the rights ticked on
// the three rights pages reach the server's record, and the delete button
// of a telebook's page deletes it and closes the sheet without saving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapi/providers/ab_container.h"
#include "platform/ui/dialog/property_sheet.h"
#include "tests/mapi/providers/address_book_fixture.h"

namespace zttest {
namespace {

using zt::ui::HWND;
using zt::ui::testing::ClickTabItem;
using zt::ui::testing::ClickWindow;

// The numbers of the server calls that store and delete a telebook; their counts tell whether a
// sheet saved or deleted.
constexpr uint32_t kPutBook = 77, kDelBook = 80;

// Pages count from 0, and page 0 is the one in front when the sheet opens.
void ShowPage(HWND sheet, int page) { ClickTabItem(zt::ui::GetDlgItem(sheet, zt::ui::AFX_IDC_TAB_CONTROL), page); }

class ContainerPagesTest : public AddressBookTest {
 protected:
  // The book goes into the server's store before the logon, so the session finds it from the
  // start. The owner begins with the six lowest rights bits set, which makes a later click on one
  // of them take a right away.
  void SetUp() override {
    AddressBookTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      Telebook& old = h.store.telebooks["PB2"];
      SetText(old.record.tebu, "PB2");
      SetText(old.record.name, "Old");
      SetText(old.record.owner_user, kUser);
      old.record.permissions[0] = 0x3F;
    });
    MakeBookService();
    logon_ = Logon();
    ASSERT_NE(logon_, nullptr);
  }
  // The root container is asked for with an empty entry id, so key plays no part there. The caller
  // owns the reference returned and must release it; EXPECT_EQ does not stop on a failure, so a
  // null may come back.
  LPMAPIPROP Open(ULONG kind, const std::string& key) {
    ExactEntryId id(kind == ROOT_CONT ? std::vector<BYTE>{} : EntryIdBytes(kind, key));
    ULONG type = 0;
    LPUNKNOWN unknown = nullptr;
    EXPECT_EQ(logon_->OpenEntry(id.size, id.Id(), nullptr, 0, &type, &unknown), S_OK);
    return static_cast<LPMAPIPROP>(static_cast<void*>(unknown));
  }
  // The mail client's details: the container's details table in the sheet.
  HRESULT ShowDetails(LPMAPIPROP container, std::function<void(HWND)> person) {
    LPUNKNOWN unknown = nullptr;
    HRESULT hr = container->OpenProperty(PR_DETAILS_TABLE, &IID_IMAPITable, 0, 0, &unknown);
    EXPECT_EQ(hr, S_OK);
    if (FAILED(hr)) return hr;
    // The person's actions are registered before the sheet opens, because DoConfigPropsheet
    // returns only after it has closed. Its result then tells how the sheet was left.
    windows_.Boxes().ExpectDialog("Details", person);
    hr = BookSupport()->DoConfigPropsheet(0, 0, const_cast<char*>("Details"), reinterpret_cast<LPMAPITABLE>(unknown),
                                          container, 0);
    unknown->Release();
    return hr;
  }
  // Returns a copy of the record. Indexing adds an empty book for an unknown id, so whether a book
  // exists must be asked with count, as the delete test does.
  static ts_o_tebu StoredBook(const std::string& id) {
    return server().ReadHost<ts_o_tebu>(kHost, [&](HostState& h) { return h.store.telebooks[id].record; });
  }

  IABLogon* logon_ = nullptr;
};

TEST_F(ContainerPagesTest, TheRightsThePersonTicksAreTheRecordsThreeBytes) {
  LPMAPIPROP book = Open(TBOOK_CONT, "PB2");
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(ShowDetails(book,
                        [](HWND sheet) {
                          // The first page is in front at the start and shows the name held in the
                          // server's record.
                          EXPECT_EQ(zt::ui::WindowText(SheetControl(sheet, 1007)), "Old");
                          TypeOver(SheetControl(sheet, 1007), "New");
                          ShowPage(sheet, 1);  // the owner: no more right to change the rights
                          // The click below toggles the box, so it takes the right away only if
                          // the box is ticked now.
                          EXPECT_EQ(zt::ui::SendMessage(SheetControl(sheet, 1051), zt::ui::BM_GETCHECK, 0, 0), 1);
                          ClickWindow(SheetControl(sheet, 1051));
                          // The rights pages use the same control numbers, so the page shown last
                          // decides whose rights a click changes.
                          ShowPage(sheet, 2);  // the owner's group: read
                          ClickWindow(SheetControl(sheet, 1046));
                          ShowPage(sheet, 3);  // everybody: read and execute
                          ClickWindow(SheetControl(sheet, 1046));
                          ClickWindow(SheetControl(sheet, 1047));
                          ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
                        }),
            S_OK);
  const ts_o_tebu stored = StoredBook("PB2");
  EXPECT_STREQ(stored.name, "New");
  EXPECT_STREQ(stored.owner_user, kUser);
  // Clearing one box turns 0x3F into 0x1F, so that box stands for bit 0x20. In the bytes below,
  // control 1046 sets 0x01 and 1047 adds 0x02, giving 0x03 for everybody.
  EXPECT_EQ(static_cast<BYTE>(stored.permissions[0]), 0x1F);
  EXPECT_EQ(static_cast<BYTE>(stored.permissions[1]), 0x01);
  EXPECT_EQ(static_cast<BYTE>(stored.permissions[2]), 0x03);
  // The container that is still open must show the new name too, without being opened again.
  EXPECT_EQ(TextOf(book, PR_DISPLAY_NAME), "New");
  book->Release();
}

TEST_F(ContainerPagesTest, TheDeleteButtonDeletesTheTelebookAndClosesTheSheetWithoutSaving) {
  LPMAPIPROP root = Open(ROOT_CONT, "");
  LPMAPITABLE hierarchy = nullptr;
  ASSERT_EQ(static_cast<IABContainer*>(static_cast<void*>(root))->GetHierarchyTable(0, &hierarchy), S_OK);
  ULONG rows = 0;
  ASSERT_EQ(hierarchy->GetRowCount(0, &rows), S_OK);
  EXPECT_EQ(rows, 5u);
  LPMAPIPROP book = Open(TBOOK_CONT, "PB2");
  // Counted before the sheet opens, so that the check below concerns this sheet alone.
  const int puts = Calls(kPutBook);
  EXPECT_EQ(ShowDetails(book,
                        [](HWND sheet) {
                          // The edit leaves something that could be saved; without it, an
                          // unchanged count of put calls would prove little.
                          TypeOver(SheetControl(sheet, 1007), "Never saved");
                          // No click on OK follows: the button closes the sheet by itself, and the
                          // caller sees this as a cancel.
                          ClickWindow(SheetControl(sheet, 1058));
                        }),
            MAPI_E_USER_CANCEL);
  EXPECT_EQ(Calls(kDelBook), 1);
  EXPECT_EQ(Calls(kPutBook), puts);
  EXPECT_EQ(server().ReadHost<size_t>(kHost, [](HostState& h) { return h.store.telebooks.count("PB2"); }), 0u);
  // The table opened before the deletion is asked again and must have lost the row, so a client's
  // open list follows the change.
  ASSERT_EQ(hierarchy->GetRowCount(0, &rows), S_OK);
  EXPECT_EQ(rows, 4u);
  book->Release();
  hierarchy->Release();
  root->Release();
}

}  // namespace
}  // namespace zttest
