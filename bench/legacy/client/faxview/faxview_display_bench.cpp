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

#include "bench/legacy/client/faxview/standard_page_view.h"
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

double Median(std::vector<double> v) { return zt::bench::SpreadOf(std::move(v)).median; }

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zt::bench::StandardPageView shown;
  if (!shown.Open()) return 2;
  CFaxView* view = shown.view;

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
    reduce4.push_back(zt::bench::Seconds([&] { bm_FreeBitmap(bm_Reduce4(shown.page)); }));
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
  return b <= a / 10 && c <= d * 3 && e <= f / 3 ? 0 : 1;
}
