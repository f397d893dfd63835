/*
 * Wraps the tree list control for the dialogs: it attaches to the control, sets up columns, reads
 * and writes rows, and tells the parent about scrolling and keys. SetUpList comes first, since the
 * rest works on the window it subclasses. Cell texts and titles go through the control's current
 * column, so that column is set before each such message. Column widths travel to and from the
 * profile under the prefix plus the column number.
 */
#include "legacy/client/shared/subclassed_tree.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "legacy/client/shared/client_context.h"
#include "legacy/client/shared/client_settings.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;

namespace {

// The keys that move the current row and so may scroll the list.
bool Scrolls(WPARAM vk) {
  switch (static_cast<int>(vk)) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      return true;
    default:
      return false;
  }
}

// Prefix "SendTele" and column 2 give the key "SendTele2".
std::string WidthKey(const char* prefix, long column) {
  char key[128];
  std::snprintf(key, sizeof key, "%s%ld", prefix, column);
  return key;
}

}  // namespace

void CSubclassedSftTree::ReadColumnWidths(const char* prefix) {
  CWinApp* app = AfxGetApp();
  SFTTREE_COLUMN* columns = nullptr;
  const long count = static_cast<long>(SftTree_WndProc(m_hWnd, SFTTREE_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(&columns)));
  if (!app || !columns) return;
  // The widths are changed in a copy and handed back in one message, so the control's own array is
  // not written directly.
  std::vector<SFTTREE_COLUMN> definitions(columns, columns + count);
  for (long i = 0; i < count; ++i) {
    // A width the user never set (0, missing) or a nonsense one keeps the
    // list's own.
    const std::string value = app->GetProfileString(kZentraSection, WidthKey(prefix, i).c_str());
    const long width = std::strtol(value.c_str(), nullptr, 10);
    // The upper limit guards the cast: long can be wider than the 32-bit width field, and a larger
    // number would change its value there.
    if (width > 0 && width <= std::numeric_limits<std::int32_t>::max()) definitions[static_cast<size_t>(i)].width = static_cast<std::int32_t>(width);
  }
  SftTree_WndProc(m_hWnd, SFTTREE_SETCOLUMNS, definitions.size(), reinterpret_cast<LPARAM>(definitions.data()));
}

void CSubclassedSftTree::WriteColumnWidths(const char* prefix) {
  CWinApp* app = AfxGetApp();
  SFTTREE_COLUMN* columns = nullptr;
  const long count = static_cast<long>(SftTree_WndProc(m_hWnd, SFTTREE_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(&columns)));
  if (!app || !columns) return;
  for (long i = 0; i < count; ++i)
    app->WriteProfileString(kZentraSection, WidthKey(prefix, i).c_str(), std::to_string(columns[i].width).c_str());
}

// Without a window the answer is 0, so RowCount reports an empty list and CellText then returns an
// empty text.
LRESULT CSubclassedSftTree::Send(UINT msg, WPARAM wparam, LPARAM lparam) const {
  return m_hWnd ? SftTree_WndProc(m_hWnd, msg, wparam, lparam) : 0;
}

void CSubclassedSftTree::UseListFont() {
  if (!g_phListFont || !*g_phListFont || !m_hWnd) return;
  zt::ui::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(*g_phListFont), TRUE);
  Send(SFTTREE_SETFONT, reinterpret_cast<WPARAM>(*g_phListFont), 1);
}

void CSubclassedSftTree::SetUpList(CWnd* dialog, int id, const char* prefix, const std::vector<UINT>& titles) {
  CWnd* control = dialog->GetDlgItem(id);
  // When the control is missing or cannot be subclassed, the list stays without font, columns and
  // key prefix.
  if (!control || !SubclassWindow(control->m_hWnd)) return;
  m_strKeyPrefix = prefix;
  UseListFont();
  SetUpColumns(titles, prefix);
}

void CSubclassedSftTree::SetUpColumns(const std::vector<UINT>& titles, const char* width_prefix) {
  if (!m_hWnd || titles.empty()) return;
  RECT client{};
  zt::ui::GetClientRect(m_hWnd, &client);
  std::vector<SFTTREE_COLUMN> columns(titles.size());
  // Columns start with equal shares, rounded down: 400 pixels over three titles give 133 each.
  for (SFTTREE_COLUMN& column : columns)
    column.width = static_cast<std::int32_t>((client.right - client.left) / static_cast<long>(titles.size()));
  Send(SFTTREE_SETCOLUMNS, columns.size(), reinterpret_cast<LPARAM>(columns.data()));
  // Must follow SFTTREE_SETCOLUMNS, because the stored widths are laid over the columns the
  // control already has.
  if (width_prefix) ReadColumnWidths(width_prefix);
  for (size_t i = 0; i < titles.size(); ++i) {
    const std::string title = LoadResourceString(titles[i]);
    Send(SFTTREE_SETCURRENTCOLUMN, i);
    Send(SFTTREE_SETTITLE, 0, reinterpret_cast<LPARAM>(title.c_str()));
  }
  Send(SFTTREE_SHOWTITLES, 1, 0);
}

int CSubclassedSftTree::RowCount() const { return static_cast<int>(Send(SFTTREE_GETCOUNT)); }

int CSubclassedSftTree::CurrentRow() const { return static_cast<int>(Send(SFTTREE_GETCURRENT)); }

// A single-selection list answers with its current row, or nothing when that is negative.
// Otherwise the count sizes the buffer before the control fills it with row numbers.
std::vector<int> CSubclassedSftTree::SelectedRows() const {
  if (IsSingleSel()) {
    const int current = CurrentRow();
    return current >= 0 ? std::vector<int>{current} : std::vector<int>{};
  }
  std::vector<int> rows(static_cast<size_t>(Send(SFTTREE_GETSELCOUNT)));
  if (!rows.empty()) Send(SFTTREE_GETSELECTED, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
  return rows;
}

// Although const, this moves the control's current column and leaves it there. Rows out of range
// give an empty text, so callers need not check first.
std::string CSubclassedSftTree::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount()) return "";
  Send(SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(column));
  const LRESULT length = Send(SFTTREE_GETTEXTLENGTH, static_cast<WPARAM>(row));
  if (length <= 0) return "";
  // One byte more than the reported length, for the terminator.
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  Send(SFTTREE_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

std::string CSubclassedSftTree::RowLine(int row) const {
  SFTTREE_COLUMN* columns = nullptr;
  const int count = static_cast<int>(Send(SFTTREE_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(&columns)));
  std::string line;
  // Each cell is followed by a space, the last one too: "a" and "b" give "a b ".
  for (int column = 0; column < count; ++column) line += CellText(row, column) + " ";
  return line;
}

int CSubclassedSftTree::AppendRow(const std::vector<std::string>& texts) {
  if (texts.empty()) return -1;
  const int row = static_cast<int>(Send(SFTTREE_ADDROW, 0, reinterpret_cast<LPARAM>(texts[0].c_str())));
  // The row is created with the first text, then all columns are written, the first again. A
  // negative row from the control is passed on as the failure.
  if (row >= 0) SetRowTexts(row, texts);
  return row;
}

void CSubclassedSftTree::SetRowTexts(int row, const std::vector<std::string>& texts) {
  if (row < 0) return;
  for (size_t column = 0; column < texts.size(); ++column) {
    Send(SFTTREE_SETCURRENTCOLUMN, column);
    Send(SFTTREE_SETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(texts[column].c_str()));
  }
}

BOOL CSubclassedSftTree::IsSingleSel() const {
  return (GetWindowLongPtr(m_hWnd, GWL_STYLE) & SFTTREES_MULTISELECT) ? FALSE : TRUE;
}

// A single-selection list is cleared by making -1 the current row. For multiple selection the row
// numbers are collected first, so that deselecting does not disturb the list being walked.
void CSubclassedSftTree::DeselectAll() {
  if (IsSingleSel()) {
    SftTree_WndProc(m_hWnd, SFTTREE_SETCURRENT, static_cast<WPARAM>(-1), 0);
    return;
  }
  const int count = static_cast<int>(SftTree_WndProc(m_hWnd, SFTTREE_GETSELCOUNT, 0, 0));
  if (count <= 0) return;
  std::vector<int> rows(static_cast<size_t>(count));
  SftTree_WndProc(m_hWnd, SFTTREE_GETSELECTED, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rows.data()));
  for (int row : rows) SftTree_WndProc(m_hWnd, SFTTREE_SELECT, 0, row);
}

void CSubclassedSftTree::TellParent(UINT code, bool post) {
  HWND parent = zt::ui::GetParent(m_hWnd);
  // Packed like an ordinary control notification: control id in the low word, code in the high
  // word, window handle in lparam. A sent one is handled before this returns, a posted one later
  // from the message queue.
  const WPARAM wparam = MAKEWPARAM(GetDlgCtrlID(), static_cast<int>(code));
  if (post) zt::ui::PostMessage(parent, WM_COMMAND, wparam, reinterpret_cast<LPARAM>(m_hWnd));
  else zt::ui::SendMessage(parent, WM_COMMAND, wparam, reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CSubclassedSftTree::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // The handle is kept in a local because m_hWnd may no longer hold it once the window is
  // destroyed during a call.
  HWND self = m_hWnd;
  const bool scroll = msg == WM_VSCROLL || msg == WM_MOUSEWHEEL || (msg == WM_KEYDOWN && Scrolls(wparam));
  // Sent before the control handles the message, so the parent can act while the rows are still at
  // their old place.
  if (scroll) TellParent(kTreeScrollNotification, false);
  // The parent may have closed the dialog meanwhile.
  if (!IsWindow(self)) return 0;
  const LRESULT result = CWnd::WindowProc(msg, wparam, lparam);
  // Posted after the control has handled the key, so the parent finds the new current row. The
  // code carries the key: VK_DOWN (40) arrives as the base plus 40. The window is tested again
  // since handling the key may have destroyed it.
  if (msg == WM_KEYDOWN && IsWindow(self)) TellParent(kTreeKeyNotificationBase + static_cast<UINT>(wparam), true);
  return result;
}
