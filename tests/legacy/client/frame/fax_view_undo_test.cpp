// The fax view's undo stack as a person uses it, on a desk page opened
// through the working copy over real RPC: three levels, the oldest dropped,
// kept only for the user's own desk documents, never sharing the page.
#include <set>
#include <string>
#include <vector>

#include "legacy/client/frame/page_surface.h"
#include "tests/legacy/client/frame/fax_view_edit_fixture.h"

namespace ztclienttest {
namespace {

using FaxViewUndoTest = FaxViewEditTest;

// Four deletions keep four versions: three undos bring back the last three
// and a fourth does nothing; no level shares the page's bits or palette.
TEST_F(FaxViewUndoTest, ThreeUndosBringBackTheLastThreeVersionsAndAFourthDoesNothing) {
  OpenDeskPage();
  std::vector<std::vector<std::string>> versions;
  for (int i = 0; i < 4; ++i) {
    versions.push_back(WholePage());
    Select(10 * i, 5 * i, 10 * i + 30, 5 * i + 20);
    Key({VK_DELETE, 0});
    ASSERT_NE(DifferenceFrom(versions.back()), "") << "deletion " << i << " changed the page";
  }
  EXPECT_EQ(View().m_nUndoCount, 3);
  std::set<const void*> held = {Shown().Data, Shown().hPalette};
  for (BITMAPHANDLE* level : View().m_Undo) {
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(held.insert(level->Data).second) << "a level shares bits";
    EXPECT_TRUE(held.insert(level->hPalette).second) << "a level shares a palette";
  }
  for (int undo = 0; undo < 3; ++undo) {
    Key({'Z', 2});
    EXPECT_EQ(DifferenceFrom(versions[static_cast<size_t>(3 - undo)]), "") << "undo " << undo + 1;
  }
  EXPECT_EQ(View().m_nUndoCount, 0);
  // Disabled with nothing to undo; the command sent anyway does nothing.
  EXPECT_FALSE(Command(kUndo));
  View().SendMessage(WM_COMMAND, 31023, 0);
  EXPECT_EQ(DifferenceFrom(versions[1]), "") << "a fourth undo does nothing";
  EXPECT_EQ(View().m_bDocChanged, 1) << "the change flags stay";
  Boxes().ExpectBox("Dokument speichern?", MB_YESNOCANCEL, IDNO);
  EXPECT_EQ(CloseNormally(), 0);
}

// A received page, or another user's common desk document, keeps no copy;
// the user's own desk page keeps one.
TEST_F(FaxViewUndoTest, OnlyTheUsersOwnDeskPageKeepsAVersion) {
  const struct {
    short pot;
    int foreign;
    int kept;
  } cases[] = {{zttest::kPotReceived, 0, 0}, {zttest::kPotDesk, 1, 0}, {zttest::kPotDesk, 0, 1}};
  LoggedIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pot << " " << c.foreign);
    const int32_t id = Document(c.pot, {Page(4)}, "Versionen");
    OpenFromWatchList(c.pot, id, "Versionen");
    View().m_bForeignOwner = c.foreign;
    EXPECT_TRUE(View().SaveLastVersion());
    EXPECT_EQ(View().m_nUndoCount, c.kept);
  }
}

// Undo waits while a stroke still draws on the page (its surface open from
// press to release), so the stroke's rows are never freed under it.
TEST_F(FaxViewUndoTest, UndoWaitsForAStrokeInProgress) {
  OpenDeskPage();
  ASSERT_TRUE(View().SaveLastVersion());
  View().m_hBitmapDC = OpenPageSurface(Doc().pBitmap);
  ASSERT_NE(View().m_hBitmapDC, nullptr);
  const unsigned char* rows = Shown().Data;
  Key({'Z', 2});
  EXPECT_EQ(View().m_nUndoCount, 1);
  EXPECT_EQ(Shown().Data, rows);
  DeleteDC(View().m_hBitmapDC);
  View().m_hBitmapDC = nullptr;
  Key({'Z', 2});
  EXPECT_EQ(View().m_nUndoCount, 0);
}

// Another page shown empties the stack.
TEST_F(FaxViewUndoTest, AnotherPageShownEmptiesTheStack) {
  const int32_t id = Document(zttest::kPotDesk, {Page(3), Page(4)}, "Zwei");
  LoggedIn();
  OpenFromWatchList(2, id, "Zwei");
  ASSERT_TRUE(View().SaveLastVersion());
  ASSERT_TRUE(View().SaveLastVersion());
  ASSERT_EQ(View().m_nUndoCount, 2);
  Key({VK_NEXT, 0});
  EXPECT_EQ(View().m_nCurPage, 2);
  EXPECT_EQ(View().m_nUndoCount, 0);
  for (BITMAPHANDLE* level : View().m_Undo) EXPECT_EQ(level, nullptr);
}

}  // namespace
}  // namespace ztclienttest
