// The fax view's mouse editing on a standard desk page, offscreen: one
// mouse-move step of a pen stroke (the segment painted into the page and
// its band repainted) at 100 and 200 percent, and one step of a dragged
// selection's preview (300 x 200 page pixels) at 100 and 25 percent, each
// beside a repaint of the whole client area of the same view in the same
// run (each at most a fifth). The messages go down the view's procedure as the toolkit's input
// would send them. Medians of interleaved pairs; the exit code says whether
// every bound held.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/legacy/client/faxview/standard_page_view.h"
#include "bench/paired_runs.h"
#include "legacy/client/frame/fax_documents.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/program.h"

namespace {

using namespace zt::ui;
using namespace zt::client;

constexpr int kRounds = 41;
constexpr double kBound = 0.2;


LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

void Send(CFaxView* view, UINT msg, int x, int y) {
  SendMessage(view->m_hWnd, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, At(x, y));
}

// The palette's tool for the view, as the palette command makes it.
void Choose(CFaxView* view, UINT id) {
  delete g_pTool;
  g_pTool = MakeTool(id, view->m_ToolSizes);
  g_pTool->m_nXOffset = -view->m_ScrollPos.x;
  g_pTool->m_nYOffset = -view->m_ScrollPos.y;
  g_pTool->m_nPageWidth = view->GetDocument()->pBitmap->Width;
  g_pTool->m_nPageHeight = view->GetDocument()->pBitmap->Height;
  view->m_nToolId = id;
  view->ResetDraw();
}

struct Figure {
  const char* what;
  zt::bench::Pairs pairs;
};

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zt::bench::StandardPageView shown;
  if (!shown.Open()) return 2;
  CFaxView* view = shown.view;
  // The page's window fills the frame; the page is the user's own desk page.
  shown.frame.MDIGetActive()->MoveWindow(0, 0, 1000, 700);
  view->m_Pot = topf_desk;
  view->m_bForeignOwner = 0;
  ProcessPendingMessages();

  RECT client{};
  view->GetClientRect(&client);
  std::printf("client area %ld x %ld\n", static_cast<long>(client.right), static_cast<long>(client.bottom));
  const auto repaint = [&] {
    view->Invalidate(FALSE);
    view->UpdateWindow();
  };
  std::vector<Figure> figures;

  // A pen stroke zigzags across the page; each step is one segment.
  for (int step : {0, 1}) {
    view->Scale_Image(step);
    ProcessPendingMessages();
    Choose(view, ID_PEN_TOOL);
    Send(view, WM_LBUTTONDOWN, 100, 100);
    int x = 100;
    const auto move = [&] {
      x = x >= 500 ? 100 : x + 12;
      Send(view, WM_MOUSEMOVE, x, 100 + (x / 12 % 2) * 9);
    };
    figures.push_back({step == 0 ? "pen step at 100%" : "pen step at 200%", zt::bench::TimePairs(kRounds, move, repaint)});
    Send(view, WM_LBUTTONUP, x, 100);
  }

  // A selection of 300 x 200 page pixels (a paragraph) dragged about; each
  // step repaints the previous preview and copies the piece to the next
  // place, so its cost grows with the selection's area.
  for (int step : {0, -3}) {
    view->Scale_Image(step);
    ProcessPendingMessages();
    repaint();
    Choose(view, ID_SELECT_TOOL);
    const float percent = ZoomPercent(step);
    const int left = static_cast<int>(200 * percent) / 100, top = static_cast<int>(200 * percent) / 100;
    const int right = static_cast<int>(500 * percent) / 100, bottom = static_cast<int>(400 * percent) / 100;
    Send(view, WM_LBUTTONDOWN, left, top);
    Send(view, WM_MOUSEMOVE, right, bottom);
    Send(view, WM_LBUTTONUP, right, bottom);
    const int grab_x = (left + right) / 2, grab_y = (top + bottom) / 2;
    Send(view, WM_LBUTTONDOWN, grab_x, grab_y);
    int d = 0;
    const auto move = [&] {
      d = (d + 7) % 60;
      Send(view, WM_MOUSEMOVE, grab_x + d, grab_y + d / 2);
    };
    figures.push_back(
        {step == 0 ? "drag preview at 100%" : "drag preview at 25%", zt::bench::TimePairs(kRounds, move, repaint)});
    Send(view, WM_LBUTTONUP, grab_x + d, grab_y + d / 2);
  }

  bool held = true;
  for (const Figure& f : figures) {
    const double ratio = f.pairs.ratio.median;
    std::printf("%-22s %9.3f ms   full repaint %9.3f ms   ratio %.3f (at most %.1f)\n", f.what,
                f.pairs.a.median * 1e3, f.pairs.b.median * 1e3, ratio, kBound);
    held = held && ratio <= kBound;
  }
  // The edits are not to be saved.
  view->m_bPageChanged = 0;
  view->m_bDocChanged = 0;
  return held ? 0 : 1;
}
