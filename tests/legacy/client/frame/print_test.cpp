// Printing the fax view's document as a person does: the printer choice
// with its checks, a server printer (the server's print records), a local
// printer as a PDF file read back with poppler's tools, the progress
// dialog's Cancel, and the frame's printer choice without a document.
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <string>
#include <vector>

#include "legacy/client/shared/print_progress_dialog.h"
#include "legacy/client/shared/print_select_dialog.h"
#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/qt_internal.h"
#include "common/xdr/fixed_fields.h"
#include "tests/legacy/client/frame/fax_view_fixture.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/ui/dialog/pdf_pages.h"
#include "tests/server/printouts.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickWindow;
using zt::ui::testing::PressKeyIn;
using zt::ui::testing::TypeInto;

const std::vector<std::string> kPrint = {"&Dokument", "D&rucken...\tStrg+P"};
const std::vector<std::string> kPrinterChoice = {"&Stammdaten", "&Drucker..."};
constexpr const char* kInvalid = "Ungültige Eingabe";
constexpr uint32_t kPageBlock = 59;
constexpr int kPageWidth = 64;
constexpr int kPageHeight = 40;
// Coarse enough to render quickly, fine enough for a 64-pixel page.
constexpr int kRenderDpi = 100;

// A page whose ink box is the whole page (a frame), so its printed place
// shows in the rendered PDF, and whose inside differs by its seed.
bool FramedInk(int seed, int x, int y) {
  return x == 0 || y == 0 || x == kPageWidth - 1 || y == kPageHeight - 1 || InkOf(seed, x, y);
}
zttest::Bytes FramedPage(int seed) {
  return Compressed(StoredForm(kPageWidth, kPageHeight, [seed](int x, int y) { return FramedInk(seed, x, y); }));
}

// A field's text replaced as a person replaces it: to its end, erased, typed.
void Retype(HWND field, const std::string& text) {
  ClickWindow(field);
  PressKeyIn(field, VK_END);
  for (int i = 0; i < 8; ++i) PressKeyIn(field, VK_BACK);
  TypeInto(field, text);
}

class PrintTest : public FaxViewTest {
 protected:
  void SetUp() override {
    FaxViewTest::SetUp();
    With([](HostState& h) {
      for (const char* name : {"laser1", "laser2"}) ztxdr::SetFieldText(h.store.printers[name].name, name);
    });
  }
  // A received document of three framed pages, opened in the fax view.
  int32_t OpenThreePages() {
    const int32_t id = Document(zttest::kPotReceived, {FramedPage(1), FramedPage(2), FramedPage(3)}, "Drei");
    LoggedIn();
    OpenFromWatchList(zttest::kPotReceived, id, "Drei");
    return id;
  }
  // The print records of the server as "owner:id pot first-last printer xcopies".
  std::vector<std::string> Printed() {
    std::vector<std::string> lines;
    With([&](HostState& h) {
      for (const zttest::Printout& p : zttest::Printouts(h))
        lines.push_back(p.owner + ":" + std::to_string(p.request.faxid) + " " + std::to_string(p.request.pot) + " " +
                        std::to_string(p.request.first_page) + "-" + std::to_string(p.request.last_page) + " " +
                        ztxdr::FieldText(p.request.printer) + " x" + std::to_string(p.request.copies));
    });
    return lines;
  }
  std::string Pdf(const std::string& name) const { return scratch_.PathOf(name); }
  // The rendered page of the PDF against the framed page of that seed:
  // scaled into the printable area, its pixels those of that page (at the
  // rendering's resolution a pixel or so at the edges of the enlarged ones
  // may go either way) and not those of the other seeds.
  void ExpectPdfPage(const std::string& pdf, int page, int seed, int others = 3) {
    SCOPED_TRACE("PDF page " + std::to_string(page));
    const Raster raster = RenderPdfPage(pdf, page, kRenderDpi);
    const InkBox box = InkBoxOf(raster);
    ASSERT_GT(box.width, 0);
    EXPECT_GT(box.width, raster.width * 3 / 4) << "scaled into the printable width";
    EXPECT_GT(box.height, raster.height * 3 / 4) << "and height";
    for (int other = 1; other <= others; ++other) {
      const Reduced reduced = ReduceAndCompare(raster, box.left, box.top, box.width, box.height, kPageWidth,
                                               kPageHeight, [other](int x, int y) { return FramedInk(other, x, y); });
      if (other == seed)
        EXPECT_LE(reduced.mismatched, kPageWidth * kPageHeight / 100) << reduced.black_expected << " black expected";
      else
        EXPECT_GT(reduced.mismatched, kPageWidth * kPageHeight / 10) << "not the page of seed " << other;
    }
  }

  ScratchDir scratch_{"zt_client_print"};
};

TEST_F(PrintTest, ThePrinterChoiceRefusesARangeOrCopiesOutsideTheirBounds) {
  struct Case {
    const char* what;
    const char* first;
    const char* last;
    const char* copies;
    int refused;  // the field that gets the focus
  } cases[] = {
      {"first below 1", "0", "3", "1", IDC_PRINTSEL_FIRST},
      {"first above last", "3", "2", "1", IDC_PRINTSEL_FIRST},
      {"last above the count", "1", "4", "1", IDC_PRINTSEL_LAST},
      {"no copies", "1", "3", "0", IDC_PRINTSEL_COPIES},
      {"101 copies", "1", "3", "101", IDC_PRINTSEL_COPIES},
      {"no number", "1", "x", "1", IDC_PRINTSEL_LAST},
  };
  OpenThreePages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boxes().ExpectDialog(IDD_PRINT_SELECT, [this, &c](HWND dialog) {
      Retype(GetDlgItem(dialog, IDC_PRINTSEL_FIRST), c.first);
      Retype(GetDlgItem(dialog, IDC_PRINTSEL_LAST), c.last);
      Retype(GetDlgItem(dialog, IDC_PRINTSEL_COPIES), c.copies);
      Boxes().ExpectBox(kInvalid, MB_OK, IDOK);
      ClickWindow(GetDlgItem(dialog, IDC_PRINTSEL_OK));
      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.refused));
      EXPECT_TRUE(IsWindow(dialog)) << "the choice stays open";
      ClickWindow(GetDlgItem(dialog, IDC_PRINTSEL_CANCEL));
    });
    ASSERT_TRUE(Command(kPrint));
  }
  EXPECT_TRUE(Printed().empty());
  EXPECT_FALSE(bRPCSemaphore);
}

TEST_F(PrintTest, AServerPrintHandsTheServerTheDocumentRangePrinterAndCopies) {
  const int32_t id = OpenThreePages();
  Boxes().ExpectDialog(IDD_PRINT_SELECT, [](HWND dialog) {
    EXPECT_EQ(ListBoxLines(GetDlgItem(dialog, IDC_PRINTSEL_PRINTERS)), (std::vector<std::string>{"laser1", "laser2"}));
    char text[16] = {};
    GetWindowText(GetDlgItem(dialog, IDC_PRINTSEL_LAST), text, sizeof text);
    EXPECT_STREQ(text, "3") << "the whole document is proposed";
    zt::ui::testing::ClickListRow(GetDlgItem(dialog, IDC_PRINTSEL_PRINTERS), 1);
    Retype(GetDlgItem(dialog, IDC_PRINTSEL_FIRST), "2");
    Retype(GetDlgItem(dialog, IDC_PRINTSEL_COPIES), "4");
    ClickWindow(GetDlgItem(dialog, IDC_PRINTSEL_OK));
  });
  ASSERT_TRUE(Command(kPrint));
  EXPECT_EQ(Printed(), std::vector<std::string>{std::string(kUser) + ":" + std::to_string(id) + " 1 2-3 laser2 x4"});
  EXPECT_FALSE(bRPCSemaphore);
}

TEST_F(PrintTest, ThreePagesInTwoCopiesGiveSixPdfPagesInTheirOrder) {
  OpenThreePages();
  const std::string pdf = Pdf("drei.pdf");
  Boxes().ExpectDialog(IDD_PRINT_SELECT, [this, pdf](HWND dialog) {
    Boxes().ExpectPrintDialog(pdf, 0, 0, 2);
    ClickWindow(GetDlgItem(dialog, IDC_PRINTSEL_LOCAL));
  });
  ASSERT_TRUE(Command(kPrint));
  ASSERT_EQ(Boxes().PrintDialogsShown().size(), 1u);
  const zt::ui::PrintRequest& asked = Boxes().PrintDialogsShown()[0];
  EXPECT_TRUE(asked.page_range);
  EXPECT_EQ(asked.min_page, 1);
  EXPECT_EQ(asked.max_page, 3);
  EXPECT_EQ(asked.copies, 1);
  const PdfInfo info = ReadPdfInfo(pdf);
  EXPECT_EQ(info.pages, 6);
  EXPECT_EQ(info.title, "Zentra");
  for (int page = 1; page <= 6; ++page) ExpectPdfPage(pdf, page, (page - 1) % 3 + 1);
  EXPECT_EQ(FindWindow(nullptr, "Zentra Druck"), nullptr) << "the progress dialog is gone";
  EXPECT_TRUE(Printed().empty()) << "nothing went to a server printer";
}

// The person watching the progress dialog clicks its Cancel once the page
// line shows the page: the click waits until the printing next lets
// messages be handled. The watcher looks again at every such moment.
constexpr UINT kWatch = WM_USER + 77;
std::string g_cancel_at;
// What the watcher saw of the progress dialog: the active window, standing
// above this window.
struct ProgressSeen {
  bool active = false;
  std::string above;
  std::string printer;  // the printer line
};
ProgressSeen g_seen;
ProgressSeen SeenOf(HWND progress) {
  ProgressSeen seen;
  QWidget* widget = zt::ui::WidgetOfHandle(progress);
  if (!widget || !widget->windowHandle()) return seen;
  seen.active = QApplication::activeWindow() == widget;
  if (QWindow* below = widget->windowHandle()->transientParent()) seen.above = below->title().toStdString();
  char printer[80] = {};
  GetWindowText(GetDlgItem(progress, IDC_PRINT_PRINTER), printer, sizeof printer);
  seen.printer = printer;
  return seen;
}
LRESULT CALLBACK_Watcher(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != kWatch) return zt::ui::DefWindowProc(hwnd, msg, wparam, lparam);
  const HWND progress = FindWindow(nullptr, "Zentra Druck");
  char line[40] = {};
  if (progress) GetWindowText(GetDlgItem(progress, IDC_PRINT_PAGE), line, sizeof line);
  if (progress && g_cancel_at == line) {
    g_seen = SeenOf(progress);
    zt::ui::testing::PostClick(GetDlgItem(progress, IDC_PRINT_CANCEL));
  } else {
    PostMessage(hwnd, kWatch, 0, 0);
  }
  return 0;
}

TEST_F(PrintTest, ACancelInTheProgressDialogStopsBeforeTheNextPageAndAbortsTheJob) {
  OpenThreePages();
  RegisterClass(WNDCLASS{"ZtPrintWatcher", &CALLBACK_Watcher, nullptr});
  const HWND watcher = CreateWindow("ZtPrintWatcher", "", 0, 0, 0, 1, 1, nullptr, 0);
  ASSERT_NE(watcher, nullptr);
  g_cancel_at = "Seite Nr.2";
  const std::string pdf = Pdf("abgebrochen.pdf");
  const size_t mark = CallMark();
  Boxes().ExpectDialog(IDD_PRINT_SELECT, [this, pdf, watcher](HWND dialog) {
    Boxes().ExpectPrintDialog(pdf);
    PostMessage(watcher, kWatch, 0, 0);
    ClickWindow(GetDlgItem(dialog, IDC_PRINTSEL_LOCAL));
  });
  ASSERT_TRUE(Command(kPrint));
  EXPECT_TRUE(g_seen.active) << "the progress dialog is the active window";
  EXPECT_EQ(g_seen.above, "Dokument") << "it stands above the printer choice, which stays up";
  EXPECT_EQ(g_seen.printer, "Drucker: abgebrochen.pdf") << "it names the printer chosen";
  EXPECT_EQ(CallsSince(mark, {kPageBlock}).size(), 2u) << "page 3 was never fetched";
  EXPECT_FALSE(std::filesystem::exists(pdf)) << "the aborted job leaves no output";
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.path()));
  EXPECT_EQ(FindWindow(nullptr, "Zentra Druck"), nullptr);
  DestroyWindow(watcher);
  EXPECT_FALSE(bRPCSemaphore);
}

TEST_F(PrintTest, AnEditedDeskDocumentPrintedAfterNoPrintsWhatTheServerHolds) {
  const int32_t id = Document(zttest::kPotDesk, {FramedPage(4)}, "Entwurf");
  LoggedIn();
  OpenFromWatchList(zttest::kPotDesk, id, "Entwurf");
  ASSERT_TRUE(PageShown());
  EditShownPage();
  const std::string pdf = Pdf("entwurf.pdf");
  Boxes().ExpectBox("Dokument speichern?", MB_YESNOCANCEL, IDNO);
  Boxes().ExpectDialog(IDD_PRINT_SELECT, [this, pdf](HWND dialog) {
    Boxes().ExpectPrintDialog(pdf);
    ClickWindow(GetDlgItem(dialog, IDC_PRINTSEL_LOCAL));
  });
  ASSERT_TRUE(Command(kPrint));
  EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
  ExpectPdfPage(pdf, 1, 4, 4);
  EXPECT_EQ(View().m_bDocChanged, 1) << "the edits stay in the window";
  // Cancel prints nothing.
  Boxes().ExpectBox("Dokument speichern?", MB_YESNOCANCEL, IDCANCEL);
  ASSERT_TRUE(Command(kPrint));
  EXPECT_FALSE(bRPCSemaphore);
  Boxes().ExpectBox("Dokument speichern?", MB_YESNOCANCEL, IDNO);
  EXPECT_EQ(CloseNormally(), 0);
}

TEST_F(PrintTest, WithoutDocumentInformationNoPrinterChoiceOpens) {
  OpenThreePages();
  server().SetFault("alpha", kInformation, Fault::SystemError().Times(1));
  Boxes().ExpectBox(kFailure, MB_OK, IDOK);
  ASSERT_TRUE(Command(kPrint));
  server().ClearFaults();
  EXPECT_TRUE(Boxes().PrintDialogsShown().empty());
  EXPECT_FALSE(bRPCSemaphore);
}

TEST_F(PrintTest, TheFramesPrinterChoiceListsTheServersPrintersAndPrintsNothing) {
  LoggedIn();
  Boxes().ExpectDialog(IDD_PRINT_SELECT, [](HWND dialog) {
    EXPECT_EQ(ListBoxLines(GetDlgItem(dialog, IDC_PRINTSEL_PRINTERS)), (std::vector<std::string>{"laser1", "laser2"}));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_PRINTSEL_FIRST))) << "no page range without a document";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_PRINTSEL_LAST)));
    ClickWindow(GetDlgItem(dialog, IDC_PRINTSEL_OK));
  });
  ASSERT_TRUE(Choose(kPrinterChoice));
  ProcessPendingMessages();
  const std::string pdf = Pdf("leer.pdf");
  Boxes().ExpectDialog(IDD_PRINT_SELECT, [this, pdf](HWND dialog) {
    Boxes().ExpectPrintDialog(pdf);
    ClickWindow(GetDlgItem(dialog, IDC_PRINTSEL_LOCAL));
  });
  ASSERT_TRUE(Choose(kPrinterChoice));
  ProcessPendingMessages();
  EXPECT_FALSE(Boxes().PrintDialogsShown().at(0).page_range);
  EXPECT_TRUE(Printed().empty());
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.path())) << "the job was aborted, leaving no output";
  EXPECT_TRUE(TakeMessageBeeps().empty());
  EXPECT_FALSE(bRPCSemaphore);
}

}  // namespace
}  // namespace ztclienttest
