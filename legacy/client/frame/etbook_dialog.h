// The external telebook "Externes Telefonbuch" (template 9500), a modeless
// dialog of the frame: up to ten texts ask the server's external directory;
// the lines it finds are fetched at once and then every second until the
// server is done with the query. Each server call holds the busy flag, and
// a tick that finds it set waits for the next. Closing it stops the timer
// and posts the frame WM_GOODBYE, which destroys and deletes it once the
// dialog's own handling has returned.
#ifndef ZT_LEGACY_CLIENT_FRAME_ETBOOK_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_ETBOOK_DIALOG_H

#include "legacy/client/frame/master_data_dialog.h"
#include "legacy/rpcclasses/telebook.h"

namespace zt::client {

inline constexpr UINT IDD_ETBOOK = 9500;
inline constexpr UINT IDC_ETBOOK_SEARCH = 9501;
inline constexpr UINT IDC_ETBOOK_CLOSE = 9502;
// The ten query fields 9503 to 9512.
inline constexpr UINT IDC_ETBOOK_FIRST_TEXT = 9503;
inline constexpr UINT IDC_ETBOOK_RESULTS = 9523;
inline constexpr UINT IDC_ETBOOK_STATUS = 9524;
inline constexpr std::uintptr_t kEtbookTimer = 1;
inline constexpr UINT kEtbookPeriod = 1000;

class CDialogEtbook : public CMasterDataDialog {
 public:
  explicit CDialogEtbook(zt::ui::CWnd* parent);

  // Whether a query is still being fetched.
  bool Fetching() const { return m_bFetching; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnSearch(); }
  void OnCancel() override { OnClose(); }
  void OnClose() override;
  void OnTimer(std::uintptr_t id) override;

 private:
  void OnSearch();
  // One fetch of the query's lines, the busy flag held by the caller;
  // false when the call failed (the fetching stops).
  bool Fetch();
  void StopFetching();

  TELEBOOK m_telebook;
  long m_nQuery = 0;
  long m_nFound = 0;
  bool m_bFetching = false;
  bool m_bClosing = false;
};

}  // namespace zt::client

#endif
