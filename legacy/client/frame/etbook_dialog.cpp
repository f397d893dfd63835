/*
 * Queries the external directory by polling. OnSearch sends the texts, keeps the query's number in
 * m_nQuery and fetches once at once; only if the query is still open does it start the timer,
 * whose ticks repeat Fetch. m_bFetching is true just while a query is open, and Fetch clears it on
 * failure or on the server's last answer.
 */
#include "legacy/client/frame/etbook_dialog.h"

#include <string>

#include "legacy/client/frame/main_frame.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {
namespace {

constexpr UINT kSearching = 1536;
constexpr UINT kFound = 1537;
constexpr UINT kNothingFound = 1538;
constexpr UINT kNoQueryText = 1539;
constexpr int kMostQueryText = 80;

// The busy flag for the length of one server call.
class BusyScope {
 public:
  // A plain flag, not a counter: an inner scope would clear it too early, so both users check that
  // it is clear before they open one.
  BusyScope() { bRPCSemaphore = 1; }
  ~BusyScope() { bRPCSemaphore = 0; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

CDialogEtbook::CDialogEtbook(CWnd* parent) : CMasterDataDialog(IDD_ETBOOK, parent) {
  OnCommandId(IDC_ETBOOK_SEARCH, [this] { OnSearch(); });
  OnCommandId(IDC_ETBOOK_CLOSE, [this] { OnClose(); });
}

BOOL CDialogEtbook::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogEtbook::OnInitDialog");
  CenterWindow();
  for (int i = 0; i < TELEBOOK::kExternQueryTexts; ++i) LimitText(IDC_ETBOOK_FIRST_TEXT + i, kMostQueryText);
  Focus(IDC_ETBOOK_FIRST_TEXT);
  // FALSE tells the dialog manager to keep the focus set above.
  return FALSE;
}

void CDialogEtbook::OnSearch() {
  ZT_TRACE_METHOD("CDialogEtbook::OnSearch");
  if (bRPCSemaphore || m_bClosing) return;
  std::string texts[TELEBOOK::kExternQueryTexts];
  const char* asked[TELEBOOK::kExternQueryTexts] = {};
  bool any = false;
  for (int i = 0; i < TELEBOOK::kExternQueryTexts; ++i) {
    texts[i] = GetDlgItemText(IDC_ETBOOK_FIRST_TEXT + i);
    // Points into texts, which must stay unchanged until the call returns. Empty fields are sent
    // as empty strings, not as null.
    asked[i] = texts[i].c_str();
    any = any || !texts[i].empty();
  }
  if (!any) {
    AfxMessageBox(kNoQueryText);
    Focus(IDC_ETBOOK_FIRST_TEXT);
    return;
  }
  // Ends the previous query's polling before its number is overwritten and the list is emptied.
  StopFetching();
  SendDlgItemMessage(IDC_ETBOOK_RESULTS, LB_RESETCONTENT, 0, 0);
  m_nFound = 0;
  long result = 0;
  bool fetched = false;
  {
    const BusyScope busy;
    result = ServerCall([&] { return m_telebook.queryExternTebu(asked, &m_nQuery); });
    if (result == 0) {
      // Set before Fetch, which may already clear it; setting it afterwards would keep a finished
      // query polling.
      m_bFetching = true;
      SetDlgItemText(IDC_ETBOOK_STATUS, LoadResourceString(kSearching));
      fetched = Fetch();
    }
  }
  if (result != 0 || !fetched) {
    SetDlgItemText(IDC_ETBOOK_STATUS, "");
    ShowFailure();
    return;
  }
  if (m_bFetching) SetTimer(kEtbookTimer, kEtbookPeriod);
}

void CDialogEtbook::OnTimer(std::uintptr_t id) {
  if (id != kEtbookTimer) {
    CMasterDataDialog::OnTimer(id);
    return;
  }
  if (!m_bFetching || bRPCSemaphore) return;
  bool fetched = false;
  {
    const BusyScope busy;
    fetched = Fetch();
  }
  // Stopped before the failure is shown, so a dead query causes no more ticks.
  if (!m_bFetching) KillTimer(kEtbookTimer);
  if (!fetched) ShowFailure();
}

bool CDialogEtbook::Fetch() {
  long value = 0;
  PTRLIST* lines = ServerCall([&] { return m_telebook.fetchExternTebu(m_nQuery, &value); });
  // Only null means failure; an empty list is a valid answer that adds no lines.
  if (lines == nullptr) {
    m_bFetching = false;
    SetDlgItemText(IDC_ETBOOK_STATUS, "");
    return false;
  }
  for (long i = 0; i < lines->getSize(); ++i)
    SendDlgItemMessage(IDC_ETBOOK_RESULTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((*lines)[i]));
  // Adds up over all fetches of a query: 20 lines and then 5 end as 25 in the status.
  m_nFound += lines->getSize();
  // The server answers with a negative value once the query is done.
  if (value >= 0) return true;
  m_bFetching = false;
  SetDlgItemText(IDC_ETBOOK_STATUS, m_nFound == 0 ? LoadResourceString(kNothingFound)
                                                  : LoadResourceString(kFound) + std::to_string(m_nFound));
  return true;
}

void CDialogEtbook::StopFetching() {
  if (m_bFetching) KillTimer(kEtbookTimer);
  m_bFetching = false;
}

void CDialogEtbook::OnClose() {
  ZT_TRACE_METHOD("CDialogEtbook::OnClose");
  // A repeated close must not post a second WM_GOODBYE. The flag also blocks new searches until
  // the dialog is gone.
  if (m_bClosing) return;
  m_bClosing = true;
  StopFetching();
  ShowWindow(SW_HIDE);
  // Posted, so the frame deletes the dialog only after this handler.
  if (m_pParentWnd) m_pParentWnd->PostMessage(WM_GOODBYE);
}

}  // namespace zt::client
