/*
 * Mirrors the control's own entries and selection (items_, list_index_) in a Qt combo box. What
 * the user does comes in through the signals joined in Connect and ends in UserSelected or a
 * Change event; what the program does goes through the setters and the Widget functions. While
 * syncing_ is set, the signal handlers ignore changes the code itself makes. last_text_ stands in
 * for the edit part when there is none.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

QWidget* ComboBox::CreateWidget(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(style_ == vbComboDropdown);
  // By default Qt adds typed text to the list on Enter, which would put the widget's entries out
  // of step with items_.
  combo->setInsertPolicy(QComboBox::NoInsert);
  if (auto* edit = combo->lineEdit()) edit->setText(Q(last_text_));
  // Set before the end because BackColor below colours the box through widget_.
  widget_ = combo;
  for (int i = 0; i < ListCount(); ++i) combo->addItem(Q(items_[i].text));
  // Qt makes the first entry added to an empty box current, so the real selection is put back, -1
  // for none.
  combo->setCurrentIndex(list_index_);
  BackColor(back_color_);
  return combo;
}

void ComboBox::Connect() {
  auto* combo = static_cast<QComboBox*>(widget_);
  QObject::connect(combo, &QComboBox::activated, combo, [this](int index) {
    if (syncing_) return;
    // Picking an entry sets the edit part first, so Click sees the new text.
    if (auto* edit = static_cast<QComboBox*>(widget_)->lineEdit()) {
      syncing_ = true;
      edit->setText(Q(items_[index].text));
      last_text_ = items_[index].text;
      syncing_ = false;
    }
    // One pick can reach both handlers; an index already recorded in list_index_ is not reported
    // again.
    if (index != list_index_) UserSelected(index);
  });
  QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), combo, [this](int index) {
    // Arrow keys in a closed list change the entry without "activated".
    if (syncing_ || index == list_index_) return;
    UserSelected(index);
  });
  if (auto* edit = combo->lineEdit()) {
    // textEdited fires for the user's typing only, not for setText, so text set by code raises no
    // Change from here.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) {
      if (syncing_) return;
      last_text_ = S(text);
      Raise(Change);
    });
  }
}

void ComboBox::Style(int style) {
  if (style != vbComboDropdown && style != vbComboDropdownList && style != 1) RaiseError(vbErrInvalidPropertyValue);
  if (style == style_) return;
  style_ = style;
  // CreateWidget decides whether there is an edit part, so a new style goes through Rebuild
  // instead of being set on the existing box.
  Rebuild();
}

std::string ComboBox::Text() const {
  auto* combo = qobject_cast<QComboBox*>(widget_);
  if (style_ == vbComboDropdownList) return list_index_ >= 0 ? items_[list_index_].text : std::string();
  if (combo && combo->lineEdit()) return S(combo->lineEdit()->text());
  return last_text_;
}

// Looks for the first entry equal to the text, case included. The list style accepts only such an
// entry, or an empty text, which clears the selection when no entry is empty. Otherwise the text
// is stored and shown, Change is raised if it differs, and then the selection follows: with "A"
// and "B" listed and "B" selected, "C" raises Change and leaves list_index_ at -1.
void ComboBox::Text(const std::string& text) {
  int match = -1;
  for (int i = 0; i < ListCount(); ++i) {
    if (items_[i].text == text) {
      match = i;
      break;
    }
  }
  if (style_ == vbComboDropdownList) {
    if (match < 0 && !text.empty()) RaiseError(vbErrPropertyReadOnly);
    ListIndex(match);
    return;
  }
  // Compared before last_text_ is overwritten, since Text() may answer from it.
  const bool text_changed = text != Text();
  last_text_ = text;
  auto* combo = qobject_cast<QComboBox*>(widget_);
  if (combo && combo->lineEdit()) {
    syncing_ = true;
    combo->lineEdit()->setText(Q(text));
    syncing_ = false;
  }
  if (text_changed) Raise(Change);
  if (match >= 0 && match != list_index_) ListIndex(match);
  else if (match < 0 && list_index_ >= 0) {
    list_index_ = -1;  // a text no entry has: no entry is selected
    syncing_ = true;
    if (combo) {
      combo->setCurrentIndex(-1);
      // Setting the index to -1 empties the edit part, so the text is written once more.
      if (combo->lineEdit()) combo->lineEdit()->setText(Q(text));
    }
    syncing_ = false;
  }
}

void ComboBox::Locked(bool locked) {
  locked_ = locked;
  if (auto* combo = qobject_cast<QComboBox*>(widget_))
    if (combo->lineEdit()) combo->lineEdit()->setReadOnly(locked);
}

void ComboBox::BackColor(long colour) {
  back_color_ = colour;
  if (widget_) SetWidgetColour(widget_, QPalette::Base, colour);
}

bool ComboBox::DroppedDown() const {
  auto* combo = qobject_cast<QComboBox*>(widget_);
  return combo && combo->view() && combo->view()->isVisible();
}

void ComboBox::DroppedDown(bool down) {
  auto* combo = qobject_cast<QComboBox*>(widget_);
  if (!combo) return;
  if (down) {
    // Raised before the popup opens, so entries a handler adds are there when the list shows.
    Raise(DropDown);
    combo->showPopup();
  } else {
    combo->hidePopup();
  }
}

void ComboBox::WidgetInsert(int index, const std::string& text) {
  if (auto* combo = qobject_cast<QComboBox*>(widget_)) {
    // The first entry put into an empty box becomes current and overwrites the edit part, so what
    // was typed is saved and restored.
    const QString keep = combo->lineEdit() ? combo->lineEdit()->text() : QString();
    combo->insertItem(index, Q(text));
    if (combo->lineEdit()) combo->lineEdit()->setText(keep);
  }
}

void ComboBox::WidgetRemove(int index) {
  if (auto* combo = qobject_cast<QComboBox*>(widget_)) combo->removeItem(index);
}

void ComboBox::WidgetClear() {
  if (auto* combo = qobject_cast<QComboBox*>(widget_)) {
    combo->clear();
    if (combo->lineEdit()) combo->lineEdit()->clear();
  }
  last_text_.clear();
}

void ComboBox::WidgetSetText(int index, const std::string& text) {
  if (auto* combo = qobject_cast<QComboBox*>(widget_)) combo->setItemText(index, Q(text));
}

void ComboBox::WidgetSelect(int index) {
  // Done before the widget is looked at, so a box without one still remembers the entry's text; an
  // index of -1 leaves it unchanged.
  if (index >= 0) last_text_ = items_[index].text;
  auto* combo = qobject_cast<QComboBox*>(widget_);
  if (!combo) return;
  const QString keep = combo->lineEdit() ? combo->lineEdit()->text() : QString();
  combo->setCurrentIndex(index);
  // Clearing the selection of the edit style keeps the typed text.
  if (index < 0 && combo->lineEdit()) combo->lineEdit()->setText(keep);
}

std::string ComboBox::DumpState() const {
  return "text=\"" + Text() + "\" " + ListDump();
}

// While the list is open it keeps Enter and Esc, so that they act on the list and do not press the
// dialog's default button or cancel the dialog.
UINT ComboBox::DialogCode(int vk) const {
  return DroppedDown() && (vk == VK_RETURN || vk == VK_ESCAPE) ? DLGC_WANTMESSAGE : Control::DialogCode(vk);
}

}  // namespace zt::ui
