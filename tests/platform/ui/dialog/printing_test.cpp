// The print dialog through the scripted responder, and printer jobs: how
// they start, end and abort, and that no job is left behind on any path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/program.h"
#include "tests/platform/ui/dialog/printer_fixture.h"

namespace zt::ui {
namespace {

using testing::PostClick;

// Each case scripts the person's answer, then checks both directions: what the dialog was offered,
// and what came back in the structure. The first case passes 0 to 0 as its starting range and the
// dialog still opens with 1 to 5.
TEST_F(PrinterTest, TheChoicesInThePrintDialogReachTheCaller) {
  struct Case {
    const char* what;
    DWORD flags;
    WORD min_page, max_page, from_page, to_page;
    int first, last, copies;  // the person's choice: first 0 for all pages
    bool range_offered;
    bool range_chosen;
    WORD from_out, to_out, copies_out;
  } cases[] = {
      {"pages 2 to 4 of 5, two copies", PD_RETURNDC, 1, 5, 0, 0, 2, 4, 2, true, true, 2, 4, 2},
      {"all pages of 5", PD_RETURNDC, 1, 5, 1, 5, 0, 0, 1, true, false, 1, 5, 1},
      {"one page of one, a hundred copies", PD_RETURNDC, 1, 1, 1, 1, 1, 1, 100, true, true, 1, 1, 100},
      {"no page range offered, three copies", PD_RETURNDC | PD_NOPAGENUMS, 0, 0, 0, 0, 0, 0, 3, false, false, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boxes().ExpectPrintDialog(Pdf("out.pdf"), c.first, c.last, c.copies);
    PRINTDLG pd;
    pd.Flags = c.flags;
    pd.nMinPage = c.min_page, pd.nMaxPage = c.max_page, pd.nFromPage = c.from_page, pd.nToPage = c.to_page;
    ASSERT_TRUE(PrintDlg(&pd));
    // The list of shown dialogs grows from case to case, so the newest entry is the one that
    // belongs to this call.
    const PrintRequest& asked = Boxes().PrintDialogsShown().back();
    EXPECT_EQ(asked.page_range, c.range_offered);
    if (c.range_offered) {
      EXPECT_EQ(asked.min_page, c.min_page);
      EXPECT_EQ(asked.max_page, c.max_page);
      EXPECT_EQ(asked.from_page, c.min_page) << "the dialog starts with the whole range";
      EXPECT_EQ(asked.to_page, c.max_page);
    }
    // PD_PAGENUMS is how a caller tells a chosen range from all pages. Page numbers alone do not
    // say it: in the second case they read 1 to 5 although no range was chosen.
    EXPECT_EQ((pd.Flags & PD_PAGENUMS) != 0, c.range_chosen);
    EXPECT_EQ(pd.nFromPage, c.from_out);
    EXPECT_EQ(pd.nToPage, c.to_out);
    EXPECT_EQ(pd.nCopies, c.copies_out);
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_TRUE(DeleteDC(pd.hDC));
  }
  EXPECT_TRUE(Files().empty()) << "choosing a printer starts no job";
}

// A cancelled dialog and a refused one both return FALSE; the extended error separates them, with
// 0 for the cancel and PDERR_INITFAILURE for page numbers that do not fit together. The refused
// cases must fail before any dialog is shown.
TEST_F(PrinterTest, ACancelledOrRefusedDialogReturnsNoContextAndStartsNoJob) {
  struct Case {
    const char* what;
    WORD min_page, max_page, from_page, to_page;
    bool shown;
    DWORD error;
  } cases[] = {
      {"cancelled", 1, 3, 1, 3, true, 0},
      {"a start page beyond the last", 1, 3, 4, 4, false, PDERR_INITFAILURE},
      {"bounds the wrong way round", 5, 1, 0, 0, false, PDERR_INITFAILURE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.shown) Boxes().ExpectPrintDialog("");
    // Dialogs of earlier cases stay in the list, so the check below uses the difference and not
    // the size itself.
    const size_t shown_before = Boxes().PrintDialogsShown().size();
    PRINTDLG pd;
    pd.Flags = PD_RETURNDC;
    pd.nMinPage = c.min_page, pd.nMaxPage = c.max_page, pd.nFromPage = c.from_page, pd.nToPage = c.to_page;
    // A value other than null is needed here, or the check below could not tell a cleared handle
    // from an untouched one.
    pd.hDC = reinterpret_cast<HDC>(1);  // whatever the caller left there
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(pd.hDC, nullptr);
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    EXPECT_EQ(Boxes().PrintDialogsShown().size() - shown_before, c.shown ? 1u : 0u);
  }
  EXPECT_TRUE(Files().empty());
}

// The chosen range and copies are only reported to the caller. One page is printed here although
// pages 2 to 3 were chosen twice, and the file has exactly that one page.
TEST_F(PrinterTest, TheFrameworksPrintDialogGivesTheRangeAndTheContext) {
  Boxes().ExpectPrintDialog(Pdf("rahmen.pdf"), 2, 3, 2);
  CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_NOSELECTION);
  dialog.m_pd.nMinPage = 1, dialog.m_pd.nMaxPage = 7;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.PrintRange());
  EXPECT_EQ(dialog.GetFromPage(), 2);
  EXPECT_EQ(dialog.GetToPage(), 3);
  EXPECT_EQ(dialog.GetCopies(), 2);
  CDC dc;
  ASSERT_TRUE(dc.Attach(dialog.GetPrinterDC()));
  EXPECT_GT(dc.StartDoc("Zentra"), 0);
  EXPECT_GT(dc.StartPage(), 0);
  EXPECT_GT(dc.EndPage(), 0);
  EXPECT_GT(dc.EndDoc(), 0);
  const PdfInfo info = ReadPdfInfo(Pdf("rahmen.pdf"));
  EXPECT_EQ(info.pages, 1);
  EXPECT_EQ(info.title, "Zentra") << "the job's name";
}

TEST_F(PrinterTest, AFinishedJobTakesTheChosenNameReadableByItsOwnerOnly) {
  HDC dc = PrinterFor("fertig.pdf");
  ASSERT_NE(dc, nullptr);
  DOCINFO info;
  info.lpszDocName = "Zentra";
  ASSERT_GT(StartDoc(dc, &info), 0);
  // The refused second start must leave the running job alone, since the StartPage after it has to
  // succeed.
  EXPECT_EQ(StartDoc(dc, &info), SP_ERROR) << "one job at a time";
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(StartPage(dc), SP_ERROR) << "one page at a time";
  ASSERT_GT(EndPage(dc), 0);
  // Together with the count below this shows that the pages are written under another name in the
  // same folder, and that the chosen name appears once EndDoc has succeeded.
  EXPECT_FALSE(Files().count("fertig.pdf")) << "nothing at the chosen path before EndDoc";
  EXPECT_EQ(Files().size(), 1u) << "the job writes one file of its own";
  ASSERT_GT(EndDoc(dc), 0);
  EXPECT_EQ(Files(), std::set<std::string>{"fertig.pdf"});
  struct stat st;
  ASSERT_EQ(::stat(Pdf("fertig.pdf").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries; 0600 leaves reading and writing
  // to the owner.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadPdfInfo(Pdf("fertig.pdf")).pages, 1);
  EXPECT_EQ(EndDoc(dc), SP_ERROR) << "the job is over";
  EXPECT_TRUE(DeleteDC(dc));
}

// Every way a job can stop short: nothing at the chosen path (an older file
// there stays as it was), nothing else left in the folder, and the job's
// later calls fail.
TEST_F(PrinterTest, AJobThatStopsShortLeavesNothingBehind) {
  // The flag is static so that the lambdas can use it without capturing it. The abort procedure is
  // passed as a plain function pointer, and a lambda with captures does not convert to one.
  static bool s_go_on = true;
  struct Case {
    const char* what;
    // The context is passed by reference so that a case that deletes it can set it to null, which
    // tells the loop below to skip the steps that need it.
    std::function<void(HDC&)> stop;  // after one finished page
  } cases[] = {
      {"AbortDoc", [](HDC& dc) { EXPECT_GT(AbortDoc(dc), 0); }},
      {"AbortDoc within a page", [](HDC& dc) {
         EXPECT_GT(StartPage(dc), 0);
         EXPECT_GT(AbortDoc(dc), 0);
       }},
      {"the abort procedure says FALSE at StartPage", [](HDC& dc) {
         // The call that asks the abort procedure and gets FALSE returns SP_APPABORT and ends the
         // job. Later calls find no job and return SP_ERROR, so the two codes tell the moment of
         // the abort from what follows it.
         s_go_on = false;
         EXPECT_EQ(StartPage(dc), SP_APPABORT);
         EXPECT_EQ(EndPage(dc), SP_ERROR);
         EXPECT_EQ(StartPage(dc), SP_ERROR);
         EXPECT_EQ(EndDoc(dc), SP_ERROR);
       }},
      {"the abort procedure says FALSE at EndPage", [](HDC& dc) {
         EXPECT_GT(StartPage(dc), 0);
         // The flag falls after StartPage because that call asks the procedure too; lowered
         // earlier, it would end the job there and EndPage would never be the one to stop it.
         s_go_on = false;
         EXPECT_EQ(EndPage(dc), SP_APPABORT);
         EXPECT_EQ(EndDoc(dc), SP_ERROR);
       }},
      {"DeleteDC with the job open", [](HDC& dc) {
         EXPECT_TRUE(DeleteDC(dc));
         dc = nullptr;
       }},
      {"DeleteDC within a page", [](HDC& dc) {
         EXPECT_GT(StartPage(dc), 0);
         EXPECT_TRUE(DeleteDC(dc));
         dc = nullptr;
       }},
  };
  // The older file is written once, before the loop, and not renewed, so each case also depends on
  // the ones before it having left the file alone.
  WriteFileBytes(Pdf("alt.pdf"), "older");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier cases may have left the flag down, and then the first StartPage below would already
    // abort.
    s_go_on = true;
    HDC dc = PrinterFor("alt.pdf");
    ASSERT_NE(dc, nullptr);
    ASSERT_GT(SetAbortProc(dc, [](HDC, int) -> BOOL { return s_go_on; }), 0);
    DOCINFO info;
    info.lpszDocName = "Zentra";
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    c.stop(dc);
    EXPECT_EQ(Files(), std::set<std::string>{"alt.pdf"});
    EXPECT_EQ(ReadFileBytes(Pdf("alt.pdf")), "older");
    if (dc) {
      // The flag goes up again so that an abort procedure still set on the context cannot stop the
      // second job. That job is aborted in turn, which keeps the older file in place for the next
      // case.
      s_go_on = true;
      EXPECT_GT(StartDoc(dc, &info), 0) << "the context takes a new job";
      EXPECT_GT(AbortDoc(dc), 0);
      EXPECT_TRUE(DeleteDC(dc));
    }
  }
}

// Choosing the printer succeeds because no file is touched at that point. The missing folder is
// noticed at StartDoc, which neither makes the folder nor leaves a job that the later calls could
// use.
TEST_F(PrinterTest, AJobWhoseFileCannotBeMadeDoesNotStart) {
  Boxes().ExpectPrintDialog(Pdf("fehlt/ordner.pdf"));
  PRINTDLG pd;
  pd.Flags = PD_RETURNDC | PD_NOPAGENUMS;
  ASSERT_TRUE(PrintDlg(&pd));
  DOCINFO info;
  info.lpszDocName = "Zentra";
  EXPECT_EQ(StartDoc(pd.hDC, &info), SP_ERROR);
  EXPECT_EQ(StartPage(pd.hDC), SP_ERROR);
  EXPECT_EQ(EndDoc(pd.hDC), SP_ERROR);
  EXPECT_TRUE(DeleteDC(pd.hDC));
  EXPECT_TRUE(Files().empty());
}

// Job calls need a printer context. Neither a null handle nor a memory context is one, and both
// get the same SP_ERROR from every call, setting an abort procedure included.
TEST_F(PrinterTest, JobCallsOnOtherContextsFail) {
  HDC memory = CreateCompatibleDC(nullptr);
  DOCINFO info;
  for (HDC dc : {static_cast<HDC>(nullptr), memory}) {
    EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    EXPECT_EQ(SetAbortProc(dc, nullptr), SP_ERROR);
  }
  DeleteDC(memory);
}

// The modeless progress dialog of a print loop: its Cancel sets the flag
// the abort procedure reads after letting waiting messages be handled.
bool g_cancelled = false;
// The count shows when the abort procedure is asked: after StartDoc, one StartPage and one EndPage
// it stands at 2, so StartDoc did not ask.
int g_abort_calls = 0;

// Cancel only raises the flag and leaves the dialog open. The dialog is modeless, so the code that
// created it also destroys it, after the job has ended.
INT_PTR CALLBACK_ProgressProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  (void)dialog;
  if (msg == WM_COMMAND && LOWORD(wparam) == IDCANCEL) {
    g_cancelled = true;
    return TRUE;
  }
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// The flag is read after the queue has been emptied, so a click handled during this very call
// already stops the job. Read before the loop, it would let one more page start.
BOOL CALLBACK_AbortProc(HDC, int) {
  ++g_abort_calls;
  while (ProcessPendingMessages()) {
  }
  return g_cancelled ? FALSE : TRUE;
}

TEST_F(PrinterTest, ACancelClickedInTheProgressDialogStopsTheJobBeforeTheNextPage) {
  // Both globals outlive the test, so they are reset in case it runs more than once in a process.
  g_cancelled = false;
  g_abort_calls = 0;
  HDC dc = PrinterFor("abgebrochen.pdf");
  ASSERT_NE(dc, nullptr);
  HWND progress = CreateDialog(nullptr, 900, nullptr, &CALLBACK_ProgressProc);
  ASSERT_NE(progress, nullptr);
  ASSERT_GT(SetAbortProc(dc, &CALLBACK_AbortProc), 0);
  DOCINFO info;
  info.lpszDocName = "Zentra";
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_GT(StartPage(dc), 0);
  ASSERT_GT(EndPage(dc), 0);
  EXPECT_EQ(g_abort_calls, 2) << "at StartPage and at EndPage";
  // The person clicks Cancel while the program is busy between pages.
  PostClick(GetDlgItem(progress, IDCANCEL));
  // The click is posted, not sent, so nothing handles it until messages are processed. The next
  // StartPage does that through the abort procedure, and the same call then returns SP_APPABORT.
  EXPECT_FALSE(g_cancelled) << "the click waits for the program";
  EXPECT_EQ(StartPage(dc), SP_APPABORT);
  EXPECT_TRUE(g_cancelled) << "the abort procedure let the click be handled";
  EXPECT_EQ(EndPage(dc), SP_ERROR);
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  EXPECT_TRUE(Files().empty()) << "no PDF at the chosen path, nothing left beside it";
  DestroyWindow(progress);
  EXPECT_TRUE(DeleteDC(dc));
}

// An abort procedure that deletes its own context (a caller's clean-up run
// from a handled message) ends the job; nothing is left and nothing crashes.
HDC g_doomed = nullptr;

TEST_F(PrinterTest, AnAbortProcedureThatDeletesItsContextEndsTheJob) {
  g_doomed = PrinterFor("geloescht.pdf");
  ASSERT_NE(g_doomed, nullptr);
  // The procedure answers TRUE, which would let the job go on, but its context no longer exists
  // when it returns. StartPage must notice that and fail; the check accepts either failure code,
  // as both are at most zero.
  SetAbortProc(g_doomed, [](HDC dc, int) -> BOOL {
    DeleteDC(dc);
    return TRUE;
  });
  DOCINFO info;
  info.lpszDocName = "Zentra";
  ASSERT_GT(StartDoc(g_doomed, &info), 0);
  EXPECT_LE(StartPage(g_doomed), 0);
  EXPECT_EQ(EndPage(g_doomed), SP_ERROR) << "the context is gone";
  EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace zt::ui
