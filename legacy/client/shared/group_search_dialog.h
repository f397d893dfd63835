// The search dialog (template 1400): one text of at most 40 characters. It
// stays open between searches until it is cancelled; each OK hands the text
// to the list that opened it. An empty text is refused with 1273.
#ifndef ZT_LEGACY_CLIENT_SHARED_GROUP_SEARCH_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_GROUP_SEARCH_DIALOG_H

#include "legacy/client/shared/dialog_base.h"

inline constexpr UINT IDD_GROUP_SEARCH = 1400;
inline constexpr int IDC_SEARCH_TEXT = 1401;
inline constexpr int kSearchTextLimit = 40;
// The document lists' find command, posted to the list for each OK.
inline constexpr UINT ID_FIND_ITEM = 30021;
inline constexpr UINT kSearchEmpty = 1273;  // "Nichts ausgewählt!"

// The search modes: the telebook entries window, the recipient group list,
// the document lists.
inline constexpr int kSearchTelebook = 1;
inline constexpr int kSearchGroups = 2;
inline constexpr int kSearchDocuments = 3;

// The text of the last search of a document list, for the whole program.
inline constexpr int kSearchPatternSize = 256;
extern char g_szSearchPattern[kSearchPatternSize];

class CDialogGroupSearch : public CClientDialog {
 public:
  CDialogGroupSearch(zt::ui::CWnd* parent, int mode);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { EndDialog(IDCANCEL); }

 private:
  zt::ui::CWnd* m_pParent;
  int m_nMode;
};

#endif
