/*
 * Fills a list with a telebook's entries block by block. m_szLastTeleId is the position: each
 * block is asked for from that id, and EntriesAfter moves it on to the block's last id. A new
 * telebook or kind goes through Restart, which resets the position and empties the list before
 * LoadNext; from then on OnClick and OnScroll call LoadNext until m_bEndOfList is set. The
 * telebook object and the list are held by reference and must outlive this object.
 */
#include "legacy/client/shared/telebook_entry_blocks.h"

#include <set>
#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/load_scope.h"
#include "legacy/client/shared/telebook_rows.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;
using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace {
constexpr char kFirstTelebook[] = "common";
}  // namespace

CTelebookEntryBlocks::CTelebookEntryBlocks(TELEBOOK& telebook, CSubclassedSftTree& list)
    : m_nBlockSize(ZENTRA::clsGetTelebookBlockSize()), m_Telebook(telebook), m_List(list) {}

void CTelebookEntryBlocks::FillTelebooks(CWnd* dialog, int combo, UINT failed_message) {
  if (PTRLIST* books = m_Telebook.getTBooks()) {
    for (long i = 0; i < books->getSize(); ++i)
      if (const auto* book = static_cast<const o_tebu*>((*books)[i])) {
        const std::string id = FieldText(book->tebu);
        dialog->SendDlgItemMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(id.c_str()));
      }
  } else {
    AfxMessageBox(failed_message);
  }
  const LRESULT common = dialog->SendDlgItemMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>(kFirstTelebook));
  // When "common" is not found the index is -1, which leaves the combo box without a selection.
  dialog->SendDlgItemMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(common));
  // Set even when the read failed or the combo box lacks the name. No entries are loaded here;
  // that takes a Restart.
  SetFieldText(m_szTbook, kFirstTelebook);
}

void CTelebookEntryBlocks::OnTelebookChoice(CWnd* dialog, int combo) {
  const LRESULT chosen = dialog->SendDlgItemMessage(combo, CB_GETCURSEL);
  if (chosen < 0) return;
  char id[64] = {};
  // CB_GETLBTEXT copies without knowing the buffer's size, so the length is asked first: 63
  // characters still fit with the terminator, 64 are turned down.
  if (dialog->SendDlgItemMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen)) >=
      static_cast<LRESULT>(sizeof id))
    return;
  dialog->SendDlgItemMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(id));
  SetFieldText(m_szTbook, id);
  Restart(m_nNetType);
}

void CTelebookEntryBlocks::Restart(long net_type) {
  m_nNetType = net_type;
  // The flag and the id must be reset before LoadNext: with the flag set it would return at once,
  // and with the old id it would go on from where the previous list stopped.
  m_bEndOfList = FALSE;
  m_szLastTeleId[0] = '\0';
  m_List.Send(SFTTREE_DELETEALL);
  LoadNext();
}

void CTelebookEntryBlocks::LoadNext() {
  ZT_TRACE_METHOD("CTelebookEntryBlocks::LoadNext");
  if (m_bLoading || m_bEndOfList) return;
  const LoadScope scope(m_bLoading);
  // Blocks of the other kind only would show nothing to scroll on: the
  // next one is read until a row shows or the entries end. A block that
  // brings no entry not seen before ends them too, so a server that
  // answers the same entries again cannot keep the dialog asking.
  std::set<std::string> seen;
  for (;;) {
    PTRLIST* block = m_Telebook.getTBookEntries(m_szTbook, m_nNetType, m_szLastTeleId, m_nBlockSize);
    if (!block) {
      m_bEndOfList = TRUE;
      if (m_nFailedMessage) AfxMessageBox(m_nFailedMessage);
      return;
    }
    const std::vector<const o_tebul*> fresh = EntriesAfter(*block, m_szLastTeleId);
    bool news = false;
    // The insert stands before the "||" so that it runs for every entry; the other way round, ids
    // after the first new one would not be recorded.
    for (const o_tebul* entry : fresh) news = seen.insert(FieldText(entry->entry)).second || news;
    if (!news) {
      m_bEndOfList = TRUE;
      return;
    }
    bool shown = false;
    for (const o_tebul* entry : fresh)
      if (m_nNetType == 0 || entry->net_type == m_nNetType) {
        m_List.AppendRow(EntryRowTexts(*entry));
        shown = true;
      }
    if (shown) return;
  }
}

void CTelebookEntryBlocks::OnClick() {
  const int row = m_List.CurrentRow();
  if (row >= 0 && !m_bEndOfList && row == m_List.RowCount() - 1) LoadNext();
}

void CTelebookEntryBlocks::OnScroll() {
  RECT last{};
  const int rows = m_List.RowCount();
  // An answer of 0 is taken to mean that the last row is in view. An empty list has no such row,
  // so scrolling it loads nothing.
  if (rows > 0 && m_List.Send(SFTTREE_GETROWRECT, static_cast<WPARAM>(rows - 1), reinterpret_cast<LPARAM>(&last)) == 0)
    LoadNext();
}
