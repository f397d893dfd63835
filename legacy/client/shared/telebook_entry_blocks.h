// The entries of a chosen telebook in a dialog's tree list, loaded block by
// block as the person reaches the end of the list (a scroll that shows the
// last row, or a click on it), and the combo box of the telebooks to choose
// from. The group editor and the send dialog list entries so.
#ifndef ZT_LEGACY_CLIENT_SHARED_TELEBOOK_ENTRY_BLOCKS_H
#define ZT_LEGACY_CLIENT_SHARED_TELEBOOK_ENTRY_BLOCKS_H

#include "legacy/client/shared/subclassed_tree.h"
#include "legacy/rpcclasses/telebook.h"

class CTelebookEntryBlocks {
 public:
  CTelebookEntryBlocks(TELEBOOK& telebook, CSubclassedSftTree& list);

  // The telebooks into the combo box, "common" chosen and made the list's
  // telebook; a failed read shows the message.
  void FillTelebooks(zt::ui::CWnd* dialog, int combo, UINT failed_message);
  // The combo box's choice becomes the telebook: the list starts again.
  void OnTelebookChoice(zt::ui::CWnd* dialog, int combo);
  // The list emptied and loaded again from the start (of another kind).
  void Restart(long net_type);
  // The next block after the last row; a failed read shows
  // m_nFailedMessage (when set) and ends the list there.
  void LoadNext();
  // The notifications of the list that may ask for the next block.
  void OnClick();
  void OnScroll();

  const char* Telebook() const { return m_szTbook; }

  char m_szTbook[11] = "common";
  char m_szLastTeleId[11] = "";
  BOOL m_bEndOfList = FALSE;
  BOOL m_bLoading = FALSE;
  long m_nBlockSize;
  // 0 every entry, else only entries of that kind (asked of the server,
  // and kept to by the list whatever the server gives).
  long m_nNetType = 0;
  UINT m_nFailedMessage = 0;

 private:
  TELEBOOK& m_Telebook;
  CSubclassedSftTree& m_List;
};

#endif
