// The list's columns for each node kind: their header labels, alignments
// and the width entry of each, and the cached view the kind keeps.
#ifndef ZT_ADMIN_GUI_LISTVIEW_LIST_COLUMNS_H
#define ZT_ADMIN_GUI_LISTVIEW_LIST_COLUMNS_H

#include <cstdint>
#include <string>

namespace zt::ui {
class ListView;
}

namespace zt::admin::gui {

// Removes the list's columns and rows, adds the kind's columns at their
// stored widths (a kind without columns leaves none) and drops the kind's
// cached view so that its next fill starts from the first object. Raises
// what fails.
void SetListColumns(zt::ui::ListView& list, const std::string& kind);
// Only the columns: the list's columns replaced by the kind's at their
// stored widths; its rows and every kept view stay. Raises what fails.
void SetKindColumns(zt::ui::ListView& list, const std::string& kind);

// Copies the widths of the kind's columns, as the list shows them, back into
// their width entries (rounded, halves to even; held at 32,767), then drops
// the rates, destinations or zones view of those kinds. Another kind changes
// nothing.
void SaveListColumns(const zt::ui::ListView& list, const std::string& kind);

// A width as its 16-bit entry holds it.
std::int16_t StoredColumnWidth(float twips);

}  // namespace zt::admin::gui

#endif
