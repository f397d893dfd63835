/*
 * Takes a search text and passes it on according to the mode: telebook and group lists are
 * searched directly through the parent window, while a document list gets the text through a
 * global buffer and a posted command.
 */
#include "legacy/client/shared/group_search_dialog.h"

#include <cstring>
#include <string>

#include "legacy/client/shared/show_message.h"
#include "legacy/client/shared/telefon_select_dialog.h"
#include "legacy/client/shared/tgroup_select_dialog.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/cursors.h"

using namespace zt::ui;

char g_szSearchPattern[kSearchPatternSize] = {};

CDialogGroupSearch::CDialogGroupSearch(CWnd* parent, int mode)
    : CClientDialog(IDD_GROUP_SEARCH, parent), m_pParent(parent), m_nMode(mode) {
  OnCommandId(IDOK, [this] { OnOK(); });
  OnCommandId(IDCANCEL, [this] { OnCancel(); });
}

BOOL CDialogGroupSearch::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogGroupSearch::OnInitDialog");
  CClientDialog::OnInitDialog();
  SendDlgItemMessage(IDC_SEARCH_TEXT, EM_LIMITTEXT, kSearchTextLimit, 0);
  return TRUE;
}

void CDialogGroupSearch::OnOK() {
  ZT_TRACE_METHOD("CDialogGroupSearch::OnOK");
  char text[kSearchTextLimit + 1] = {};
  GetDlgItemText(IDC_SEARCH_TEXT, text, sizeof text);
  if (text[0] == '\0') {
    ShowStringMessage(this, kSearchEmpty);
    return;
  }
  // The lists that search themselves: each OK finds the next hit.
  auto* entries = m_nMode == kSearchTelebook ? dynamic_cast<CDialogTelefonSelect*>(m_pParent) : nullptr;
  // Both casts give null when the parent is not the list its mode expects, and the search then
  // ends without effect.
  auto* groups = m_nMode == kSearchGroups ? dynamic_cast<CDialogTelGroupSelect*>(m_pParent) : nullptr;
  if (entries || groups) {
    BeginWaitCursor();
    if (entries) entries->FindItem(text);
    else groups->FindItem(text);
    EndWaitCursor();
    return;
  }
  if (m_nMode != kSearchDocuments || !m_pParent) return;
  // The copy stops one byte short, so the zero-initialised last byte always ends the pattern.
  std::strncpy(g_szSearchPattern, text, sizeof g_szSearchPattern - 1);
  // A posted command is handled after this method has returned, when the local text is gone; the
  // global pattern must therefore be filled first.
  m_pParent->PostMessage(WM_COMMAND, MAKEWPARAM(ID_FIND_ITEM, 0), 0);
}
