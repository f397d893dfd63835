// The fax view's painting of a standard page, offscreen: the first paint at
// 50 percent, which builds the reduced copy, beside a later repaint, which
// only blits from it (at most a tenth); building the copy at 25 percent
// beside the base library's bm_Reduce4 of the same page in the same run
// (within 3 times); and the repaint of one scroll step at 100 percent beside
// a full repaint of the window (at most a third). Medians of interleaved
// runs; the exit code says whether every bound held.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/paired_runs.h"
#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_reduce.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/program.h"

namespace {

using namespace zt::ui;
using namespace zt::client;

constexpr int kRounds = 9;

// The standard page with text-like ink: short strokes on every fourth row.
Bitmap* StandardPage() {
  Bitmap* page = bm_CreateBitmap(1728, 2287);
  const int64_t row = BitmapRowBytes(page->width);
  for (int y = 100; y < 2200; y += 4)
    for (int x = 100; x < 1600; ++x)
      if ((x / 7 + y / 4) % 3 != 0) page->bits[y * row + x / 8] |= static_cast<unsigned char>(1 << (x % 8));
  return page;
}

double Median(std::vector<double> v) { return zt::bench::SpreadOf(std::move(v)).median; }

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  CWinApp app("Zentra");
  CMDIFrameWnd frame;
  app.m_pMainWnd = &frame;
  if (!frame.LoadFrame(IDR_FAXVIEW, "Zentra")) {
    std::fprintf(stderr, "no frame\n");
    return 2;
  }
  frame.ShowWindow(SW_SHOW);
  frame.MoveWindow(0, 0, 1024, 768);
  CMultiDocTemplate views{IDR_FAXVIEW, [] { return std::make_unique<CFaxDoc>(); },
                          [] { return std::make_unique<CMDIChildWnd>(); }, [] { return std::make_unique<CFaxView>(); }};
  if (!views.OpenDocumentFile(nullptr)) return 2;
  auto* view = dynamic_cast<CFaxView*>(frame.MDIGetActive()->GetActiveView());
  if (!view) return 2;
  ProcessPendingMessages();

  Bitmap* page = StandardPage();
  CompBitmap* stored = bm_CreateCompBitmapFromBitmap(page);
  page_dat data{static_cast<u_int>(stored->length), reinterpret_cast<char*>(stored->data)};
  view->m_pPageData = &data;
  if (!view->LoadPage(TRUE)) return 2;
  ProcessPendingMessages();

  const auto repaint = [&] {
    view->Invalidate(FALSE);
    view->UpdateWindow();
  };
  std::vector<double> first, later, copy25, reduce4, step, full;
  for (int round = 0; round < kRounds; ++round) {
    view->Scale_Image(-1);
    first.push_back(zt::bench::Seconds(repaint));
    later.push_back(zt::bench::Seconds(repaint));
    view->Scale_Image(-3);
    copy25.push_back(zt::bench::Seconds(repaint));
    reduce4.push_back(zt::bench::Seconds([&] { bm_FreeBitmap(bm_Reduce4(page)); }));
    view->Scale_Image(0);
    view->OnVScroll(SB_TOP, 0, nullptr);
    repaint();
    step.push_back(zt::bench::Seconds([&] { view->OnVScroll(SB_LINEDOWN, 0, nullptr); }));
    full.push_back(zt::bench::Seconds(repaint));
  }
  const double a = Median(first), b = Median(later), c = Median(copy25), d = Median(reduce4), e = Median(step),
               f = Median(full);
  std::printf("first paint at 50%%      %9.3f ms   later repaint %9.3f ms   ratio %.3f (at most 0.1)\n", a * 1e3,
              b * 1e3, b / a);
  std::printf("reduced copy at 25%%     %9.3f ms   bm_Reduce4    %9.3f ms   ratio %.3f (at most 3)\n", c * 1e3,
              d * 1e3, c / d);
  std::printf("scroll step at 100%%     %9.3f ms   full repaint  %9.3f ms   ratio %.3f (at most 0.333)\n", e * 1e3,
              f * 1e3, e / f);
  view->m_pPageData = nullptr;
  bm_FreeCompBitmap(stored);
  bm_FreeBitmap(page);
  frame.DestroyWindow();
  return b <= a / 10 && c <= d * 3 && e <= f / 3 ? 0 : 1;
}
