/*
 * Keeps a QListWidget in step with the items and index that ListControl holds. Changes by the
 * program arrive through the Widget hooks, which do nothing until the widget exists; CreateWidget
 * fills in what was added by then. Row changes in the widget go the other way, through
 * UserSelected.
 */
#include <QListWidget>

#include "platform/ui/forms/controls.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

QWidget* ListBox::CreateWidget(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  for (const Item& item : items_) list->addItem(Q(item.text));
  // This new list has no signals connected yet, so restoring the row raises no Click.
  list->setCurrentRow(list_index_);
  return list;
}

void ListBox::Connect() {
  auto* list = static_cast<QListWidget*>(widget_);
  QObject::connect(list, &QListWidget::currentRowChanged, list, [this](int row) { UserSelected(row); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] { Raise(DblClick); });
}

int ListBox::TopIndex() const {
  auto* list = qobject_cast<QListWidget*>(widget_);
  if (!list || list->count() == 0) return 0;
  // If no item lies at the top left corner, row gives -1, which is reported as 0.
  const int row = list->row(list->itemAt(0, 0));
  return row < 0 ? 0 : row;
}

void ListBox::WidgetInsert(int index, const std::string& text) {
  if (auto* list = qobject_cast<QListWidget*>(widget_)) list->insertItem(index, Q(text));
}

void ListBox::WidgetRemove(int index) {
  // takeItem gives up ownership of the item, so it is deleted here.
  if (auto* list = qobject_cast<QListWidget*>(widget_)) delete list->takeItem(index);
}

void ListBox::WidgetClear() {
  if (auto* list = qobject_cast<QListWidget*>(widget_)) list->clear();
}

void ListBox::WidgetSetText(int index, const std::string& text) {
  if (auto* list = qobject_cast<QListWidget*>(widget_))
    if (auto* item = list->item(index)) item->setText(Q(text));
}

void ListBox::WidgetSelect(int index) {
  if (auto* list = qobject_cast<QListWidget*>(widget_)) list->setCurrentRow(index);
}

std::string ListBox::DumpState() const { return ListDump(); }

}  // namespace zt::ui
