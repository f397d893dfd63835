#include "legacy/client/frame/board_dialog.h"

#include <cstring>
#include <string>

#include "legacy/client/frame/main_frame.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"

namespace zt::client {

namespace {

// A fixed text field of a record, never read past its end.
template <size_t N>
std::string Field(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

CDialogBoard::CDialogBoard(CMainFrame* parent, long force)
    : CDialog(IDD_BOARD, parent), m_pFrame(parent), m_nForce(force) {
  OnCommandId(IDC_BOARD_OK, [this] { EndDialog(IDC_BOARD_OK); });
}

BOOL CDialogBoard::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogBoard::OnInitDialog");
  CenterWindow();
  if (m_pFrame->m_pBoardEntries == nullptr && m_pFrame->m_pSession != nullptr)
    m_pFrame->m_pBoardEntries = m_pFrame->m_pSession->getBoardEntries(m_nForce);
  if (m_pFrame->m_pBoardEntries == nullptr) {
    AfxMessageBox(kNoBoardEntry, MB_OK);
    EndDialog(IDC_BOARD_OK);
    return TRUE;
  }
  std::string lines;
  for (const a_board_entry* entry = m_pFrame->m_pBoardEntries; entry != nullptr; entry = entry->next)
    lines += Field(entry->user) + ": " + Field(entry->text) + "\r\n";
  SetDlgItemText(IDC_BOARD_TEXT, lines);
  // The list is the session's and good only until its next board request.
  m_pFrame->m_pBoardEntries = nullptr;
  GotoDlgCtrl(GetDlgItem(IDC_BOARD_OK));
  return FALSE;
}

}  // namespace zt::client
