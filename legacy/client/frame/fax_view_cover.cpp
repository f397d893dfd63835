// The fax view's cover page and barcode: the user's cover page put in front
// of the document as page 1 of the working copy, and the user's barcode
// floated over the page as a paste.
#include <cstdlib>
#include <string>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/shared/barcode.h"
#include "legacy/client/shared/cover_page.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {
namespace {

constexpr UINT ID_COVER = 40038;
constexpr UINT ID_BARCODE_PASTE = 104;
constexpr UINT kMsgBitmapProblem = 493;  // "Fehler!\nProblem mit Bitmap"
constexpr UINT kMsgNoBarcode = 1262;     // "Kein Barcode vorhanden!"
constexpr UINT kBarcodeCaption = 1430;   // "Bitte verwenden Sie bei Antworten diesen Barcode"
constexpr const char* kBarcodeFailed = "Error CreateBarcodeBitmapFromString";

CMainFrame* Frame() {
  CFaxApp* app = FaxApp();
  return app ? app->m_pMainFrame.get() : nullptr;
}

// The main frame disabled for the scope, and the wait dialog shown; both
// given back at its end, the dialog's window destroyed.
class CoverWait {
 public:
  explicit CoverWait(CDialogWait* dialog) : dialog_(dialog) {
    if (dialog_) dialog_->Create();
    if (CMainFrame* frame = Frame(); frame && frame->m_hWnd) frame->EnableWindow(FALSE);
  }
  ~CoverWait() {
    if (CMainFrame* frame = Frame(); frame && frame->m_hWnd) frame->EnableWindow(TRUE);
    if (dialog_ && dialog_->m_hWnd) dialog_->DestroyWindow();
  }
  CoverWait(const CoverWait&) = delete;
  CoverWait& operator=(const CoverWait&) = delete;

 private:
  CDialogWait* dialog_;
};

}  // namespace

void CFaxView::RegisterCoverCommands() {
  OnCommandId(ID_COVER, [this] { OnCover(); });
  OnCommandId(ID_BARCODE_PASTE, [this] { OnBarcodePaste(); });
}

void CFaxView::OnCover() {
  ZT_TRACE_METHOD("CFaxView::OnCover");
  if (bRPCSemaphore || !m_pJournal || m_Pot != topf_desk || m_bForeignOwner) return;
  if (PageChangesPending() && !OnSaveTempDoc()) return;
  if (!m_pWaitDialog) m_pWaitDialog = std::make_unique<CDialogWait>(this, 0);
  const CoverWait wait(m_pWaitDialog.get());
  const FaxViewBusy busy(this);
  a_s_rec record{};
  record.faxid = static_cast<int32_t>(m_FaxId);
  ztxdr::SetFieldText(record.comment, m_szTitle);
  BITMAPHANDLE cover{};
  if (!InsertCoverPage(FrameSession(), m_pJournal, 0, 0, &cover, &record, kWorkingCopy)) return;
  // The cover comes upright with its ink set; the stored form keeps it so.
  L_InvertBitmap(&cover);
  page_dat page{};
  const bool made = ConvertLeadToCompressedFax(&page, &cover, 1) != 0;
  FreeBitmap(&cover);
  if (!made) {
    // Nothing to store: the inserted page goes again.
    if (m_pJournal->delPoolPage(kWorkingCopy, 1) != 0 && TakeInformation(topf_desk, kWorkingCopy)) {
      ++m_nCurPage;
      SetTitle();
    }
    return;
  }
  const BOOL stored = StoreNewWorkingPage(1, &page);
  std::free(page.page_dat_val);
  if (!stored) return;
  if (!TakeInformation(topf_desk, kWorkingCopy)) return;
  m_nCurPage = 1;
  bRPCSemaphore = 0;
  LoadFaxFineOrNormal(topf_desk, kWorkingCopy);
  bRPCSemaphore = 1;
  m_bDocChanged = 1;
  m_bPageChanged = 1;
  SetTitle();
  FreeBitmapCache();
  if (m_hWnd) Invalidate(FALSE);
  OnQueryNewPalette();
  OnPaletteChanged(nullptr);
}

void CFaxView::OnBarcodePaste() {
  ZT_TRACE_METHOD("CFaxView::OnBarcodePaste");
  if (bRPCSemaphore || !EditablePage() || m_pTextEdit) return;
  const FaxViewBusy busy(this);
  ZENTRA* session = FrameSession();
  const o_user_rec* user = session ? session->getOUserRecord() : nullptr;
  if (!user) {
    AfxMessageBox(kMsgInfoFailed, MB_OK);
    return;
  }
  const std::string digits = ztxdr::FieldText(user->Barcode);
  const std::string user_id = ztxdr::FieldText(user->UserName);
  if (digits.empty()) {
    AfxMessageBox(kMsgNoBarcode, MB_OK);
    return;
  }
  Bitmap* bars = CreateBarcodeBitmapFromString(digits.c_str(), user_id.c_str());
  if (!bars) {
    AfxMessageBox(kBarcodeFailed, MB_OK);
    return;
  }
  const HDC dc = m_hWnd ? GetDC(m_hWnd) : nullptr;
  BITMAPHANDLE* picture = ConvertBarcodeToLead(dc, bars, user_id.c_str(), LoadResourceString(kBarcodeCaption).c_str());
  if (dc) ReleaseDC(m_hWnd, dc);
  std::free(bars);
  if (!picture) {
    AfxMessageBox(kMsgBitmapProblem, MB_OK);
    return;
  }
  FreeBitmapRecord(m_pPasteBitmap);
  m_pPasteBitmap = picture;
  DoPaste(SRCCOPY);
  // Floating, the paste holds its ink as the page does.
  L_InvertBitmap(m_pPasteBitmap);
}

}  // namespace zt::client
