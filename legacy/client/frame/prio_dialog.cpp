/*
 * Lets the user edit the priority in the user record: the dialog fetches the record through the
 * session and shows its value, and OK checks the text, writes a changed copy of the record back
 * and closes only when the server call returns 0.
 */
#include "legacy/client/frame/prio_dialog.h"

#include <charconv>
#include <string>

#include "legacy/client/shared/setup_dialog.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"

namespace zt::client {
namespace {

constexpr int kLowest = 1;
constexpr int kHighest = 100;

// The whole text as a priority; false when it is none.
bool ParsePriority(const std::string& text, int* priority) {
  // from_chars skips no blanks and takes no plus sign, and the test against end refuses trailing
  // text. So "50" passes, while "", " 50", "50%", "0" and "101" fail.
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, *priority);
  return error == std::errc() && at == end && *priority >= kLowest && *priority <= kHighest;
}

}  // namespace

CDialogPrio::CDialogPrio(CWnd* parent) : CMasterDataDialog(IDD_PRIO, parent) {
  OnCommandId(IDC_PRIO_OK, [this] { OnOk(); });
  OnCommandId(IDC_PRIO_CANCEL, [this] { EndDialog(IDC_PRIO_CANCEL); });
}

BOOL CDialogPrio::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogPrio::OnInitDialog");
  CenterWindow();
  LimitText(IDC_PRIO_VALUE, 3);
  ZENTRA* session = Session();
  const a_user_rec* record = ServerCall([session] { return session ? session->getAUserRecord() : nullptr; });
  // Null stands for a missing session as well as a missing record; the dialog has nothing to edit
  // in either case.
  if (record == nullptr) return EndAfterFailure(IDC_PRIO_CANCEL);
  SetDlgItemText(IDC_PRIO_VALUE, std::to_string(record->Priority));
  Focus(IDC_PRIO_VALUE);
  // FALSE keeps the focus that was just set by hand.
  return FALSE;
}

void CDialogPrio::OnOk() {
  ZT_TRACE_METHOD("CDialogPrio::OnOk");
  int priority = 0;
  if (!ParsePriority(GetDlgItemText(IDC_PRIO_VALUE), &priority)) {
    ShowStringMessage(this, kInvalidInput);
    Focus(IDC_PRIO_VALUE);
    return;
  }
  ZENTRA* session = Session();
  const long result = ServerCall([session, priority] {
    a_user_rec* kept = session ? session->getAUserRecord() : nullptr;
    // Any result but 0 takes the failure path below, so a missing record ends there too.
    if (kept == nullptr) return 8L;
    // The change goes into a copy: the other fields are sent back as they were, and a refused
    // write leaves the kept record untouched.
    a_user_rec record = *kept;
    record.Priority = static_cast<short>(priority);
    return session->putAUserRecord(&record);
  });
  if (result != 0) {
    ShowFailure();
    return;
  }
  EndDialog(IDC_PRIO_OK);
}

}  // namespace zt::client
