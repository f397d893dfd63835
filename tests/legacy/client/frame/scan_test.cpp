// The scanner choice as a person uses it: from the frame's "&Scanner..."
// the default scanner and scan mode stored in the user's record, from the
// fax view's "S&cannen..." a scan on a free server scanner whose document
// the next poll finds on the desk.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <QScrollBar>
#include <QTreeWidget>

#include "legacy/client/shared/scan_select_dialog.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/timers.h"
#include "common/xdr/fixed_fields.h"
#include "tests/legacy/client/frame/fax_view_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickListRow;
using zt::ui::testing::ClickWindow;

const std::vector<std::string> kScannerChoice = {"&Stammdaten", "&Scanner..."};
const std::vector<std::string> kScan = {"&Dokument", "S&cannen..."};
// Text of row 0 in the frame's scanner choice, and of the choice field when the stored scanner
// name is empty.
constexpr const char* kNoScanner = "[Kein Scanner ausgewählt]";
constexpr int kMinute = 60 * 1000;

// The static helpers read the open dialog through its window handle, so they belong inside an
// ExpectDialog handler. The server's state is reached through With, before, during or after the
// dialog.
class ScanTest : public FaxViewTest {
 protected:
  void SetUp() override {
    FaxViewTest::SetUp();
    // Kept apart from SetUp because a test that calls FreshServer has to seed the devices again.
    Prepare();
  }
  // The server's lines: four scanners (one busy, one without normal
  // resolution) and a fax line.
  void Prepare() {
    With([](HostState& h) {
      // The expected rows hold devices with features 17; fax1 with 1 and scan4 with 16 are both
      // left out, so neither value alone makes a listed scanner.
      struct Device {
        const char* name;
        int32_t features;
        const char* comment;
      } devices[] = {{"fax1", 1, "Fax"}, {"scan1", 17, "Flur"}, {"scan2", 17, "Keller"}, {"scan3", 17, "Büro"},
                     {"scan4", 16, "grob"}};
      for (const Device& d : devices) {
        ts_a_faxl_v1 device{};
        std::strcpy(device.line_id, d.name);
        std::strcpy(device.comment, d.comment);
        device.device_conf = d.features;
        h.admin.master.devices[d.name] = device;
      }
      // Being busy is kept apart from the device entry: scan3 still appears in the frame's default
      // choice but not in the fax view's scan choice.
      h.store.busy_scanners.insert("scan3");
    });
  }
  // Writes straight into the server's record, so it has to run before LoggedIn for the session to
  // see it.
  void Default(const char* scanner, short mode) {
    With([&](HostState& h) {
      ztxdr::SetFieldText(h.users[kUser].record.Scanner, scanner);
      h.users[kUser].record.Resolution = mode;
    });
  }
  // The user's stored default as "scanner/mode".
  std::string StoredDefault() {
    // Read from the server's record rather than from the dialog, so a match proves that the choice
    // was stored. With no scanner and mode 5 the text is "/5".
    std::string text;
    With([&](HostState& h) {
      const auto& r = h.users[kUser].record;
      text = ztxdr::FieldText(r.Scanner) + "/" + std::to_string(r.Resolution);
    });
    return text;
  }
  static HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_SCANSEL_LIST); }
  static std::vector<std::string> Rows(HWND dialog) {
    std::vector<std::string> rows;
    const HWND list = List(dialog);
    for (int row = 0; row < SftTree_WndProc(list, SFTTREE_GETCOUNT, 0, 0); ++row) {
      std::string line;
      for (int column = 0; column < 2; ++column) {
        // SFTTREE_GETTEXT takes a row but no column; it reads the current column, which must
        // therefore be set before each cell.
        SftTree_WndProc(list, SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(column), 0);
        char text[64] = {};
        SftTree_WndProc(list, SFTTREE_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        line += std::string(column ? "|" : "") + text;
      }
      rows.push_back(line);
    }
    return rows;
  }
  static QTreeWidget* TreeOf(HWND dialog) {
    // The handle's widget may be the tree itself or a container around it; both are tried, and
    // without a widget the result is null.
    QWidget* widget = zt::ui::WidgetOfHandle(List(dialog));
    return widget ? (qobject_cast<QTreeWidget*>(widget) ? qobject_cast<QTreeWidget*>(widget)
                                                         : widget->findChild<QTreeWidget*>())
                  : nullptr;
  }
  // The pixels the first column's widest row needs, and the column's width.
  static std::pair<int, int> FirstColumnNeedsAndHas(HWND dialog) {
    QTreeWidget* tree = TreeOf(dialog);
    // Without a tree the pair says 1 needed and 0 present, so the caller's comparison fails
    // instead of a null pointer being used.
    if (!tree) return {1, 0};
    // QTreeView makes sizeHintForColumn protected, while it is public in QAbstractItemView, hence
    // the cast.
    return {static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0), tree->columnWidth(0)};
  }
  // The columns' width together, and the width the list shows them in.
  static std::pair<int, int> ColumnsAndView(HWND dialog) {
    QTreeWidget* tree = TreeOf(dialog);
    if (!tree) return {1, 0};
    int columns = 0;
    for (int c = 0; c < tree->columnCount(); ++c) columns += tree->columnWidth(c);
    // The viewport leaves out the frame and a vertical scroll bar, so this is the width the
    // columns really have.
    return {columns, tree->viewport()->width()};
  }
  static int Current(HWND dialog) { return static_cast<int>(SftTree_WndProc(List(dialog), SFTTREE_GETCURRENT, 0, 0)); }
  static std::string Choice(HWND dialog) {
    char text[64] = {};
    GetWindowText(GetDlgItem(dialog, IDC_SCANSEL_CHOICE), text, sizeof text);
    return text;
  }
  // One digit per radio button in the order normal, fine, halftone: mode 0 shows as "100", 1 as
  // "010", 5 as "001", and the unknown mode 3 as "000".
  static std::string Ticked(HWND dialog) {
    std::string ticked;
    for (int id : {IDC_SCANSEL_NORMAL, IDC_SCANSEL_FINE, IDC_SCANSEL_HALFTONE})
      ticked += IsDlgButtonChecked(dialog, id) == BST_CHECKED ? '1' : '0';
    return ticked;
  }
};

TEST_F(ScanTest, TheDefaultChoiceListsEveryScannerBelowTheNoScannerRow) {
  // Row 0 is the no-scanner row, so row n is scan n. In the second case scan1 starts as current;
  // clicking row 0 and then the fine button still stores "/5", not "/1". In the third, mode 3
  // ticks nothing, and OK on row 3 stores "scan3/4", although scan3 is busy.
  struct Case {
    const char* what;
    const char* stored_scanner;
    short stored_mode;
    int row_clicked;          // -1: none
    int radio_clicked;        // 0: none
    int current;              // the row current at the start
    const char* ticked;       // at the start
    const char* stored;       // after OK
  } cases[] = {
      {"the stored default", "scan2", 1, -1, 0, 2, "010", "scan2/1"},
      {"the no-scanner row, whatever mode is ticked", "scan1", 0, 0, IDC_SCANSEL_FINE, 1, "100", "/5"},
      {"a mode outside the table ticks nothing and stores 4", "scan1", 3, 3, 0, 1, "000", "scan3/4"},
      {"no default", "", 5, 2, IDC_SCANSEL_NORMAL, 0, "001", "scan2/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The session keeps the user's record it read: each case logs in anew.
    FreshServer();
    Prepare();
    Default(c.stored_scanner, c.stored_mode);
    LoggedIn();
    Boxes().ExpectDialog(IDD_SCAN_SELECT, [this, &c](HWND dialog) {
      char caption[40] = {};
      GetWindowText(dialog, caption, sizeof caption);
      EXPECT_STREQ(caption, "Scanner-ID");
      EXPECT_EQ(Rows(dialog), (std::vector<std::string>{std::string(kNoScanner) + "|", "scan1|Flur", "scan2|Keller",
                                                        "scan3|Büro"}))
          << "busy ones too, not those without normal resolution";
      const auto [needs, has] = FirstColumnNeedsAndHas(dialog);
      EXPECT_LE(needs, has) << "the no-scanner row is not cut";
      const auto [columns, view] = ColumnsAndView(dialog);
      EXPECT_LE(columns, view) << "the columns fit the list: no horizontal scroll bar";
      // Two pixels of slack: with a view 200 wide, column sums from 198 to 200 pass.
      EXPECT_GE(columns, view - 2) << "and fill it";
      EXPECT_FALSE(TreeOf(dialog)->horizontalScrollBar()->isVisible());
      EXPECT_EQ(Current(dialog), c.current);
      EXPECT_EQ(Choice(dialog), *c.stored_scanner ? c.stored_scanner : kNoScanner);
      EXPECT_EQ(Ticked(dialog), c.ticked);
      if (c.row_clicked >= 0) ClickListRow(List(dialog), c.row_clicked);
      // The choice field must follow the click at once, before OK.
      if (c.row_clicked == 0) {
        EXPECT_EQ(Choice(dialog), kNoScanner);
      }
      if (c.radio_clicked) ClickWindow(GetDlgItem(dialog, c.radio_clicked));
      ClickWindow(GetDlgItem(dialog, IDC_SCANSEL_OK));
    });
    ASSERT_TRUE(Choose(kScannerChoice));
    ProcessPendingMessages();
    EXPECT_EQ(StoredDefault(), c.stored);
    EXPECT_NE(Get("ScanSel0"), "") << "the column widths are kept";
    // The client is closed before the next case replaces the server and logs in again.
    EXPECT_EQ(CloseNormally(), 0);
  }
}

TEST_F(ScanTest, AScanOnABusyScannerIsRefusedByNameAndAnAcceptedOneReachesTheDesk) {
  // The default is the busy scanner on purpose: the dialog then starts with no current row, which
  // the first OK needs to bring up its refusal.
  Default("scan3", 1);
  With([](HostState& h) { h.store.scanned_page = Page(9); });
  LoggedIn();
  ASSERT_TRUE(app_->m_pFaxView);
  Boxes().ExpectDialog(IDD_SCAN_SELECT, [this](HWND dialog) {
    char caption[40] = {};
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Default-Scanner");
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"scan1|Flur", "scan2|Keller"})) << "only the free ones";
    EXPECT_EQ(Current(dialog), -1) << "the busy default is not listed";
    Boxes().ExpectBox("Nichts ausgewählt!", MB_OK, IDOK);
    ClickWindow(GetDlgItem(dialog, IDC_SCANSEL_OK));
    // scan1 is taken meanwhile.
    With([](HostState& h) { h.store.busy_scanners.insert("scan1"); });
    // The list was filled before scan1 became busy, so row 0 still offers it and the refusal comes
    // only on OK. There is no no-scanner row here: row 0 is scan1 and row 1 is scan2.
    ClickListRow(List(dialog), 0);
    Boxes().ExpectBox("Scanner (scan1) konnte nicht reserviert werden!", MB_OK, IDOK);
    ClickWindow(GetDlgItem(dialog, IDC_SCANSEL_OK));
    EXPECT_TRUE(IsWindow(dialog)) << "the choice stays open for another";
    ClickListRow(List(dialog), 1);
    ClickWindow(GetDlgItem(dialog, IDC_SCANSEL_HALFTONE));
    ClickWindow(GetDlgItem(dialog, IDC_SCANSEL_OK));
  });
  ASSERT_TRUE(Command(kScan));
  EXPECT_EQ(StoredDefault(), "scan2/5") << "the default follows the accepted scan";
  int32_t scanned = 0;
  std::string scanner;
  With([&](HostState& h) {
    const auto& scans = h.store.Owner(kUser).scans;
    if (!scans.empty()) scanner = ztxdr::FieldText(scans.back().scanner) + " " + std::to_string(scans.back().features);
    // Working copies are skipped; an id of 0 afterwards means that no scanned document reached the
    // desk.
    for (const auto& [id, d] : h.store.Owner(kUser).documents)
      if (d.pot == zttest::kPotDesk && !d.working) scanned = id;
  });
  // 17 is the features value Prepare gave scan2.
  EXPECT_EQ(scanner, "scan2 17");
  ASSERT_NE(scanned, 0);
  // The document is already on the server's desk, but the frame learns of it only by polling;
  // moving the test clock brings the poll on without waiting.
  EXPECT_EQ(Frame().m_bNewDesktop, 0);
  zt::ui::AdvanceClock(kMinute);
  EXPECT_EQ(Frame().m_bNewDesktop, 1) << "the next poll finds the scanned document";
  OpenFromWatchList(zttest::kPotDesk, scanned, "Zentra");
  EXPECT_TRUE(ShowsPage(Page(9)));
}

}  // namespace
}  // namespace ztclienttest
