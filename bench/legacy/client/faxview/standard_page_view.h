// The fax view the benchmarks measure: the fax window's template in a frame
// offscreen, its view showing the standard page (1728 x 2287 with
// text-like ink: short strokes on every fourth row) as page loading leaves it.
#ifndef ZT_BENCH_LEGACY_CLIENT_FAXVIEW_STANDARD_PAGE_VIEW_H
#define ZT_BENCH_LEGACY_CLIENT_FAXVIEW_STANDARD_PAGE_VIEW_H

#include <cstdio>
#include <memory>

#include "common/bitmap/bitmap.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/program.h"

namespace zt::bench {

inline Bitmap* StandardPage() {
  Bitmap* page = bm_CreateBitmap(1728, 2287);
  const int64_t row = BitmapRowBytes(page->width);
  for (int y = 100; y < 2200; y += 4)
    for (int x = 100; x < 1600; ++x)
      if ((x / 7 + y / 4) % 3 != 0) page->bits[y * row + x / 8] |= static_cast<unsigned char>(1 << (x % 8));
  return page;
}

class StandardPageView {
 public:
  // Made after the program chose its platform (QT_QPA_PLATFORM).
  StandardPageView() = default;
  ~StandardPageView() {
    if (view) view->m_pPageData = nullptr;
    if (stored) bm_FreeCompBitmap(stored);
    if (page) bm_FreeBitmap(page);
    frame.DestroyWindow();
  }
  StandardPageView(const StandardPageView&) = delete;
  StandardPageView& operator=(const StandardPageView&) = delete;

  // The frame, the fax window and its page; false (after a line on stderr)
  // when one of them cannot be made.
  bool Open() {
    app.m_pMainWnd = &frame;
    if (!frame.LoadFrame(zt::client::IDR_FAXVIEW, "Zentra")) {
      std::fprintf(stderr, "no frame\n");
      return false;
    }
    frame.ShowWindow(zt::ui::SW_SHOW);
    frame.MoveWindow(0, 0, 1024, 768);
    if (!views.OpenDocumentFile(nullptr)) return false;
    view = dynamic_cast<zt::client::CFaxView*>(frame.MDIGetActive()->GetActiveView());
    if (!view) return false;
    zt::ui::ProcessPendingMessages();
    page = StandardPage();
    stored = bm_CreateCompBitmapFromBitmap(page);
    data = page_dat{static_cast<u_int>(stored->length), reinterpret_cast<char*>(stored->data)};
    view->m_pPageData = &data;
    if (!view->LoadPage(TRUE)) return false;
    zt::ui::ProcessPendingMessages();
    return true;
  }

  zt::ui::CWinApp app{"Zentra"};
  zt::ui::CMDIFrameWnd frame;
  zt::ui::CMultiDocTemplate views{zt::client::IDR_FAXVIEW, [] { return std::make_unique<zt::client::CFaxDoc>(); },
                                  [] { return std::make_unique<zt::ui::CMDIChildWnd>(); },
                                  [] { return std::make_unique<zt::client::CFaxView>(); }};
  zt::client::CFaxView* view = nullptr;
  Bitmap* page = nullptr;
  CompBitmap* stored = nullptr;
  page_dat data{};
};

}  // namespace zt::bench

#endif
