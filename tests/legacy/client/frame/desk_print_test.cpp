// The desk list's printing as a person gives it: "&Journaldruck", the
// journal of the whole desk on a server printer (fax pages composed in the
// client, stored in a print document, printed once and deleted) and on a
// local printer as a PDF file, with its page layout; and "D&rucken" of
// several documents on a local printer.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "legacy/client/shared/page_bitmap.h"
#include "legacy/client/shared/print_progress_dialog.h"
#include "legacy/client/shared/print_select_dialog.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/dialog/printing.h"
#include "common/xdr/fixed_fields.h"
#include "tests/legacy/client/frame/doc_list_fixture.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/ui/dialog/pdf_pages.h"
#include "tests/server/printouts.h"

namespace ztclienttest {
namespace {

using zt::client::testing::Decompressed;
using zt::imaging::BITMAPHANDLE;

// Print documents are stored under this owner, so what it still holds after a run shows whether
// the client deleted them.
constexpr const char* kPrintOwner = ".winpr";
constexpr uint32_t kMakeDocument = 3;
constexpr uint32_t kDeleteDocument = 6;
constexpr uint32_t kPrintDocument = 53;
constexpr uint32_t kPutPageBlock = 60;
constexpr int kPageWidth = 1728;
constexpr int kPageHeight = 2287;
// Passed as a negative font height, which in GDI means the height of the characters without the
// internal leading.
constexpr int kServerFont = 24;

// The caller owns the font and deletes it. The face has a fixed pitch, so the cell of one letter
// serves for every column.
HFONT JournalFont(LONG height) {
  LOGFONT description;
  description.lfHeight = height;
  description.lfWeight = FW_NORMAL;
  std::strcpy(description.lfFaceName, "Courier New");
  return CreateFontIndirect(&description);
}

// The cell of "X" in the font on a context.
SIZE CellOf(HDC dc, HFONT font) {
  // The old font is put back so that the caller may delete its font while the context lives on.
  const HFONT previous = SelectObject(dc, font);
  SIZE cell{};
  GetTextExtentPoint32(dc, "X", 1, &cell);
  SelectObject(dc, previous);
  return cell;
}

// A fax page with texts drawn at cells as the journal draws them, in the
// stored form's rows (top down, 1 black) with a row of bytes each.
struct DrawnPage {
  std::vector<uint8_t> rows;
  int row_bytes = (kPageWidth + 7) / 8;
  // The lowest bit of a byte is its leftmost pixel: x = 10 is bit 2 of byte 1. Nothing is checked
  // here, so callers have to stay inside the page and make sure the rows are complete.
  bool Ink(int x, int y) const { return (rows[static_cast<size_t>(y) * row_bytes + x / 8] >> (x % 8)) & 1; }
};
// The expected page takes the same way as the journal's: drawn on a bitmap, converted to the
// compressed fax form and unpacked again. Whatever the conversion does to the pixels is then the
// same on both sides, and the two can be compared bit by bit.
DrawnPage Draw(const std::vector<std::pair<POINT, std::string>>& texts) {
  BITMAPHANDLE page{};
  EXPECT_TRUE(CreateEmptyBitmap(&page, kPageWidth, kPageHeight));
  const HDC dc = zt::imaging::L_CreateLeadDC(&page);
  const HFONT font = JournalFont(-kServerFont);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  for (const auto& [at, text] : texts) TextOut(dc, at.x, at.y, text.c_str(), static_cast<int>(text.size()));
  // The context goes first, since the font is still selected in it.
  DeleteDC(dc);
  DeleteObject(font);
  page_dat stored{};
  EXPECT_TRUE(ConvertLeadToCompressedFax(&stored, &page, 0));
  FreeBitmap(&page);
  DrawnPage drawn;
  const zttest::Bytes form = Decompressed(reinterpret_cast<const uint8_t*>(stored.page_dat_val), stored.page_dat_len);
  std::free(stored.page_dat_val);
  // The form begins with width and height, four bytes each; the rows follow from byte 8.
  drawn.rows.assign(form.begin() + 8, form.end());
  return drawn;
}

// Each test seeds documents, logs in and then runs the journal through OnServer() or Locally(),
// which both go through Journal() and differ only in the button they click. The results are read
// back from the server's record of printouts and calls, or from the PDF in the scratch folder.
class DeskPrintTest : public DocListTest {
 protected:
  void SetUp() override {
    DocListTest::SetUp();
    Prepare();
  }
  // The pseudo-owner of print documents and a printer on the fresh host.
  void Prepare() {
    // The host's store starts without these, so a test that calls FreshServer() has to call
    // Prepare() again before it prints.
    With([](HostState& h) {
      h.AddUser(kPrintOwner, "");
      ztxdr::SetFieldText(h.store.printers["laser1"].name, "laser1");
    });
  }
  // The server's cell and lines a page, measured as the journal measures.
  static SIZE ServerCell() {
    BITMAPHANDLE page{};
    CreateEmptyBitmap(&page, kPageWidth, kPageHeight);
    const HDC dc = zt::imaging::L_CreateLeadDC(&page);
    const HFONT font = JournalFont(-kServerFont);
    // CellOf() has put the old font back, so the font can be deleted before the context here.
    const SIZE cell = CellOf(dc, font);
    DeleteObject(font);
    DeleteDC(dc);
    FreeBitmap(&page);
    return cell;
  }
  // The journal run from the desk list with the choice answered.
  void Journal(const std::function<void(HWND)>& choose) {
    // The answer to the print choice is registered before the click, because the choice runs
    // inside it. The list is checked afterwards, while it is still open, and then cancelled so
    // that Run() can return.
    Run(kDeskAll, [&, this](HWND d) {
      Boxes().ExpectDialog(IDD_PRINT_SELECT, choose);
      Click(d, IDC_LIST_JOURNAL);
      EXPECT_TRUE(IsWindowEnabled(d)) << "the list is enabled again";
      Click(d, IDC_LIST_CANCEL);
    });
  }
  void OnServer() {
    // No printer is picked; the choice is expected to stand on "laser1", the one printer Prepare()
    // adds.
    Journal([](HWND choice) { zt::ui::testing::ClickWindow(GetDlgItem(choice, IDC_PRINTSEL_OK)); });
  }
  void Locally(const std::string& pdf, const std::function<void()>& meanwhile = {}) {
    Journal([&, this](HWND choice) {
      // The answer to the system's print dialog has to be waiting before the Local button is
      // clicked. What is passed as meanwhile runs just before that click, so a message it posts is
      // handled once printing runs a message loop.
      Boxes().ExpectPrintDialog(pdf);
      if (meanwhile) meanwhile();
      zt::ui::testing::ClickWindow(GetDlgItem(choice, IDC_PRINTSEL_LOCAL));
    });
  }
  std::vector<zttest::Printout> Printed() {
    std::vector<zttest::Printout> printed;
    With([&](HostState& h) { printed = zttest::Printouts(h); });
    return printed;
  }
  int PrintDocumentsLeft() {
    return server().ReadHost<int>(zttest::kHost, [](HostState& h) {
      return static_cast<int>(h.store.Owner(kPrintOwner).documents.size());
    });
  }
  // Only making, printing and deleting are listed, in the order of the calls. Page blocks are left
  // out because their number grows with the pages. The mark is the length of the call log taken
  // earlier with Mark().
  std::vector<uint32_t> CallsSince(size_t mark) {
    std::vector<uint32_t> seen;
    With([&](HostState& h) {
      for (size_t i = mark; i < h.calls.size(); ++i)
        if (h.calls[i].program == "alpha" && (h.calls[i].procedure == kMakeDocument ||
                                              h.calls[i].procedure == kPrintDocument ||
                                              h.calls[i].procedure == kDeleteDocument))
          seen.push_back(h.calls[i].procedure);
    });
    return seen;
  }
  size_t Mark() {
    return server().ReadHost<size_t>(zttest::kHost, [](HostState& h) { return h.calls.size(); });
  }
  ScratchDir scratch_{"zt_journal"};
};

TEST_F(DeskPrintTest, TheServerJournalHoldsLMinusSevenDocumentsAPage) {
  // L is the number of whole lines on a page. Two lines stay empty at the top, three hold the
  // title, the date and the column names, and two stay empty at the bottom, which leaves L - 7 for
  // documents. With a cell 27 high, L would be 2287 / 27 = 84, so 77 documents fill one page and
  // the 78th starts a second.
  const int lines = kPageHeight / ServerCell().cy;
  struct Case {
    int documents;
    size_t pages;
  } cases[] = {{0, 1}, {lines - 7, 1}, {lines - 6, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.documents);
    // Every case gets its own server, so printouts and documents of the case before are not
    // counted.
    FreshServer();
    Prepare();
    Seed(zttest::kPotDesk, c.documents);
    LoggedIn();
    const size_t mark = Mark();
    OnServer();
    const std::vector<zttest::Printout> printed = Printed();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].owner, kPrintOwner);
    EXPECT_EQ(printed[0].request.pot, zttest::kPotDesk);
    EXPECT_EQ(printed[0].request.first_page, 1);
    EXPECT_EQ(printed[0].request.last_page, static_cast<short>(c.pages));
    EXPECT_EQ(printed[0].request.copies, 1);
    EXPECT_EQ(ztxdr::FieldText(printed[0].request.printer), "laser1");
    EXPECT_EQ(printed[0].pages.size(), c.pages);
    EXPECT_EQ(CallsSince(mark), (std::vector<uint32_t>{kMakeDocument, kPrintDocument, kDeleteDocument}))
        << "made, printed once and deleted";
    EXPECT_EQ(PrintDocumentsLeft(), 0);
    EXPECT_EQ(CloseNormally(), 0);
  }
}

TEST_F(DeskPrintTest, TheHeaderAndADocumentLineStandAtTheirCells) {
  Seed(zttest::kPotDesk, 1);
  LoggedIn();
  OnServer();
  const std::vector<zttest::Printout> printed = Printed();
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_EQ(printed[0].pages.count({1, 0}), 1u);
  const zttest::Bytes& stored = printed[0].pages.at({1, 0});
  const zttest::Bytes form = Decompressed(stored.data(), stored.size());
  ASSERT_GE(form.size(), 8u);
  // Both numbers are stored with the high byte first: 1728 is 00 00 06 C0.
  EXPECT_EQ((form[0] << 24) | (form[1] << 16) | (form[2] << 8) | form[3], kPageWidth);
  EXPECT_EQ((form[4] << 24) | (form[5] << 16) | (form[6] << 8) | form[7], kPageHeight);
  DrawnPage journal;
  journal.rows.assign(form.begin() + 8, form.end());
  // Ink() reads without a bounds check, so a short page must stop the test here; 216 bytes a row
  // times 2287 rows are needed.
  ASSERT_GE(journal.rows.size(), static_cast<size_t>(journal.row_bytes) * kPageHeight);

  const SIZE cell = ServerCell();
  auto at = [&](int column, int line) { return POINT{column * cell.cx, line * cell.cy}; };
  // Seed() gives document n the time 1700000000 + n, and this is document 1.
  const long time = 1700000001;
  const std::vector<std::pair<POINT, std::string>> texts = {
      {at(6, 2), "Zentra professional / Benutzer bauer / Host 127.0.0.1"},
      {at(6, 4), "Nummer"}, {at(13, 4), "Benutzer"}, {at(23, 4), "Erstellungszeit"}, {at(43, 4), "Allg"},
      {at(48, 4), "Kommentar"}, {at(78, 4), "###"},
      {at(6, 5), "1"}, {at(13, 5), "bauer"}, {at(23, 5), DateText(time) + " " + TimeText(time)}, {at(43, 5), "-"},
      {at(48, 5), "Dokument 1"}, {at(78, 5), "1"}};
  const DrawnPage expected = Draw(texts);
  for (int line : {2, 4, 5}) {
    SCOPED_TRACE("line " + std::to_string(line));
    long ink = 0, differ = 0;
    for (int y = line * cell.cy; y < (line + 1) * cell.cy; ++y)
      for (int x = 0; x < kPageWidth; ++x) {
        ink += expected.Ink(x, y);
        // The whole width of the line is compared, so ink that should not be there counts as much
        // as ink that is missing.
        differ += expected.Ink(x, y) != journal.Ink(x, y);
      }
    // Without ink on the expected side, two blank lines would pass as equal.
    EXPECT_GT(ink, 0);
    EXPECT_EQ(differ, 0);
  }
  // Line 3 holds the date of the print; no line below 5 holds anything.
  long below = 0;
  for (int y = 6 * cell.cy; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x) below += journal.Ink(x, y);
  EXPECT_EQ(below, 0);
}

TEST_F(DeskPrintTest, APrintDocumentTheServerDidNotMakeEndsTheJournalAtOnce) {
  Seed(zttest::kPotDesk, 2);
  LoggedIn();
  // Only the first call is refused. A client that tried again would succeed, and its further calls
  // would show in CallsSince().
  server().SetFault("alpha", kMakeDocument, zttest::Fault::Refuse(0).Times(1));
  const size_t mark = Mark();
  Run(kDeskAll, [&](HWND d) {
    Boxes().ExpectDialog(IDD_PRINT_SELECT, [this](HWND choice) {
      Boxes().ExpectBox(kFailureText, MB_OK, IDOK);
      zt::ui::testing::ClickWindow(GetDlgItem(choice, IDC_PRINTSEL_OK));
    });
    Click(d, IDC_LIST_JOURNAL);
    Click(d, IDC_LIST_CANCEL);
  });
  server().ClearFaults();
  EXPECT_EQ(CallsSince(mark), std::vector<uint32_t>{kMakeDocument}) << "nothing stored, printed or deleted";
  // CallsSince() does not list page blocks, so they are counted here, over the whole call log.
  const int pages = server().ReadHost<int>(zttest::kHost, [](HostState& h) {
    int n = 0;
    for (const auto& c : h.calls) n += c.program == "alpha" && c.procedure == kPutPageBlock;
    return n;
  });
  EXPECT_EQ(pages, 0);
  EXPECT_TRUE(Printed().empty());
}

// The local page: the journal's cell on the printer, and which lines of a
// rendered page hold ink in the fax id column.
struct LocalPage {
  SIZE cell{};
  int lines = 0;
  int left = 0, top = 0;  // the printable area on the paper
};
// Asks for a printer context through the same scripted print dialog and measures on it. If the
// dialog gives none, lines stays 0, which the caller can test. The context belongs to this
// function and is deleted at the end.
LocalPage MeasureLocally(zt::ui::testing::ScriptedResponder& boxes, const std::string& pdf) {
  LocalPage page;
  boxes.ExpectPrintDialog(pdf);
  PRINTDLG pd;
  pd.Flags = PD_RETURNDC | PD_NOPAGENUMS;
  if (!PrintDlg(&pd)) return page;
  // Seven points at the printer's resolution: at 300 dots an inch, 7 * 300 / 72 gives 29, negative
  // for the character height.
  const HFONT font = JournalFont(-(7 * GetDeviceCaps(pd.hDC, LOGPIXELSY)) / 72);
  page.cell = CellOf(pd.hDC, font);
  page.lines = page.cell.cy > 0 ? GetDeviceCaps(pd.hDC, VERTRES) / page.cell.cy : 0;
  // A printer context counts from the corner of the printable area, a rendered page from the
  // corner of the paper. These offsets lead from one to the other.
  page.left = GetDeviceCaps(pd.hDC, PHYSICALOFFSETX);
  page.top = GetDeviceCaps(pd.hDC, PHYSICALOFFSETY);
  DeleteObject(font);
  DeleteDC(pd.hDC);
  return page;
}
// Counts the lines that hold any ink in the seven cells from the given column; for column 6 these
// are 6 to 12, just before the next column at 13. Cells are taken as raster pixels without
// scaling, so the page has to be rendered at the printer's own resolution.
int InkedLines(const Raster& raster, const LocalPage& page, int column, int from_line) {
  int inked = 0;
  for (int line = from_line; line < page.lines; ++line) {
    bool ink = false;
    for (int y = page.top + line * page.cell.cy; !ink && y < page.top + (line + 1) * page.cell.cy; ++y)
      for (int x = page.left + column * page.cell.cx; !ink && x < page.left + (column + 7) * page.cell.cx; ++x)
        ink = raster.At(x, y);
    inked += ink;
  }
  return inked;
}

TEST_F(DeskPrintTest, TheLocalJournalHasTheSameLinesAPage) {
  const LocalPage page = MeasureLocally(Boxes(), scratch_.PathOf("mass.pdf"));
  ASSERT_GT(page.lines, 10);
  // Two documents more than one page holds, so the second page has its header and exactly two
  // lines.
  const int documents = page.lines - 7 + 2;
  Seed(zttest::kPotDesk, documents);
  LoggedIn();
  const std::string pdf = scratch_.PathOf("journal.pdf");
  Locally(pdf);
  EXPECT_EQ(ReadPdfInfo(pdf).pages, 2);
  const Raster first = RenderPdfPage(pdf, 1, 300);
  const Raster second = RenderPdfPage(pdf, 2, 300);
  EXPECT_EQ(InkedLines(first, page, 6, 2), 3 + page.lines - 7) << "the header and L - 7 documents";
  EXPECT_EQ(InkedLines(second, page, 6, 2), 3 + 2);
  EXPECT_TRUE(Printed().empty()) << "nothing went to the server";
}

// The person clicks the progress dialog's Cancel once it shows the first
// page; the click is heard at the next page.
constexpr UINT kWatch = WM_USER + 78;
// Posts its message to itself again and again until the progress dialog exists and names page 1,
// then posts one click on Cancel and stops. It lives on the message loop that runs during
// printing. Before the dialog is there the text stays empty, which simply means another round.
LRESULT CALLBACK_Watcher(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != kWatch) return zt::ui::DefWindowProc(hwnd, msg, wparam, lparam);
  const HWND progress = FindWindow(nullptr, "Zentra Druck");
  char line[40] = {};
  if (progress) GetWindowText(GetDlgItem(progress, IDC_PRINT_PAGE), line, sizeof line);
  if (std::string(line) == "Seite Nr.1")
    zt::ui::testing::PostClick(GetDlgItem(progress, IDC_PRINT_CANCEL));
  else
    PostMessage(hwnd, kWatch, 0, 0);
  return 0;
}

TEST_F(DeskPrintTest, ACancelStopsTheLocalJournalAndTheListIsEnabledAgain) {
  const LocalPage page = MeasureLocally(Boxes(), scratch_.PathOf("mass.pdf"));
  // The measuring may leave its file behind, and the folder has to be empty for the check at the
  // end.
  std::filesystem::remove(scratch_.PathOf("mass.pdf"));
  // L documents need two pages, L - 7 and 7. The second page matters, because the cancel is heard
  // only when it begins.
  Seed(zttest::kPotDesk, page.lines);
  LoggedIn();
  RegisterClass(WNDCLASS{"ZtJournalWatcher", &CALLBACK_Watcher, nullptr});
  const HWND watcher = CreateWindow("ZtJournalWatcher", "", 0, 0, 0, 1, 1, nullptr, 0);
  ASSERT_NE(watcher, nullptr);
  const std::string pdf = scratch_.PathOf("abbruch.pdf");
  // The first message is posted just before the Local button is clicked and waits in the queue
  // until printing handles messages.
  Locally(pdf, [watcher] { PostMessage(watcher, kWatch, 0, 0); });
  EXPECT_FALSE(std::filesystem::exists(pdf)) << "the job was aborted";
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.path()));
  EXPECT_EQ(FindWindow(nullptr, "Zentra Druck"), nullptr);
  DestroyWindow(watcher);
}

// The desk list's local print of several documents: whole documents, one
// without pages left out, every copy a whole set in the list's order.
TEST_F(DeskPrintTest, SeveralDeskDocumentsPrintLocallyWholeAsSetsOfCopies) {
  using zt::client::testing::Compressed;
  using zt::client::testing::StoredForm;
  // A small page whose ink box is the page (a frame) and whose inside is
  // the document's and page's own.
  auto ink = [](int seed, int x, int y) { return x == 0 || y == 0 || x == 31 || y == 15 || (x + y * seed) % 5 == 0; };
  Seed(zttest::kPotDesk, 3, [&](StoredDocument& d) {
    // Document 1 gets two pages, document 2 none and document 3 one. The seed gives each page its
    // own pattern: 1 * 2 + 1 = 3, 1 * 2 + 2 = 4 and 3 * 2 + 1 = 7.
    const int pages = d.desk.faxid == 1 ? 2 : d.desk.faxid == 2 ? 0 : 1;
    for (short page = 1; page <= pages; ++page) {
      const int seed = d.desk.faxid * 2 + page;
      d.pages[{page, 0}] = Compressed(StoredForm(32, 16, [&](int x, int y) { return ink(seed, x, y); }));
    }
    // Replaces the count of one page that Seed() has set, so that it agrees with the pages stored.
    d.desk.short1 = static_cast<short>(pages);
  });
  LoggedIn();
  const std::string pdf = scratch_.PathOf("stapel.pdf");
  Run(kDeskAll, [&, this](HWND d) {
    ClickRow(d, 0);
    // Takes in the range from row 0 to row 2. The desk begins at document 1, so the click on the
    // oldest row finds nothing older and the rows do not shift.
    ClickRow(d, 2, 1);  // with Shift
    ASSERT_EQ(Selected(d).size(), 3u);
    Boxes().ExpectDialog(IDD_PRINT_SELECT, [&, this](HWND choice) {
      // The last argument is the number of copies: three pages twice make the six expected below.
      Boxes().ExpectPrintDialog(pdf, 0, 0, 2);
      zt::ui::testing::ClickWindow(GetDlgItem(choice, IDC_PRINTSEL_LOCAL));
    });
    Click(d, IDC_LIST_PRINT);
    EXPECT_FALSE(Boxes().PrintDialogsShown().at(0).page_range) << "several documents print whole";
    Click(d, IDC_LIST_CANCEL);
  });
  ASSERT_EQ(ReadPdfInfo(pdf).pages, 6);
  // Copies printed page by page would give 3, 3, 4, 4, 7, 7 instead.
  const int seeds[] = {3, 4, 7, 3, 4, 7};  // 1/1, 1/2, 3/1, twice
  for (int page = 1; page <= 6; ++page) {
    SCOPED_TRACE(page);
    const Raster raster = RenderPdfPage(pdf, page, 100);
    // The pattern has a frame of ink, so the box around all ink is the whole picture and can be
    // reduced to its 32 by 16 points wherever it stands on the paper.
    const InkBox box = InkBoxOf(raster);
    ASSERT_GT(box.width, 0);
    long best = -1, best_seed = 0;
    // Each page is compared with all three patterns and the one with the fewest wrong points names
    // it, so a few points lost in scaling do not matter.
    for (int seed : {3, 4, 7}) {
      const Reduced r = ReduceAndCompare(raster, box.left, box.top, box.width, box.height, 32, 16,
                                         [&](int x, int y) { return ink(seed, x, y); });
      if (best < 0 || r.mismatched < best) best = r.mismatched, best_seed = seed;
    }
    EXPECT_EQ(best_seed, seeds[page - 1]);
    // Even the best match may miss only 512 / 100 = 5 points, so a page that resembles none of the
    // patterns fails.
    EXPECT_LE(best, 32 * 16 / 100);
  }
}

}  // namespace
}  // namespace ztclienttest
