// The mark of the item under a drag: the selection's colours on an item
// that is not selected, so that a person sees where the drop goes.
#include <QBrush>
#include <QPalette>
#include <QTreeWidget>

#include "platform/ui/qt_internal.h"

namespace zt::ui {

void MarkDropTarget(QTreeWidgetItem* item, bool marked, bool grey) {
  if (!item) return;
  QTreeWidget* owner = item->treeWidget();
  const QPalette palette = owner ? owner->palette() : QPalette();
  const int columns = std::max(1, item->columnCount());
  for (int column = 0; column < columns; ++column) {
    item->setBackground(column, marked ? palette.brush(QPalette::Highlight) : QBrush());
    const QBrush plain = column == 0 && grey ? QBrush(Qt::gray) : QBrush();
    item->setForeground(column, marked ? palette.brush(QPalette::HighlightedText) : plain);
  }
}

}  // namespace zt::ui
