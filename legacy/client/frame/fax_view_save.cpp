// Storing the fax view's current page: into the user's working copy, desk
// document 0, only (before the page is left or replaced), or into it and
// then the working copy back over the desk document (saving).
#include <cstdlib>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/imaging.h"

namespace zt::client {

namespace {

// Quarter turns are taken back before a store; a half turn is stored.
constexpr int kQuarterRight = 9000;
constexpr int kQuarterLeft = 27000;
constexpr int kFullTurn = 36000;

// The stored form of the page shown: the kit's copy turned back to the
// stored row order and polarity (loading flipped and inverted it).
bool CompressShownPage(BITMAPHANDLE* page, page_dat* stored) {
  BITMAPHANDLE copy{};
  L_AccessBitmap(page);
  const int copied = L_CopyBitmap(&copy, page);
  L_ReleaseBitmap(page);
  if (copied != zt::imaging::SUCCESS) {
    AfxMessageBox(kMsgCopyBitmap, MB_OK);
    return false;
  }
  L_FlipBitmap(&copy);
  L_InvertBitmap(&copy);
  const bool made = ConvertLeadToCompressedFax(stored, &copy, 0) != 0;
  L_FreeBitmap(&copy);
  return made;
}

}  // namespace

bool CFaxView::CommitPending() {
  if (m_bPastePending) {
    m_bSelectionShown = 1;
    ResetSelectRect();
    if (m_bPastePending) CommitPaste();
  }
  return !m_pTextEdit || CommitEdit();
}

bool CFaxView::StoreCurrentPage(bool temporary) {
  const HCURSOR shown = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  if (m_hWnd) EnableWindow(FALSE);
  ShowStatusText(kMsgStoringPage);
  // A text box that cannot be committed keeps the page as it is.
  bool stored = !PageLoaded() || !temporary || CommitPending();
  if (stored && PageLoaded()) {
    if (m_nRotation == kQuarterRight || m_nRotation == kQuarterLeft) Rotate(kFullTurn - m_nRotation, !temporary);
    m_nRotation = 0;
    page_dat page{};
    stored = CompressShownPage(GetDocument()->pBitmap, &page);
    if (stored && m_pJournal->putDocPage(kWorkingCopy, m_nCurPage, m_nPageCode, &page) != 0) {
      AfxMessageBox(kMsgStoreFailed, MB_OK);
      stored = false;
    }
    std::free(page.page_dat_val);
  }
  // A save gives back the tool's cursor when one was shown over the page;
  // without one, what was shown before (a null cursor would hide it).
  SetCursor(!temporary && m_hPrevCursor ? m_hPrevCursor : shown);
  if (m_hWnd) EnableWindow(TRUE);
  ShowStatusText(kMsgReady);
  return stored;
}

void CFaxView::OnSave() {
  ZT_TRACE_METHOD("CFaxView::OnSave");
  if (bRPCSemaphore || !m_pJournal) return;
  bRPCSemaphore = 1;
  if (StoreCurrentPage(false)) {
    if (m_pJournal->copyDoc(topf_desk, kWorkingCopy, m_FaxId) != 0) {
      // The edits stay in the working copy.
      AfxMessageBox(kMsgCopyFailed, MB_OK);
    } else {
      m_bPageChanged = 0;
      m_bDocChanged = 0;
    }
  }
  bRPCSemaphore = 0;
}

BOOL CFaxView::OnSaveTempDoc() {
  ZT_TRACE_METHOD("CFaxView::OnSaveTempDoc");
  m_bDocChanged = 1;
  if (bRPCSemaphore || !m_pJournal) return FALSE;
  bRPCSemaphore = 1;
  const bool had_page = PageLoaded();
  const bool stored = StoreCurrentPage(true);
  if (stored && had_page) m_bPageChanged = 0;
  bRPCSemaphore = 0;
  return stored ? TRUE : FALSE;
}

}  // namespace zt::client
