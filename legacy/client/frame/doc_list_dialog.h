// The document lists of the received, sent and desk pots (templates 1000
// and 1050): a tree list of seven columns loaded from the server in blocks
// of the journal block size as the user scrolls or clicks to either loaded
// end (older blocks go on top, newer ones at the bottom), the chosen row in
// the status lines, refresh, search over the whole pot with wrap-around,
// the choice of a document or, in page-pick mode, of pages inserted into
// the desk working copy, and closing with the column widths and the top
// document id kept. A row holds only its texts: the commands read the id
// back from column 1, the comment from column 5 and the page count from
// column 6.
#ifndef ZT_LEGACY_CLIENT_FRAME_DOC_LIST_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_DOC_LIST_DIALOG_H

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "legacy/client/shared/subclassed_tree.h"
#include "legacy/rpcclasses/journal.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/framework.h"

namespace zt::client {

using namespace zt::ui;

// Controls of the list templates.
inline constexpr int IDC_LIST_STATUS1 = 1005;
inline constexpr int IDC_LIST_STATUS2 = 1007;
inline constexpr int IDC_LIST_TREE = 1020;
inline constexpr int IDC_LIST_OK = 1001;
inline constexpr int IDC_LIST_CANCEL = 1002;
inline constexpr int IDC_LIST_DELETE = 1009;
inline constexpr int IDC_LIST_FORWARD = 1011;
inline constexpr int IDC_LIST_PRINT = 1012;
inline constexpr int IDC_LIST_CANCEL_JOB = 1013;
inline constexpr int IDC_LIST_SEND = 1014;
inline constexpr int IDC_LIST_SEARCH = 1015;
inline constexpr int IDC_LIST_JOURNAL = 1016;
inline constexpr int IDC_LIST_LOG = 1017;
inline constexpr int IDC_LIST_READ = 1018;
inline constexpr int IDC_LIST_UPDATE = 1019;
inline constexpr int IDC_LIST_COMBINE = 1021;
inline constexpr int IDC_LIST_DETAILS = 1022;
inline constexpr int IDC_LIST_NO_PAPER = 1023;
inline constexpr UINT ID_LIST_INIT = 30020;

inline constexpr int kListColumns = 7;
// Columns (0-based) the commands read back.
inline constexpr int kColumnFaxId = 0;
inline constexpr int kColumnComment = 4;
inline constexpr int kColumnPages = 5;
// The longest cell text a command reads; comments and page counts of the
// selection snapshot are read only up to 30 characters.
inline constexpr std::size_t kCellLimit = 79;
inline constexpr std::size_t kSnapshotLimit = 30;
// What the caller's comment buffer holds at least (the fax view's title).
inline constexpr std::size_t kCommentBuffer = 32;

// What sets one pot's list apart.
struct DocListKind {
  topftype pot;
  UINT title;              // string id of the dialog title
  const char* key_prefix;  // of the column width keys
  std::array<UINT, kListColumns> headings;
  std::array<int, kListColumns> alignment;  // 0 left, 1 centred, 2 right
  PTRLIST* (JOURNAL::*list)();
  // The seven texts of one record of the pot's list.
  std::array<std::string, kListColumns> (*row)(const void* record);
};

// Cell texts of a record: date and time in the session's language, a
// number ("%ld"), a page count ("%lu"), a fixed text field never read past
// its end.
std::string DateText(long seconds);
std::string TimeText(long seconds);
std::string NumberText(long value);
std::string PageCountText(short pages);
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

class CDocListDialog : public CDialog {
 public:
  CDocListDialog(CWnd* parent, JOURNAL* journal, long* top_faxid, selectiontype selection, long* faxid,
                 char* comment, BOOL page_pick, short insert_after, BOOL paper, const DocListKind& kind);
  ~CDocListDialog() override;

  // Loads the next newer (InitListe) or older (InitListeUp) block, or with
  // all set every remaining one: 0 while a load runs, at the end already
  // (newer only) or after a failed call, else 1.
  BOOL InitListe(BOOL all);
  BOOL InitListeUp(BOOL all);
  // Selects the next row after the last hit whose line matches the pattern,
  // wrapping to row 0; 0 after "Nicht gefunden!".
  BOOL FindItem(const char* pattern);
  long GetTopFaxid() const;

  // The list's state, for its commands and its callers.
  long m_lBlockSize;
  long m_lLowFaxId = 2147483647;
  long m_lHighFaxId = 0;
  BOOL m_bOldestEnd = FALSE;
  BOOL m_bNewestEnd = FALSE;
  BOOL m_bBusy = FALSE;
  long m_lLoadedRows = 0;
  long m_lLastFound = -1;
  // In page-pick mode, the pages the working copy may still take: a
  // longer range is refused with message 1275 and nothing is inserted.
  long m_lPageRoom = 32767;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnSelect(); }
  void OnCancel() override;

  // OK: the chosen document, or the pages inserted in page-pick mode.
  virtual void OnSelect();
  // The list's own buttons in normal mode: hidden here, shown by the desk.
  virtual void ShowModeButtons();
  // The widths and the top document id kept (the framework's OnClose is
  // the close box's, which cancels).
  void OnCloseList();
  void OnClick();
  void OnScroll();
  void OnUpdate();
  void OnSearch();
  void EnableButtons(BOOL enable);
  void DeselectAll();
  // The selection count as the buttons and the status lines see it: in
  // paper and page-pick mode the current row (paper mode: none at row 0
  // when the placeholder row is shown; see the desk list).
  int SelectionCount() const;
  // The rows the tree reports selected, top to bottom (single selection:
  // the current one).
  std::vector<int> SelectedRows() const;
  // A cell's text; empty when it is longer than the limit.
  std::string Cell(int row, int column, std::size_t limit = kCellLimit) const;
  long CellNumber(int row, int column, std::size_t limit = kCellLimit) const;
  void InsertItem(const void* record, int position);
  void DeleteRow(int row);
  LRESULT Tree(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const;
  int RowCount() const { return static_cast<int>(Tree(SFTTREE_GETCOUNT)); }
  void ShowNoSelection();
  // The comment into the caller's buffer, cut to fit it.
  void CopyComment(const std::string& comment);
  // One older block with the view kept where it was.
  void LoadOlderKeepingView();
  void ShowButtons(std::initializer_list<int> ids, BOOL show);

  // The selection snapshot of the commands: ids and page counts ending in
  // 0, rows ending in -1, comments of 31 characters; empty without rows.
  BOOL GetSelectedItems();
  void FreeSelectedItem();
  std::vector<long> m_FaxIds;
  std::vector<long> m_PageCounts;
  std::vector<long> m_Rows;
  std::vector<std::array<char, 31>> m_Comments;

  JOURNAL* m_pJournal;
  long* m_pTopFaxId;
  selectiontype m_Selection;
  long* m_pFaxId;
  char* m_pszComment;
  BOOL m_bPagePick;
  short m_nInsertAfter;
  BOOL m_bPaper;
  const DocListKind& m_Kind;
  CSubclassedSftTree m_tree;

 private:
  // One block from start in the direction of count's sign; the load's
  // result, the block in m_pLastList.
  long LoadBlock(long start, long count);
  // The failure of a load: FALSE after its message; a refusal ends the
  // dialog and the program.
  BOOL LoadFailed(long result);
  // Page-pick: the chosen pages of the current row into the working copy.
  void InsertPages();
  PTRLIST* m_pLastList = nullptr;
};

}  // namespace zt::client

#endif
