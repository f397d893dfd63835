// The client's tree lists: the tree-list control of a dialog subclassed by
// id. It tells the parent of every vertical scroll before the list moves
// (a command with the control's id and code 277) and of every key pressed
// in it (posted, code 1129 plus the virtual key: Delete arrives as 1175).
#ifndef ZT_LEGACY_CLIENT_SHARED_SUBCLASSED_TREE_H
#define ZT_LEGACY_CLIENT_SHARED_SUBCLASSED_TREE_H

#include <string>
#include <vector>

#include "platform/ui/dialog/framework.h"

inline constexpr UINT kTreeScrollNotification = 277;
inline constexpr UINT kTreeKeyNotificationBase = 1129;

class CSubclassedSftTree : public zt::ui::CWnd {
 public:
  // True when the control lacks the multiple-selection style bit.
  BOOL IsSingleSel() const;
  // Single selection: no row is current; multiple: no row stays selected.
  void DeselectAll();
  // The key prefix under which the dialog keeps the list's column widths.
  std::string m_strKeyPrefix;
  // The column widths kept in section "Zentra" of the application's profile
  // under the prefix and the column index ("%s%ld"), as decimal pixels:
  // read, where a positive value replaces the width, and written.
  void ReadColumnWidths(const char* prefix);
  void WriteColumnWidths(const char* prefix);

  // The kit's message to the list; 0 before the list is subclassed.
  zt::ui::LRESULT Send(UINT msg, zt::ui::WPARAM wparam = 0, zt::ui::LPARAM lparam = 0) const;
  // The application's list font on the list, as its window font and
  // through the kit; nothing when the program has none.
  void UseListFont();
  // Columns of equal shares of the client width, each with the title of its
  // string id; with a prefix the stored widths replace the shares.
  void SetUpColumns(const std::vector<UINT>& titles, const char* width_prefix);
  // The dialog's list control subclassed and set up as one of the client's
  // lists: the list font, a column per title, the widths kept under the
  // prefix.
  void SetUpList(zt::ui::CWnd* dialog, int id, const char* prefix, const std::vector<UINT>& titles);
  int RowCount() const;
  int CurrentRow() const;
  // The chosen rows, top to bottom: the current one with single selection,
  // the selected ones with multiple selection.
  std::vector<int> SelectedRows() const;
  // A cell's text; empty for a row or column that is not there.
  std::string CellText(int row, int column) const;
  // Every column's text, each followed by one blank.
  std::string RowLine(int row) const;
  // A new last row of the texts (one per column); its index.
  int AppendRow(const std::vector<std::string>& texts);
  // The row's cells set again from the texts, in column order.
  void SetRowTexts(int row, const std::vector<std::string>& texts);

 protected:
  zt::ui::LRESULT WindowProc(UINT msg, zt::ui::WPARAM wparam, zt::ui::LPARAM lparam) override;

 private:
  void TellParent(UINT code, bool post);
};

#endif
