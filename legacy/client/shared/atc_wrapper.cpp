/*
 * Fits a toolbar dock into the frame's layout as a control bar. Create stores the kit's handle and
 * the side, MakeContents makes a dock if none was given, and CalcFixedLayout reports its size plus
 * the border. When the kit says that the dock was resized, the bar places it again and has the
 * frame recalculate its layout.
 */
#include "legacy/client/shared/atc_wrapper.h"

#include "platform/ui/toolbars/toolbars.h"

namespace zt::client {

using namespace zt::ui;

namespace {

DWORD BarSide(int side) {
  switch (side) {
    case ATC_DOCK_LEFT: return CBRS_LEFT;
    case ATC_DOCK_RIGHT: return CBRS_RIGHT;
    default: return CBRS_TOP;
  }
}

}  // namespace

BOOL CATCWrapper::Create(long system, CFrameWnd* frame, int side, long dock) {
  if (side < ATC_DOCK_TOP || side > ATC_DOCK_RIGHT || !system) return FALSE;
  system_ = system;
  side_ = side;
  dock_ = dock;
  // The members are set before this call because MakeContents needs them; a dock still 0
  // afterwards counts as a failure.
  if (!CControlBar::Create(frame, BarSide(side), 0)) return FALSE;
  return dock_ != 0 ? TRUE : FALSE;
}

void CATCWrapper::MakeContents() {
  if (!dock_) dock_ = ATC_CreateDock(system_, m_hWnd, side_);
  PlaceDock();
}

void CATCWrapper::PlaceDock() {
  // The border lies on the inner side: left of a right dock's toolbars.
  ATCp_PlaceDock(dock_, side_ == ATC_DOCK_RIGHT ? kBorder : 0, 0);
}

SIZE CATCWrapper::CalcFixedLayout(BOOL, BOOL) {
  SIZE size{0, 0};
  ATCp_GetDockDimensions(dock_, &size);
  // The border adds to the depth only: a top dock 30 high asks for 32, a side dock 30 wide
  // likewise for 32.
  if (side_ == ATC_DOCK_TOP) size.cy += kBorder;
  else size.cx += kBorder;
  return size;
}

void CATCWrapper::OnUpdateCmdUI(CFrameWnd* target) {
  if (!target || !dock_) return;
  const int count = ATC_GetItemCount(dock_);
  for (int i = 0; i < count; ++i) {
    const UINT id = ATC_GetItemCmdIDViaIndex(dock_, i);
    // Separators have the id 0 and no command state.
    if (id == 0 || ATC_IsButtonPressed(system_, id)) continue;
    const CCmdUI state = target->CommandState(id);
    ATC_EnableButton(system_, id, state.enabled ? TRUE : FALSE);
    // A command whose handler set no check state is shown unchecked.
    ATC_CheckButton(system_, id, state.check_set && state.checked ? TRUE : FALSE);
  }
}

LRESULT CATCWrapper::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_ATC_DOCKRESIZED) {
    PlaceDock();
    // The frame lays out its bars anew because the reported size has changed; the dock is redrawn
    // last, at its final place.
    if (frame_) frame_->RecalcLayout();
    ATCp_RedrawDockWindow(dock_);
    return 0;
  }
  return CControlBar::WindowProc(msg, wparam, lparam);
}

}  // namespace zt::client
