// The text box's commit on a desk page opened through the working copy over
// real RPC: the typed text enters the page where the box was, wrapped as
// the box wrapped it or again to the rectangle; an empty box changes
// nothing; a refused surface or text keeps the box and its text, and what
// waits for the commit stops.
#include <string>

#include "platform/base/global_memory.h"
#include "platform/imaging/imaging.h"
#include "tests/legacy/client/frame/fax_view_edit_fixture.h"

namespace ztclienttest {
namespace {

using FaxViewCommitTest = FaxViewEditTest;

// With "0" (and without the key) the page text breaks where the box wrapped;
// with "1" it is wrapped again to the rectangle, here one line.
TEST_F(FaxViewCommitTest, TheTextEntersThePageWrappedAsTheKeySays) {
  const struct {
    const char* keep;
    bool box_lines;
  } cases[] = {{nullptr, true}, {"0", true}, {"1", false}};
  OpenDeskPage(600, 300);
  const RECT page{10, 10, 590, 290};
  int one_line = 0, box_lines = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keep ? c.keep : "none");
    View().Undo();
    if (c.keep) Setting("KeepEditBoxLineWidth", c.keep);
    const std::vector<std::string> before = WholePage();
    CWnd* box = OpenBox(page, 40, 120, "ab cd ef");
    box->SendMessage(EM_FMTLINES, TRUE);
    ASSERT_NE(box->GetWindowText().find("\r\r\n"), std::string::npos) << "the box wraps";
    ASSERT_TRUE(View().CommitEdit());
    EXPECT_EQ(View().m_pTextEdit, nullptr);
    EXPECT_EQ(View().m_nUndoCount, 1);
    EXPECT_EQ(View().m_bPageChanged, 1);
    const RECT ink = ChangedBox(before);
    ASSERT_GT(ink.bottom, ink.top) << "the text is on the page";
    EXPECT_GE(ink.left, page.left + 6) << "past the border and the margin";
    EXPECT_GE(ink.top, page.top + 4);
    (c.box_lines ? box_lines : one_line) = ink.bottom - ink.top;
    EXPECT_LE(ink.right, page.right);
    EXPECT_LE(ink.bottom, page.bottom);
    const std::vector<std::string> after = WholePage();
    for (int y = ink.top; y < ink.bottom; ++y)
      for (int x = ink.left; x < ink.right; ++x)
        if (after[static_cast<size_t>(y)][static_cast<size_t>(x)] != before[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
          ASSERT_TRUE(Ink(x, y)) << "the text is ink: " << x << " " << y;
        }
  }
  EXPECT_GT(box_lines, 2 * one_line) << "three lines against one";
}

// An empty box goes and leaves the page, the undo stack and the flags.
TEST_F(FaxViewCommitTest, AnEmptyBoxChangesNothing) {
  OpenDeskPage();
  const std::vector<std::string> before = WholePage();
  OpenBox(RECT{10, 10, 100, 60}, 80, 40, "");
  EXPECT_TRUE(View().CommitEdit());
  EXPECT_EQ(View().m_pTextEdit, nullptr);
  EXPECT_EQ(DifferenceFrom(before), "");
  EXPECT_EQ(View().m_nUndoCount, 0);
  EXPECT_EQ(View().m_bDocChanged, 0);
}

// A refused surface or text used to end the program: now the message shows,
// the box stays with its text, nothing else changes, and leaving the page
// (which commits first) stops there; the next commit goes through.
TEST_F(FaxViewCommitTest, ARefusedCommitKeepsTheBoxAndItsText) {
  const struct {
    void (*refuse)();
    const char* box;
  } cases[] = {{&zt::imaging::testing::FailNextLeadDC, "Error L_CreateLeadDC()"},
               {&zt::testing::FailNextGlobalAlloc, "Kein Speicher!"}};
  const int32_t id = Document(zttest::kPotDesk, {Page(3, 300, 100), Page(4, 300, 100)}, "Zwei");
  LoggedIn();
  OpenFromWatchList(2, id, "Zwei");
  const std::vector<std::string> before = WholePage();
  CWnd* box = OpenBox(RECT{10, 10, 290, 90}, 200, 40, "Gruss");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    c.refuse();
    Boxes().ExpectBox(c.box, MB_OK, IDOK);
    EXPECT_FALSE(View().CommitEdit());
    EXPECT_EQ(Boxes().Pending(), 0u);
    c.refuse();
    Boxes().ExpectBox(c.box, MB_OK, IDOK);
    Key({VK_NEXT, 0});
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(View().m_nCurPage, 1) << "the page is not left";
    EXPECT_EQ(View().m_pTextEdit, box);
    EXPECT_TRUE(IsWindow(box->m_hWnd));
    EXPECT_EQ(box->GetWindowText(), "Gruss");
    EXPECT_EQ(DifferenceFrom(before), "");
    EXPECT_EQ(View().m_nUndoCount, 0);
    int code = 0;
    EXPECT_FALSE(QuitPending(&code)) << "the program runs on";
  }
  EXPECT_TRUE(View().CommitEdit());
  EXPECT_NE(DifferenceFrom(before), "");
}

}  // namespace
}  // namespace ztclienttest
