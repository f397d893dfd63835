// The hidden poll window: a child of the main frame that is never shown and
// whose timer runs the frame's poll for new documents once a minute.
#ifndef ZT_LEGACY_CLIENT_FRAME_INVISIBLE_VIEW_H
#define ZT_LEGACY_CLIENT_FRAME_INVISIBLE_VIEW_H

#include "platform/ui/dialog/framework.h"

namespace zt::client {

using namespace zt::ui;

class CMainFrame;

inline constexpr UINT kPollWindowId = 6666;
inline constexpr std::uintptr_t kPollTimer = 5;
inline constexpr UINT kPollPeriod = 60000;

class CInvisibleView : public CWnd {
 public:
  // Polls for the program's main window when it is the client's frame.
  CInvisibleView();

  CMainFrame* m_pMainFrame;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  void OnTimer(std::uintptr_t id) override;
  void OnClose() override;
};

}  // namespace zt::client

#endif
