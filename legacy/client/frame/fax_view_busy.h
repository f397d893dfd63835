// The scope of a fax view command that talks to the server: the busy flag
// held, the wait cursor shown and the view's window disabled, all three
// given back on every path. The command has returned at once before when
// it found the flag set.
#ifndef ZT_LEGACY_CLIENT_FRAME_FAX_VIEW_BUSY_H
#define ZT_LEGACY_CLIENT_FRAME_FAX_VIEW_BUSY_H

#include "legacy/client/frame/fax_view.h"
#include "legacy/client/shared/client_settings.h"

namespace zt::client {

class FaxViewBusy {
 public:
  explicit FaxViewBusy(CFaxView* view) : view_(view), cursor_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {
    bRPCSemaphore = 1;
    if (view_->m_hWnd) view_->EnableWindow(FALSE);
  }
  ~FaxViewBusy() {
    if (view_->m_hWnd) view_->EnableWindow(TRUE);
    SetCursor(cursor_);
    bRPCSemaphore = 0;
  }
  FaxViewBusy(const FaxViewBusy&) = delete;
  FaxViewBusy& operator=(const FaxViewBusy&) = delete;

 private:
  CFaxView* view_;
  HCURSOR cursor_;
};

// The scope of an editing step: the wait cursor shown and the view's window
// disabled, both given back at its end; steps of this kind may nest.
class ViewWait {
 public:
  explicit ViewWait(CFaxView* view)
      : view_(view), cursor_(SetCursor(LoadCursor(nullptr, IDC_WAIT))), enabled_(view->m_hWnd && view->IsWindowEnabled()) {
    if (view_->m_hWnd) view_->EnableWindow(FALSE);
  }
  ~ViewWait() {
    if (enabled_ && view_->m_hWnd) view_->EnableWindow(TRUE);
    SetCursor(cursor_);
  }
  ViewWait(const ViewWait&) = delete;
  ViewWait& operator=(const ViewWait&) = delete;

 private:
  CFaxView* view_;
  HCURSOR cursor_;
  bool enabled_;
};

}  // namespace zt::client

#endif
