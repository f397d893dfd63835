// The fax view's openers: the watch list's document, the first document of
// each new-document button, and the pot records they read. Each closes the
// shown document first; a desk document is shown from the working copy.
#include <cstring>
#include <functional>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"

namespace zt::client {

namespace {

constexpr std::size_t kOwnerSize = sizeof(a_userid);

// Whether the owner is someone else than the logged-in user; an owner left
// empty (none found) is someone else.
bool OwnedByAnother(const char* owner) {
  const char* user = ZENTRA::clsGetUserId();
  return owner[0] == '\0' || !user || std::strncmp(owner, user, kOwnerSize) != 0;
}

// A list call's failure as the new-document buttons and the owner look-up
// report it: the server's refusal ends the program. True when it failed.
bool ListFailed(long status) {
  if (status == ztlegacy::kRefused) {
    AfxMessageBox(kMsgConnectionRefused, MB_OK);
    PostQuitMessage(1);
    return true;
  }
  if (status == ztlegacy::kCallFailed || status == ztlegacy::kNoConnection) {
    AfxMessageBox(kMsgNetworkFailed, MB_OK);
    return true;
  }
  return status != 0;
}

// The first record of a list, or null for an empty one.
template <typename Record>
Record* FirstOf(PTRLIST* list) {
  return list && list->getSize() > 0 ? static_cast<Record*>((*list)[0]) : nullptr;
}

}  // namespace

void CFaxView::CopyDocInfo(const a_get_inf_o& info) {
  m_DocInfo = info;
  // The information holds 1000 page words; a larger count would read past.
  if (m_DocInfo.pages < 0 || m_DocInfo.pages > A_INF_PAGES) {
    TTrace.tracePrintf(__FILE__, __LINE__, "CFaxView::CopyDocInfo", T_TRACE::kWarning, "page count %ld held within %d",
                       static_cast<long>(m_DocInfo.pages), A_INF_PAGES);
    m_DocInfo.pages = m_DocInfo.pages < 0 ? 0 : A_INF_PAGES;
  }
}

void CFaxView::CopyTitle(const char* comment) {
  // The record's comment fills its 31 characters, terminated or not.
  const std::size_t length = comment ? strnlen(comment, sizeof m_szTitle - 1) : 0;
  std::memcpy(m_szTitle, comment ? comment : "", length);
  m_szTitle[length] = '\0';
}

void CFaxView::ShowNoPage() {
  FreeDocumentPage();
  FreeBitmapCache();
  if (m_hWnd) Invalidate(TRUE);
  // The page's reset must not make another user's document the user's own.
  const int is_public = m_bPublic;
  const int foreign = m_bForeignOwner;
  ResetPage();
  m_bPublic = is_public;
  m_bForeignOwner = foreign;
}

a_e_rec* CFaxView::GetEntryDoc(long id) {
  ZT_TRACE_METHOD("CFaxView::GetEntryDoc");
  a_e_rec* record = m_pJournal ? m_pJournal->getEDoc(id) : nullptr;
  return record && record->faxid != 0 ? record : nullptr;
}

a_p_rec* CFaxView::GetPoolDoc(long id) {
  ZT_TRACE_METHOD("CFaxView::GetPoolDoc");
  a_p_rec* record = m_pJournal ? m_pJournal->getPDoc(id) : nullptr;
  return record && record->faxid != 0 ? record : nullptr;
}

BOOL CFaxView::GetPOwner(long id, char* owner) {
  ZT_TRACE_METHOD("CFaxView::GetPOwner");
  if (!m_pJournal) return FALSE;
  if (ListFailed(m_pJournal->loadDocPtrList(topf_desk, sel_common, id, 1))) return FALSE;
  // Only the asked document's record tells its owner: the list starts at
  // the id, so it may begin with another document.
  PTRLIST* list = m_pJournal->getPDocPtrList();
  for (long i = 0; list && i < list->getSize(); ++i) {
    const auto* record = static_cast<const a_p_rec*>((*list)[i]);
    if (record->faxid != id) continue;
    const std::size_t length = strnlen(record->user, kOwnerSize);
    std::memcpy(owner, record->user, length);
    owner[length] = '\0';
    return TRUE;
  }
  AfxMessageBox(kMsgNoCommonDocument, MB_OK);
  return TRUE;
}

BOOL CFaxView::LoadDocument(topftype pot, long id, const char* title) {
  ZT_TRACE_METHOD("CFaxView::LoadDocument");
  if (bRPCSemaphore) return FALSE;
  bRPCSemaphore = 1;
  if (!OnDocClose(TRUE)) {
    bRPCSemaphore = 0;
    return FALSE;
  }
  BeginWait();
  bool load = m_pJournal != nullptr;
  bool found = true;
  long info_id = id;
  switch (load ? pot : static_cast<topftype>(-1)) {
    case topf_received: {
      const a_e_rec* record = GetEntryDoc(id);
      found = record && record->faxid == id;
      break;
    }
    case topf_send: {
      const a_s_rec* record = m_pJournal ? m_pJournal->getSDoc(id) : nullptr;
      found = record && record->faxid != 0;
      break;
    }
    case topf_desk:
      if (const a_p_rec* record = GetPoolDoc(id)) m_bPublic = record->flag ? 1 : 0;
      if (m_bPublic) {
        char owner[kOwnerSize + 1] = {};
        GetPOwner(id, owner);
        if (OwnedByAnother(owner)) m_bForeignOwner = 1;
      }
      m_pJournal->setReadFlag(topf_desk, id);
      found = m_pJournal->copyDoc(topf_desk, id, kWorkingCopy) == 0;
      info_id = kWorkingCopy;
      break;
    default:
      load = false;
      break;
  }
  if (!found) {
    AfxMessageBox(kMsgDocumentNotFound, MB_OK);
  } else if (load) {
    if (!TakeInformation(pot, info_id)) {
      found = false;
    } else {
      CopyTitle(title);
      m_Pot = pot;
      m_FaxId = id;
      if (m_DocInfo.pages > 0) {
        m_nCurPage = 1;
        bRPCSemaphore = 0;
        LoadFaxFineOrNormal(pot, info_id);
        bRPCSemaphore = 1;
      } else {
        m_pPageData = nullptr;
      }
    }
  }
  if (found) {
    if (!m_pPageData) ShowNoPage();
    SetTitle();
  }
  EndWait();
  bRPCSemaphore = 0;
  return TRUE;
}

BOOL CFaxView::OpenNewDocument(topftype pot, selectiontype selection, bool wait_first, bool title_always,
                               const std::function<void()>& open) {
  if (bRPCSemaphore) return FALSE;
  bRPCSemaphore = 1;
  if (wait_first) BeginWait();
  bool waiting = wait_first;
  if (OnDocClose(TRUE) && m_pJournal && !ListFailed(m_pJournal->loadDocPtrList(pot, selection, 0, 1))) {
    if (!waiting) BeginWait();
    waiting = true;
    open();
  }
  if (title_always) SetTitle();
  if (waiting) EndWait();
  bRPCSemaphore = 0;
  return TRUE;
}

bool CFaxView::TakeInformation(topftype pot, long id) {
  a_get_inf_o* info = m_pJournal->getDocInf(pot, id, 1);
  if (!info) {
    AfxMessageBox(kMsgInfoFailed, MB_OK);
    return false;
  }
  m_pDocInfo = info;
  CopyDocInfo(*info);
  return true;
}

BOOL CFaxView::LoadEntryBif() {
  ZT_TRACE_METHOD("CFaxView::LoadEntryBif");
  return OpenNewDocument(topf_received, sel_new, false, false, [this] {
    const a_e_rec* record = FirstOf<a_e_rec>(m_pJournal->getEDocPtrList());
    if (!record) return;
    const long id = record->faxid;
    char comment[sizeof record->comment];
    std::memcpy(comment, record->comment, sizeof comment);
    if (!TakeInformation(topf_received, id)) return;
    m_FaxId = id;
    CopyTitle(comment);
    m_Pot = topf_received;
    OpenFirstPage(topf_received, id);
    SetTitle();
  });
}

BOOL CFaxView::LoadExitBif() {
  ZT_TRACE_METHOD("CFaxView::LoadExitBif");
  return OpenNewDocument(topf_send, sel_failed, true, true, [this] {
    const a_s_rec* record = FirstOf<a_s_rec>(m_pJournal->getSDocPtrList());
    if (!record) return;
    const long id = record->faxid;
    CopyTitle(record->comment);
    if (!TakeInformation(topf_send, id)) return;
    m_FaxId = id;
    m_Pot = topf_send;
    OpenFirstPage(topf_send, id);
  });
}

BOOL CFaxView::LoadDesktopBif() {
  ZT_TRACE_METHOD("CFaxView::LoadDesktopBif");
  return OpenNewDocument(topf_desk, sel_new, true, true, [this] {
    const a_p_rec* record = FirstOf<a_p_rec>(m_pJournal->getPDocPtrList());
    if (!record) return;
    const long id = record->faxid;
    CopyTitle(record->comment);
    m_FaxId = id;
    m_Pot = topf_desk;
    m_bPublic = record->flag ? 1 : 0;
    m_pJournal->setReadFlag(topf_desk, id);
    if (m_pJournal->copyDoc(topf_desk, id, kWorkingCopy) != 0) {
      // Document 0 would still hold another document's pages: show none.
      AfxMessageBox(kMsgCopyFailed, MB_OK);
      ClearDocumentInfo();
      return;
    }
    if (TakeInformation(topf_desk, kWorkingCopy)) OpenFirstPage(topf_desk, kWorkingCopy);
  });
}

void CFaxView::OpenFirstPage(topftype pot, long id) {
  if (m_DocInfo.pages <= 0) {
    ShowNoPage();
    return;
  }
  m_nCurPage = 1;
  bRPCSemaphore = 0;
  LoadFaxFineOrNormal(pot, id);
  bRPCSemaphore = 1;
}

}  // namespace zt::client
