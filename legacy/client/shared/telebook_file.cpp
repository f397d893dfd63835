// The telebook entries window's text file: the file dialogs and messages
// around the class library, which writes and reads the file.
#include <string>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/telefon_select_dialog.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;
using ztxdr::FieldText;

namespace {

constexpr UINT kProposedName = 492;    // "TELEBUCH.CSV"
constexpr char kFilter[] = "Exported T-Books (*.CSV)|*.csv||";
// Both directions: fax and telex entries.
constexpr long kAllNets = 0;
constexpr long kNotWritten = 6, kNotOpened = 6;

// Messages.
constexpr UINT kNoRight = 491;         // "Aktion nicht möglich!\n Sie haben keine Berechtigung!"
constexpr UINT kOpenFailed = 1216;     // "Fehler Datei öffnen"
constexpr UINT kExportFailed = 1291;
constexpr UINT kImportFailed = 1297;   // "Fehler beim Importieren"
constexpr UINT kExported = 1305;       // "Export war erfolgreich!"
constexpr UINT kImported = 1306;       // "Import war erfolgreich!"
constexpr UINT kCannotSave = 1315;     // "Kann Datei %s nicht speichern!"

// The window disabled and the wait cursor shown while the library works.
class BusyWindow {
 public:
  explicit BusyWindow(CWnd& window) : window_(window) {
    BeginWaitCursor();
    window_.EnableWindow(FALSE);
  }
  ~BusyWindow() {
    EndWaitCursor();
    window_.EnableWindow(TRUE);
  }
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

 private:
  CWnd& window_;
};

// The message's "%s" replaced by the text; the message is never a format,
// since a language library may bring any text.
std::string WithText(UINT id, const std::string& text) {
  std::string message = LoadResourceString(id);
  if (const size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, text);
  return message;
}

}  // namespace

std::string CDialogTelefonSelect::ChooseFile(BOOL open) {
  const std::string proposed = LoadResourceString(kProposedName);
  // Saving asks before it writes over a file (the framework's own choice).
  const DWORD flags = open ? OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  CFileDialog dialog(open, nullptr, proposed.c_str(), flags, kFilter, this);
  if (dialog.DoModal() != IDOK) return "";
  return dialog.GetPathName();
}

void CDialogTelefonSelect::OnExport() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnExport");
  const std::string path = ChooseFile(FALSE);
  if (path.empty()) return;
  long result = 0;
  {
    const BusyWindow busy(*this);
    result = m_Telebook.exportTBook(FieldText(m_Tbook.tebu).c_str(), kAllNets, path.c_str());
  }
  if (result == ztlegacy::kRefused) AfxMessageBox(kNoRight);
  else if (result == kNotWritten) AfxMessageBox(WithText(kCannotSave, path));
  else if (result == ztlegacy::kCallFailed || result == ztlegacy::kNoConnection) AfxMessageBox(kExportFailed);
  else AfxMessageBox(kExported);
}

void CDialogTelefonSelect::OnImport() {
  ZT_TRACE_METHOD("CDialogTelefonSelect::OnImport");
  const std::string path = ChooseFile(TRUE);
  if (path.empty()) return;
  long result = 0;
  {
    const BusyWindow busy(*this);
    result = m_Telebook.importTBook(FieldText(m_Tbook.tebu).c_str(), path.c_str());
  }
  if (result == ztlegacy::kOk) {
    AfxMessageBox(kImported);
    Rebuild();
  } else if (result == kNotOpened) {
    AfxMessageBox(kOpenFailed);
  } else {
    AfxMessageBox(kImportFailed);
  }
}
