// The log of one server document "Logbuch" (template 2100): the server's
// log text, read once when the dialog opens; "Kein Eintrag vorhanden!"
// when the document has none.
#ifndef ZT_LEGACY_CLIENT_FRAME_LOGFILE_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_LOGFILE_DIALOG_H

#include "platform/ui/dialog/framework.h"

class JOURNAL;

namespace zt::client {

using namespace zt::ui;

inline constexpr UINT IDD_LOGFILE = 2100;
inline constexpr int IDC_LOGFILE_TEXT = 2101;

class CDialogLogfile : public CDialog {
 public:
  CDialogLogfile(CWnd* parent, JOURNAL* journal, long pot, long faxid);

 protected:
  BOOL OnInitDialog() override;

 private:
  JOURNAL* m_pJournal;
  long m_lPot;
  long m_lFaxId;
};

}  // namespace zt::client

#endif
