// A control bar of the frame that holds one dock of the toolbar kit: it
// lies along its side with a border on its inner side, is as deep as the
// kit's dock, and on the loop's idle moments sets the dock's buttons from
// the frame's update handlers (a pressed tool button is left as it is: the
// view chooses its tool through the kit).
#ifndef ZT_LEGACY_CLIENT_SHARED_ATC_WRAPPER_H
#define ZT_LEGACY_CLIENT_SHARED_ATC_WRAPPER_H

#include "platform/ui/dialog/frame.h"

namespace zt::client {

class CATCWrapper : public zt::ui::CControlBar {
 public:
  static constexpr int kBorder = 2;
  // Side 0 top, 1 left, 2 right; a dock of 0 makes a new one in the bar.
  BOOL Create(long system, zt::ui::CFrameWnd* frame, int side, long dock = 0);
  long Dock() const { return dock_; }
  zt::ui::SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(zt::ui::CFrameWnd* target) override;

 protected:
  void MakeContents() override;
  zt::ui::LRESULT WindowProc(zt::ui::UINT msg, zt::ui::WPARAM wparam, zt::ui::LPARAM lparam) override;

 private:
  void PlaceDock();
  long system_ = 0;
  long dock_ = 0;
  int side_ = 0;
};

}  // namespace zt::client

#endif
