// The telebook entries window "Telefonbuch" (template 2000, 1999 in the
// large set) for a new telebook or an existing one: name and description,
// the entries loaded block by block at either end as the user moves
// through the list, new, changed and deleted entries, the search over the
// whole telebook, the rights sheet, and the telebook as a text file. It
// ends with 2001 after OK and with 2002 after cancel; what was stored on
// the server stays there either way.
#ifndef ZT_LEGACY_CLIENT_SHARED_TELEFON_SELECT_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_TELEFON_SELECT_DIALOG_H

#include <string>

#include "legacy/client/shared/dialog_base.h"
#include "legacy/client/shared/identifier_filter.h"
#include "legacy/client/shared/subclassed_tree.h"
#include "legacy/rpcclasses/telebook.h"

inline constexpr UINT IDD_TELEFON_SELECT = 2000;
inline constexpr UINT IDD_TELEFON_SELECT_LARGE = 1999;
inline constexpr int IDC_TELESEL_OK = 2001;
inline constexpr int IDC_TELESEL_CANCEL = 2002;
inline constexpr int IDC_TELESEL_NEW = 2003;
inline constexpr int IDC_TELESEL_LIST = 2004;
inline constexpr int IDC_TELESEL_DELETE = 2006;
inline constexpr int IDC_TELESEL_SEARCH = 2007;
inline constexpr int IDC_TELESEL_NAME = 2008;
inline constexpr int IDC_TELESEL_COMMENT = 2009;
inline constexpr int IDC_TELESEL_RIGHTS = 2010;
inline constexpr int IDC_TELESEL_CHANGE = 2011;
inline constexpr int IDC_TELESEL_EXPORT = 2012;
inline constexpr int IDC_TELESEL_IMPORT = 2013;
inline constexpr char kTeleSelKey[] = "TeleSel";

class CDialogTelefonSelect : public CClientDialog {
 public:
  // A null telebook opens the window for a new one; the caller's record is
  // copied and never written. The template follows g_nTelebookTemplate.
  CDialogTelefonSelect(zt::ui::CWnd* parent, const o_tebu* tbook);

  // The block after the last row (InitListe) or before the first row
  // (InitListeUp); mode 1 goes on to that end of the telebook. 1 when the
  // step ran, also with nothing left; 0 while a load runs, after a failed
  // load and, going forward, at the end of the entries.
  BOOL InitListe(int mode);
  BOOL InitListeUp(int mode);
  // The next row after the last hit, over the whole telebook and round to
  // row 0, whose texts match the pattern: it becomes current and the top
  // row; 1 on a hit, else "Nicht gefunden!" and 0.
  BOOL FindItem(const char* pattern);
  // The entry id of the top visible row into a buffer of at least 80.
  void GetTopTeleid(char* buffer);

  o_tebu m_Tbook{};
  BOOL m_bNew;
  BOOL m_bCreated = FALSE;
  char m_szSavedComment[31] = "";
  char m_szFirstTeleId[11] = "";
  char m_szLastTeleId[11] = "";
  BOOL m_bEndOfList = FALSE;
  BOOL m_bTopOfList = FALSE;
  BOOL m_bLoading = FALSE;
  long m_nBlockSize;
  int m_nFound = -1;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override;

 private:
  void OnOk();
  void Create();
  void OnNew();
  void OnChange();
  void OnDelete();
  void OnProperties();
  void OnSearch();
  void OnImport();
  void OnExport();
  void OnClick();
  void OnScroll();
  // Writes the column widths (the framework's OnClose is the close box's,
  // which cancels).
  void OnCloseList();
  // Empties the list and loads it again from the start.
  void Rebuild();
  // Something is stored: cancel can no longer undo it.
  void Changed();
  // The file dialog of the text file; the path chosen, empty when cancelled.
  std::string ChooseFile(BOOL open);
  void TraceRights(const o_tebu& tbook);

  TELEBOOK m_Telebook;
  CSubclassedSftTree m_List;
  CIdentifierEdit m_NameEdit;
  // The name of a creation whose store gave 8: whether that telebook came
  // to be is unknown. Empty when no such store was made.
  char m_szUncertainTbook[11] = "";
};

#endif
