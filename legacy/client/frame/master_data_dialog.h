// What the frame's master-data dialogs share: the frame's session, the wait
// cursor and the disabled dialog around each server call, and the message
// of a call that failed.
#ifndef ZT_LEGACY_CLIENT_FRAME_MASTER_DATA_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_MASTER_DATA_DIALOG_H

#include <utility>

#include "platform/ui/dialog/framework.h"

class ZENTRA;

namespace zt::client {

using namespace zt::ui;

// "Fehler!\nEinige Operationen konnten nicht ausgefuehrt werden!" of these
// dialogs.
inline constexpr UINT kMasterDataFailed = 1530;

class CMasterDataDialog : public zt::ui::CDialog {
 public:
  CMasterDataDialog(UINT template_id, zt::ui::CWnd* parent) : CDialog(template_id, parent) {}

 protected:
  // The main frame's session; null when the program has no frame.
  static ZENTRA* Session();
  // The call with the wait cursor shown and the dialog disabled; both come
  // back on every path.
  template <typename Call>
  auto ServerCall(Call&& call) {
    const CallScope scope(this);
    return std::forward<Call>(call)();
  }
  void ShowFailure() const;
  // The failure's message, then the dialog ends with the result; for
  // OnInitDialog to return.
  BOOL EndAfterFailure(int result);
  void Focus(UINT id);
  void LimitText(UINT id, int most);

 private:
  class CallScope {
   public:
    explicit CallScope(CWnd* dialog);
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

   private:
    CWnd* dialog_;
  };
};

}  // namespace zt::client

#endif
