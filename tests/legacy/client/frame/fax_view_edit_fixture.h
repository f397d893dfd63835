// The fax view's editing tests: an editable desk page opened through the
// working copy, a selection or a text box as the view keeps them, the
// commands by their keys, and the page's pixels in page coordinates.
#ifndef ZT_TESTS_LEGACY_CLIENT_FRAME_FAX_VIEW_EDIT_FIXTURE_H
#define ZT_TESTS_LEGACY_CLIENT_FRAME_FAX_VIEW_EDIT_FIXTURE_H

#include <string>
#include <vector>

#include "tests/legacy/client/frame/fax_view_fixture.h"

namespace ztclienttest {

// The menu's editing commands.
inline const std::vector<std::string> kUndo = {"&Bearbeiten", "&Änderung zurück"};
inline const std::vector<std::string> kCut = {"&Bearbeiten", "&Ausschneiden"};
inline const std::vector<std::string> kCopy = {"&Bearbeiten", "&Kopieren"};
inline const std::vector<std::string> kPaste = {"&Bearbeiten", "&Einfügen"};
inline const std::vector<std::string> kClear = {"&Bearbeiten", "&Löschen"};

// Keys with the Shift argument's modifiers (1 Shift, 2 Ctrl).
struct Keys {
  int vk;
  int shift;
};

class FaxViewEditTest : public FaxViewTest {
 protected:
  // A changed desk page left open goes unsaved when the program ends.
  void TearDown() override {
    if (app_ && app_->m_pFaxView && View().m_Pot == topf_desk &&
        (View().m_bPageChanged || View().m_bDocChanged || View().m_pTextEdit || View().m_bPastePending))
      Boxes().ExpectBox("Dokument speichern?", MB_YESNO, IDNO);
    FaxViewTest::TearDown();
  }
  // The user's desk document of one page of that size, opened from the
  // watch list through the working copy: the page is editable.
  int32_t OpenDeskPage(int width = 160, int height = 100, int seed = 3) {
    const int32_t id = Document(zttest::kPotDesk, {Page(seed, width, height)}, "Entwurf");
    LoggedIn();
    OpenFromWatchList(2, id, "Entwurf");
    return id;
  }
  // A tool of the current zoom and scroll over the page rectangle.
  CBasetool* ToolOver(int left, int top, int right, int bottom) {
    delete g_pTool;
    g_pTool = new CBasetool;
    g_pTool->xAnchor = left;
    g_pTool->yAnchor = top;
    g_pTool->xRight = right;
    g_pTool->yBottom = bottom;
    g_pTool->m_fScale = ZoomPercent(Doc().m_nZoom);
    g_pTool->m_nXOffset = -View().m_ScrollPos.x;
    g_pTool->m_nYOffset = -View().m_ScrollPos.y;
    g_pTool->m_nPageWidth = Shown().Width;
    g_pTool->m_nPageHeight = Shown().Height;
    return g_pTool;
  }
  // The selection as the selection tool's release leaves it.
  void Select(int left, int top, int right, int bottom) {
    ToolOver(left, top, right, bottom);
    View().m_nToolId = ID_SELECT_TOOL;
    View().m_bSelectionShown = 1;
  }
  // The text tool's box over the page rectangle, of the window size given,
  // with the text typed into it.
  CWnd* OpenBox(const RECT& page, int width, int height, const std::string& text) {
    ToolOver(page.left, page.top, page.right, page.bottom);
    View().m_nToolId = ID_TEXT_TOOL;
    auto* box = new CWnd;
    EXPECT_TRUE(box->Create("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, RECT{0, 0, width, height},
                            &View(), 100));
    View().m_pTextEdit = box;
    if (!text.empty()) zt::ui::testing::TypeInto(box->m_hWnd, text);
    ProcessPendingMessages();
    return box;
  }
  void Key(const Keys& keys) {
    ActivateFaxWindow();
    zt::ui::testing::PressKeyIn(View().m_hWnd, keys.vk, keys.shift);
    ProcessPendingMessages();
  }
  // The page's pixels in the rectangle, rows of 0 (ink) and 1 (paper), as
  // the clipboard's image is read.
  std::vector<std::string> PageRows(int left, int top, int width, int height) {
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
      std::string row;
      for (int x = left; x < left + width; ++x) row += Ink(x, y) ? '0' : '1';
      rows.push_back(row);
    }
    return rows;
  }
  // The ink pixels of the page, row by row.
  std::vector<std::string> WholePage() { return PageRows(0, 0, Shown().Width, Shown().Height); }
  // Where the page differs from the rows expected ("x y: now, expected"),
  // the first place in reading order; empty when it does not.
  std::string DifferenceFrom(const std::vector<std::string>& expected) {
    const std::vector<std::string> now = WholePage();
    if (now.size() != expected.size()) return "another height";
    for (size_t y = 0; y < now.size(); ++y)
      for (size_t x = 0; x < now[y].size() && x < expected[y].size(); ++x)
        if (now[y][x] != expected[y][x])
          return std::to_string(x) + " " + std::to_string(y) + ": " + now[y][x] + ", " + expected[y][x];
    return {};
  }
  // The bounding box of the pixels that differ from the page as it was;
  // empty when none does.
  RECT ChangedBox(const std::vector<std::string>& before) {
    const std::vector<std::string> now = WholePage();
    RECT box{Shown().Width, Shown().Height, 0, 0};
    for (int y = 0; y < Shown().Height; ++y)
      for (int x = 0; x < Shown().Width; ++x)
        if (now[static_cast<size_t>(y)][static_cast<size_t>(x)] != before[static_cast<size_t>(y)][static_cast<size_t>(x)])
          box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                     std::max<LONG>(box.bottom, y + 1)};
    return box.right > box.left ? box : RECT{};
  }
};

}  // namespace ztclienttest

#endif
