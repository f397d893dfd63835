/*
 * Runs a text box on a QLineEdit or, when multi-line, on a QPlainTextEdit. Text and settings such
 * as Locked are kept in fields, so they can be set before a widget exists, and CreateWidget
 * applies them to the new one. While there is a widget, Text reads from it, and last_text_ is what
 * TextChanged compares against to decide whether to raise Change. Changing MultiLine saves the
 * text and rebuilds the widget.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

Qt::Alignment AlignmentOf(int alignment) {
  switch (alignment) {
    case vbRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Text boxes keep CR LF line ends as the forms runtime does; the widget
// shows plain line feeds.
std::string ToShown(const std::string& text) {
  // Drops a CR just before an LF; a CR on its own is kept.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// Every LF gains a CR, so a text assigned with bare LFs reads back with CR LF: "a\nb" returns as
// "a\r\nb".
std::string FromShown(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

QWidget* TextBox::CreateWidget(QWidget* parent) {
  QWidget* widget;
  if (multi_line_) {
    auto* edit = new QPlainTextEdit(parent);
    // Tab moves to the next control instead of being typed into the text.
    edit->setTabChangesFocus(true);
    widget = edit;
  } else {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(true);
    widget = edit;
  }
  // The setters below act on widget_, so it has to be assigned before they run.
  widget_ = widget;
  const std::string text = last_text_;
  MaxLength(max_length_);
  Locked(locked_);
  Alignment(alignment_);
  PasswordChar(password_char_);
  BackColor(back_color_);
  if (auto* line = qobject_cast<QLineEdit*>(widget)) line->setText(Q(text));
  else static_cast<QPlainTextEdit*>(widget)->setPlainText(Q(ToShown(text)));
  return widget;
}

// The widget is the connection's context object, so the connection ends with that widget, and a
// new one needs Connect again.
void TextBox::Connect() {
  if (auto* line = qobject_cast<QLineEdit*>(widget_))
    QObject::connect(line, &QLineEdit::textChanged, line, [this] { TextChanged(); });
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_))
    QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [this] { TextChanged(); });
}

void TextBox::TextChanged() {
  const std::string now = Text();
  if (now == last_text_) return;  // formatting or a same-text assignment is no change
  // Stored before Change is raised, so a handler that sets the text again is compared with the new
  // text, not the old.
  last_text_ = now;
  Raise(Change);
}

std::string TextBox::Text() const {
  if (!widget_) return last_text_;
  if (auto* line = qobject_cast<QLineEdit*>(widget_)) return S(line->text());
  return FromShown(S(static_cast<QPlainTextEdit*>(widget_)->toPlainText()));
}

void TextBox::Text(const std::string& text) {
  // Without a widget the text is just stored and no Change is raised.
  if (!widget_) {
    last_text_ = text;
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
    line->setText(Q(text));
  } else {
    static_cast<QPlainTextEdit*>(widget_)->setPlainText(Q(ToShown(text)));
  }
  // MaxLength limits typing, not code; keep the whole text for Change.
  TextChanged();
}

void TextBox::MaxLength(int length) {
  if (length < 0) RaiseError(vbErrInvalidPropertyValue);
  max_length_ = length;
  // 0 means no limit of its own; 32767 is the default maximum of QLineEdit.
  if (auto* line = qobject_cast<QLineEdit*>(widget_)) line->setMaxLength(length == 0 ? 32767 : length);
}

void TextBox::Locked(bool locked) {
  locked_ = locked;
  if (auto* line = qobject_cast<QLineEdit*>(widget_)) line->setReadOnly(locked);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_)) plain->setReadOnly(locked);
}

void TextBox::Alignment(int alignment) {
  if (alignment < 0 || alignment > 2) RaiseError(vbErrInvalidPropertyValue);
  alignment_ = alignment;
  if (auto* line = qobject_cast<QLineEdit*>(widget_)) line->setAlignment(AlignmentOf(alignment));
}

void TextBox::MultiLine(bool multi_line) {
  if (multi_line == multi_line_) return;
  // Read while the old widget still stands; CreateWidget fills the new one from last_text_.
  last_text_ = Text();
  multi_line_ = multi_line;
  Rebuild();
}

void TextBox::PasswordChar(const std::string& mask) {
  password_char_ = mask.substr(0, 1);
  auto* line = qobject_cast<QLineEdit*>(widget_);
  if (!line) return;
  line->setEchoMode(password_char_.empty() ? QLineEdit::Normal : QLineEdit::Password);
  // The mask shows as the character asked for, not the style's own dot.
  const QString shown = Q(password_char_);
  // The style sheet takes the character's code, so "*" is written as 42; an empty sheet removes an
  // earlier mask.
  line->setStyleSheet(shown.isEmpty() ? QString()
                                      : QString("QLineEdit { lineedit-password-character: %1; }").arg(shown[0].unicode()));
}

void TextBox::BackColor(long colour) {
  back_color_ = colour;
  if (widget_) SetWidgetColour(widget_, QPalette::Base, colour);
}

// Without a selection QLineEdit reports -1 as its start, so the cursor position is used instead.
int TextBox::SelStart() const {
  if (auto* line = qobject_cast<QLineEdit*>(widget_))
    return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_)) return plain->textCursor().selectionStart();
  return 0;
}

// Moving the start drops the selection, so callers set SelStart first and SelLength after it. In a
// single-line box a start past the end moves to the end.
void TextBox::SelStart(int start) {
  const int length = static_cast<int>(Q(Text()).size());
  if (start < 0) RaiseError(vbErrInvalidPropertyValue);
  if (start > length) start = length;
  if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
    line->deselect();
    line->setCursorPosition(start);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_)) {
    QTextCursor cursor = plain->textCursor();
    cursor.setPosition(start);
    plain->setTextCursor(cursor);
  }
}

int TextBox::SelLength() const {
  if (auto* line = qobject_cast<QLineEdit*>(widget_)) return static_cast<int>(line->selectedText().size());
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_)) {
    QTextCursor cursor = plain->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
  }
  return 0;
}

// Selects from the current SelStart, which stays the same. In a single-line box the length is cut
// at the end of the text: with 5 characters and start 3, a length of 10 selects 2.
void TextBox::SelLength(int length) {
  if (length < 0) RaiseError(vbErrInvalidPropertyValue);
  const int start = SelStart();
  if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
    const int total = static_cast<int>(line->text().size());
    line->setSelection(start, std::min(length, total - start));
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_)) {
    QTextCursor cursor = plain->textCursor();
    cursor.setPosition(start);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, length);
    plain->setTextCursor(cursor);
  }
}

std::string TextBox::SelText() const {
  if (auto* line = qobject_cast<QLineEdit*>(widget_)) return S(line->selectedText());
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_)) return S(plain->textCursor().selectedText());
  return {};
}

// Replaces the selection, or inserts at the cursor when there is none. If the widget's signal has
// already reported the change, the TextChanged call finds equal texts and does nothing.
void TextBox::SelText(const std::string& text) {
  if (auto* line = qobject_cast<QLineEdit*>(widget_)) line->insert(Q(text));
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_)) plain->insertPlainText(Q(text));
  TextChanged();
}

// Repeats the mask once per UTF-16 unit, so "abc" with "*" gives "***"; DumpState uses this, so a
// masked box dumps its mask rather than its text.
std::string TextBox::ShownText() const {
  const std::string text = Text();
  if (password_char_.empty()) return text;
  std::string masked;
  for (int i = 0; i < static_cast<int>(Q(text).size()); ++i) masked += password_char_;
  return masked;
}

std::string TextBox::DumpState() const {
  std::string state = "text=\"" + ShownText() + "\"";
  if (locked_) state += " locked";
  if (max_length_) state += " max=" + std::to_string(max_length_);
  return state;
}

UINT TextBox::DialogCode(int vk) const {
  // A multi-line box claims Return for itself, so the key reaches the text instead of being
  // handled as a dialog key; other keys follow the base class.
  return multi_line_ && vk == VK_RETURN ? DLGC_WANTMESSAGE : Control::DialogCode(vk);
}

}  // namespace zt::ui
