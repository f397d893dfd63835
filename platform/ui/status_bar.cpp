/*
 * Shows a status bar as a row of Qt labels, built from the stored panels or, in the simple style,
 * from one text. Changes go to the stored state first and then to Refresh, which throws the old
 * labels away and lays out new ones, so what is set before the widget exists appears once
 * CreateWidget runs. The bar owns its panels, and each points back to it so that a new panel text
 * can refresh the bar.
 */
#include <QHBoxLayout>
#include <QLabel>

#include "platform/ui/bars.h"
#include "platform/ui/err.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/runtime.h"

namespace zt::ui {

QWidget* StatusBar::CreateWidget(QWidget* parent) {
  auto* bar = new QWidget(parent);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(2, 1, 2, 1);
  widget_ = bar;
  Refresh();
  return bar;
}

Panel* StatusBar::Add(int index, const std::string& key, const std::string& text, int style) {
  if (!key.empty())
    for (auto& p : panels_)
      if (p->key_ == key) RaiseError(ccKeyNotUnique);
  if (index > Count() + 1 || index < -1) RaiseError(ccIndexOutOfBounds);
  auto panel = std::make_unique<Panel>();
  panel->owner_ = this;
  panel->key_ = key;
  panel->text_ = text;
  panel->style_ = style;
  Panel* raw = panel.get();
  // Index 0 or -1 appends; any other is the 1-based place the panel takes. With three panels, 2
  // inserts at offset 1 and 4 at the end.
  panels_.insert(panels_.begin() + (index <= 0 ? Count() : index - 1), std::move(panel));
  // Panels behind the insertion have moved up by one, so the indexes are numbered afresh.
  for (int i = 0; i < Count(); ++i) panels_[i]->index_ = i + 1;
  Refresh();
  return raw;
}

Panel& StatusBar::Item(int index) const {
  if (index < 1 || index > Count()) RaiseError(ccIndexOutOfBounds);
  return *panels_[index - 1];
}

Panel& StatusBar::Item(const std::string& key) const {
  for (auto& p : panels_)
    if (p->key_ == key) return *p;
  RaiseError(ccElementNotFound);
}

void StatusBar::Style(int style) {
  style_ = style;
  Refresh();
}

void StatusBar::SimpleText(const std::string& text) {
  simple_text_ = text;
  Refresh();
}

std::string StatusBar::Shown(const Panel& panel) const {
  if (panel.style_ == sbrTime) return FormatDate(TimeOfDay(), "Short Time");
  if (panel.style_ == sbrDate) return FormatDate(Today(), "Short Date");
  return panel.text_;
}

void StatusBar::Refresh() {
  if (!widget_) return;
  auto* layout = static_cast<QHBoxLayout*>(widget_->layout());
  // takeAt only detaches the item, so the label and the layout item are both deleted here.
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (style_ == sbrSimple) {
    layout->addWidget(new QLabel(Q(simple_text_), widget_), 1);
    return;
  }
  for (auto& panel : panels_) {
    auto* label = new QLabel(Q(Shown(*panel)), widget_);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    layout->addWidget(label, 1);
  }
}

std::string StatusBar::DumpState() const {
  if (style_ == sbrSimple) return "\"" + simple_text_ + "\"";
  std::string out = "panels=[";
  for (int i = 0; i < Count(); ++i) out += (i ? "|" : "") + Shown(*panels_[i]);
  return out + "]";
}

void Panel::Text(const std::string& text) {
  text_ = text;
  owner_->Refresh();
}

}  // namespace zt::ui
