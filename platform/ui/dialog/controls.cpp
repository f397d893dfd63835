// The standard controls of dialog templates, each answering the messages
// dialog procedures send it, and windows of classes registered by name.
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextLayout>
#include <climits>
#include <cstring>
#include <functional>
#include <map>

#include "platform/ui/dialog/clipboard.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/gdi_internal.h"
#include "platform/ui/dialog/images.h"
#include "platform/ui/dialog/modules.h"

namespace zt::ui::dlg {
namespace {

// Leaves out control characters and DEL, so that backspace and the like are never held back by an
// edit's limit.
bool Printable(WPARAM ch) { return ch >= 0x20 && ch != 0x7F; }

// Goes through QString so that letters beyond ASCII, such as umlauts, are lowered too.
std::string Lower(const std::string& text) { return S(Q(text).toLower()); }

// The items of a list box or a combo box's list, by index.
using ItemTextOf = std::function<QString(int)>;

// The string an item message's lparam points to; empty for none.
std::string ItemString(LPARAM lparam) {
  return lparam ? std::string(reinterpret_cast<const char*>(lparam)) : std::string();
}

// Where a sorted list takes the text: after each item not above it, without
// regard to case.
int SortedPlace(int count, const ItemTextOf& item, const std::string& text) {
  // Equal items are passed over, so a duplicate lands after those already there: "APPLE" added to
  // "apple", "Beta" goes to index 1. The scan relies on the list being in order already.
  int at = 0;
  while (at < count && Lower(S(item(at))) <= Lower(text)) ++at;
  return at;
}

// From the item after start (-1: the first), round to the start: by prefix
// or the whole text, without regard to case; -1 when none matches.
int FindItem(int count, const ItemTextOf& item, int start, const std::string& what, bool exact) {
  const QString wanted = Q(what);
  // With 3 items and start 2, first is 3 and the remainder brings it back to 0. The start item
  // itself is looked at last, so repeated searches move on but can still find it again. An empty
  // list never enters the loop, so there is no division by 0.
  const int first = start < 0 || start >= count ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    const int i = (first + n) % count;
    const QString text = item(i);
    if (exact ? text.compare(wanted, Qt::CaseInsensitive) == 0 : text.startsWith(wanted, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

// A check box or radio button that a click anywhere on it toggles, as a
// person expects of the whole control, not only of its mark and caption.
template <class QtButton>
class WholeButton : public QtButton {
 public:
  using QtButton::QtButton;

 protected:
  bool hitButton(const QPoint& at) const override { return this->rect().contains(at); }
};

// Push, default, check and radio buttons and group boxes.
class Button : public Wnd {
 public:
  explicit Button(const res::ControlTemplate& t) : Wnd("Button"), kind_(t.kind), text_(t.text) {}
  // A group box is a label to the dialog keyboard; Enter presses a focused push button.
  UINT DialogCode(int) const override {
    // Has can test a kind as well as a flag, because MakeControl adds the template's kind to the
    // control's flags.
    if (kind_ == "group") return DLGC_STATIC;
    if (Has("default")) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    return Has("push") ? DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON : DLGC_BUTTON;
  }

  QWidget* Make(QWidget* parent) {
    if (kind_ == "check") {
      auto* box = new WholeButton<QCheckBox>(Q(text_), parent);
      // clicked comes from a click and not from setChecked, so a program that sets the mark by
      // message causes no BN_CLICKED. The toolkit has already flipped the mark when the handler
      // runs.
      QObject::connect(box, &QCheckBox::clicked, box, [this] { Notify(BN_CLICKED); });
      return box;
    }
    if (kind_ == "radio") {
      auto* radio = new WholeButton<QRadioButton>(Q(text_), parent);
      radio->setAutoExclusive(false);  // groups are ours: none checked is possible
      QObject::connect(radio, &QRadioButton::clicked, radio, [this] { ClickRadio(); });
      return radio;
    }
    if (kind_ == "group") {
      auto* group = new QGroupBox(Q(text_), parent);
      // Keeps the frame out of the focus order; only the controls within it can take the keyboard.
      group->setFocusPolicy(Qt::NoFocus);
      return group;
    }
    auto* push = new QPushButton(Q(text_), parent);
    // Otherwise a push button in a toolkit dialog may become the default when it gets the focus;
    // here only the template's kind decides that.
    push->setAutoDefault(false);
    push->setDefault(kind_ == "default");
    QObject::connect(push, &QPushButton::clicked, push, [this] { Notify(BN_CLICKED); });
    return push;
  }

  std::string Text() const override {
    if (auto* b = qobject_cast<QAbstractButton*>(widget_.data())) return S(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(widget_.data())) return S(g->title());
    return {};
  }
  void SetText(const std::string& text) override {
    if (auto* b = qobject_cast<QAbstractButton*>(widget_.data())) b->setText(Q(text));
    if (auto* g = qobject_cast<QGroupBox*>(widget_.data())) g->setTitle(Q(text));
  }
  std::string DumpState() const override {
    std::string state = kind_;
    if (Checked()) state += " checked";
    return state;
  }

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM, LRESULT& result) override {
    auto* b = qobject_cast<QAbstractButton*>(widget_.data());
    switch (msg) {
      case BM_GETCHECK:
        result = Checked() ? BST_CHECKED : BST_UNCHECKED;
        return true;
      case BM_SETCHECK:
        // Any value other than BST_CHECKED clears the mark. Push buttons are not checkable and
        // ignore the message, though it still counts as handled.
        if (b && b->isCheckable()) b->setChecked(wparam == BST_CHECKED);
        result = 0;
        return true;
      case BM_CLICK:
        result = 0;
        // A click sent to a disabled button is swallowed, as one with the mouse would be.
        if (!b || !b->isEnabled()) return true;
        if (kind_ == "radio") ClickRadio();
        else {
          // The mark changes before the notification, so a handler that asks with BM_GETCHECK sees
          // the new state. setChecked does not emit clicked, so the dialog is told once.
          if (kind_ == "check") b->setChecked(!b->isChecked());
          Notify(BN_CLICKED);
        }
        return true;
      default:
        return false;
    }
  }

 private:
  bool Checked() const {
    auto* b = qobject_cast<QAbstractButton*>(widget_.data());
    return b && b->isCheckable() && b->isChecked();
  }

  // An auto radio button checks itself and clears the others of its group
  // (from the control marked "group" to the next one so marked).
  void ClickRadio() {
    DialogBox* box = Dialog();
    if (auto* b = qobject_cast<QAbstractButton*>(widget_.data())) b->setChecked(true);
    if (box) {
      // The group is found by position among the dialog's children. With marks at 1 and 4 and a
      // click on 2, start becomes 1 and end 4, so the radio buttons at 1 and 3 are cleared. With
      // no mark before the button the range starts at the first child, and with none after it the
      // range runs to the last.
      const std::vector<HWND> children = box->Children();
      size_t start = 0, end = children.size(), mine = 0;
      for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == hwnd()) mine = i;
      // Runs up to and including the clicked button, which may carry the group mark itself; the
      // last mark found wins.
      for (size_t i = 0; i <= mine; ++i)
        if (Wnd* c = WndOf(children[i]); c && c->Has("group")) start = i;
      for (size_t i = mine + 1; i < children.size(); ++i)
        if (Wnd* c = WndOf(children[i]); c && c->Has("group")) {
          end = i;
          break;
        }
      for (size_t i = start; i < end; ++i) {
        auto* other = dynamic_cast<Button*>(WndOf(children[i]));
        // Other kinds of control within the range are passed over. The message leads to the other
        // button's BM_SETCHECK branch, which sends no BN_CLICKED of its own.
        if (other && other != this && other->kind_ == "radio") SendMessage(children[i], BM_SETCHECK, BST_UNCHECKED, 0);
      }
    }
    // Sent last, once the others are cleared, so the handler finds a settled group with one button
    // checked.
    Notify(BN_CLICKED);
  }

  std::string kind_;
  std::string text_;
};

// Labels, and pictures ("icon", "bitmap") of the resource their text names.
class Static : public Wnd {
 public:
  explicit Static(const res::ControlTemplate& t) : Wnd("Static"), kind_(t.kind), text_(t.text) {}
  // A label whose "&" marks nothing takes no part in the access keys.
  UINT DialogCode(int) const override { return Has("noprefix") ? 0 : DLGC_STATIC; }
  QWidget* Make(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(kind_ == "rtext"   ? Qt::AlignRight | Qt::AlignTop
                        : kind_ == "ctext" ? Qt::AlignHCenter | Qt::AlignTop
                                           : Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    // Captions must pass through Shown, since the label reads its text as rich text.
    if (!Picture()) label->setText(Shown(text_));
    return label;
  }
  // A picture static loads its resource once it has its place, and takes
  // the picture's size. The bitmap it loads is its own until a new one
  // replaces it and goes back to the caller.
  void Configure() {
    if (!Picture()) return;
    // Reads the resource number from a text such as "101" or "#101". Once a character is not a
    // digit the value becomes -1 and stays there, so "12a" loads nothing. The bound inside the
    // loop stops the number from growing past int on a long run of digits, and 0 or anything above
    // 0xFFFF is refused after it.
    std::string name = text_;
    if (!name.empty() && name[0] == '#') name.erase(0, 1);
    int id = name.empty() ? -1 : 0;
    for (char c : name) id = c >= '0' && c <= '9' && id >= 0 && id <= 0xFFFF ? id * 10 + (c - '0') : -1;
    if (id <= 0 || id > 0xFFFF) return;
    if (Has("icon")) {
      ShowIcon(LoadIcon(AfxGetResourceHandle(), id));
    } else {
      owned_bitmap_ = LoadBitmap(AfxGetResourceHandle(), id);
      ShowBitmap(owned_bitmap_);
    }
  }
  // Deletes only a bitmap the control loaded itself; one set by the program stays the program's to
  // delete.
  ~Static() override {
    if (owned_bitmap_) DeleteObject(owned_bitmap_);
  }
  std::string Text() const override { return text_; }
  std::string DumpText() const override { return Picture() ? text_ : DrawnCaption(text_, !Has("noprefix")); }
  void SetText(const std::string& text) override {
    // For a picture only the stored name changes; the image stays until a new one is set by
    // message.
    text_ = text;
    if (auto* label = qobject_cast<QLabel*>(widget_.data()); label && !Picture()) label->setText(Shown(text));
  }
  std::string DumpState() const override {
    if (!Picture()) return {};
    const std::string kind = Has("icon") ? "icon=" : "bitmap=";
    return kind + (shown_ < 0 ? std::string("none") : std::to_string(shown_));
  }

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    // The icon messages have no type argument, and in STM_SETICON wparam is the handle itself, so
    // their type is fixed here. The image messages carry it in wparam.
    const auto type = msg == STM_SETICON || msg == STM_GETICON ? IMAGE_ICON : wparam;
    switch (msg) {
      case STM_SETICON:
      case STM_SETIMAGE: {
        const LPARAM handle = msg == STM_SETICON ? static_cast<LPARAM>(wparam) : lparam;
        // Read before the new picture is stored, because the sender gets the previous handle back.
        result = Current(type);
        // A control made for the other kind of picture, or for text, answers 0 and keeps what it
        // has.
        if (!Takes(type)) return true;
        if (type == IMAGE_ICON) {
          ShowIcon(reinterpret_cast<HICON>(handle));
        } else {
          owned_bitmap_ = nullptr;  // the caller has the one it gets back
          ShowBitmap(reinterpret_cast<HBITMAP>(handle));
        }
        return true;
      }
      case STM_GETICON:
      case STM_GETIMAGE:
        result = Current(type);
        return true;
      default:
        return false;
    }
  }

 private:
  bool Picture() const { return Has("icon") || Has("bitmap"); }
  bool Takes(WPARAM type) const { return type == IMAGE_ICON ? Has("icon") : type == IMAGE_BITMAP && Has("bitmap"); }
  LRESULT Current(WPARAM type) const {
    if (!Takes(type)) return 0;
    return type == IMAGE_ICON ? reinterpret_cast<LRESULT>(icon_) : reinterpret_cast<LRESULT>(bitmap_);
  }
  // The static draws a copy: a bitmap the caller deletes later stays on
  // the screen.
  void ShowIcon(HICON icon) {
    icon_ = icon;
    Draw(PixmapOfIcon(icon), IconResourceId(icon));
  }
  void ShowBitmap(HBITMAP bitmap) {
    bitmap_ = bitmap;
    Draw(PixmapOfBitmap(bitmap), BitmapResourceId(bitmap));
  }
  void Draw(const QPixmap& picture, int resource_id) {
    // A handle that yields no picture is recorded as -1, so the dump says "none" even though the
    // handle itself is still returned by the get messages.
    shown_ = picture.isNull() ? -1 : resource_id;
    auto* label = qobject_cast<QLabel*>(widget_.data());
    if (!label) return;
    if (picture.isNull()) {
      label->clear();
      return;
    }
    label->setPixmap(picture);
    // Overrides the size from the template, so the picture has to be drawn after the control was
    // given its place.
    label->resize(picture.size());
  }

  // The mnemonic underlined, "&&" as "&"; a "noprefix" label shows every "&".
  QString Shown(const std::string& text) const { return LabelRichText(text, !Has("noprefix")); }
  std::string kind_;
  std::string text_;
  HICON icon_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HBITMAP owned_bitmap_ = nullptr;
  int shown_ = -1;  // the resource id drawn, 0 for a picture of none, -1 for nothing
};

// Single-line and multi-line edits. Typed characters beyond the limit and
// into a read-only edit are dropped; multi-line text keeps CR LF line ends.
class Edit : public Wnd {
 public:
  explicit Edit(const res::ControlTemplate& t) : Wnd("Edit"), text_(t.text), multi_line_(t.Has("multiline")) {}

  QWidget* Make(QWidget* parent) {
    if (multi_line_) {
      auto* edit = new QPlainTextEdit(parent);
      // Tab moves on to the next control and does not enter a tab character.
      edit->setTabChangesFocus(true);
      // The start text is set before the signal is connected, so creating the control sends no
      // EN_CHANGE.
      edit->setPlainText(Q(Shown(text_)));
      QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] { Notify(EN_CHANGE); });
      return edit;
    }
    auto* edit = new QLineEdit(Q(text_), parent);
    if (Has("password")) edit->setEchoMode(QLineEdit::Password);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { Notify(EN_CHANGE); });
    return edit;
  }

  // Needs the widget, so PlaceControl calls it after SetWidget.
  void Configure() {
    if (Has("readonly")) ReadOnly(true);
  }

  std::string Text() const override {
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) return S(line->text());
    auto* plain = qobject_cast<QPlainTextEdit*>(widget_.data());
    // Before the widget exists the text from the template is the answer.
    if (!plain) return text_;
    std::string out;
    for (QTextBlock block = plain->document()->begin(); block.isValid(); block = block.next()) {
      // The separator goes before each paragraph but the first, so the text ends without an extra
      // line end.
      if (block != plain->document()->begin()) out += "\r\n";
      const QString text = block.text();
      QTextLayout* layout = block.layout();
      // The wrapped form is given only after EM_FMTLINES turned it on, and only for a paragraph
      // that is laid out in more than one line.
      if (!fmt_lines_ || !layout || layout->lineCount() <= 1) {
        out += S(text);
        continue;
      }
      // Soft line breaks as CR CR LF, the way the text wraps now.
      for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        out += S(text.mid(line.textStart(), line.textLength()));
        // Marks only the breaks between lines, so a paragraph wrapped into 3 lines gets 2 marks;
        // the real line end follows from the outer loop.
        if (i + 1 < layout->lineCount()) out += "\r\r\n";
      }
    }
    return out;
  }
  // The change signal is connected by now, so a text that differs from the present one raises
  // EN_CHANGE, just as typing does.
  void SetText(const std::string& text) override {
    text_ = text;
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) line->setText(Q(text));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_.data())) plain->setPlainText(Q(Shown(text)));
  }
  UINT DialogCode(int vk) const override {
    // A multi-line edit claims Enter for a new line; in a single-line one the key is left to the
    // dialog.
    return DLGC_HASSETSEL | (multi_line_ && vk == VK_RETURN ? DLGC_WANTMESSAGE : 0);
  }
  std::string DumpState() const override {
    std::string state = multi_line_ ? "multiline" : "";
    if (read_only_) state += state.empty() ? "readonly" : " readonly";
    if (Has("border")) state += state.empty() ? "border" : " border";
    return state;
  }

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    switch (msg) {
      case WM_CHAR: {
        // Only a character from input still on its way can be held back. Without such input the
        // message is just answered with 0 and enters nothing.
        InputInFlight* input = CurrentInput(hwnd(), WM_CHAR);
        const bool typed = Printable(wparam) || (multi_line_ && wparam == '\r');
        // Selected characters do not count, because the typed one replaces them: with a limit of
        // 5, a length of 5 and 2 selected, 3 is below the limit and the character goes in.
        if (input && typed && (read_only_ || (Length() - SelectedLength() >= limit_) ||
                               (Has("number") && (wparam < '0' || wparam > '9')))) {
          input->to_widget = false;
          // A read-only edit drops the character silently; the notice is for a full one.
          if (!read_only_ && Length() - SelectedLength() >= limit_) Notify(EN_MAXTEXT);
        }
        result = 0;
        return true;
      }
      case EM_LIMITTEXT:
        // 0 asks for the largest limit. The value is clamped while still a WPARAM, since a large
        // one cast to int first could turn negative.
        limit_ = wparam == 0 ? INT_MAX - 1 : static_cast<int>(std::min<WPARAM>(wparam, INT_MAX - 1));
        result = 0;
        return true;
      case EM_SETREADONLY:
        ReadOnly(wparam != 0);
        result = TRUE;
        return true;
      case EM_FMTLINES:
        fmt_lines_ = wparam != 0;
        result = fmt_lines_ ? TRUE : FALSE;
        return true;
      case EM_SETSEL: {
        if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) {
          const int length = static_cast<int>(line->text().size());
          int start = static_cast<int>(static_cast<LPARAM>(wparam));
          int end = static_cast<int>(lparam);
          // A negative start removes the selection, and a negative end means the end of the text,
          // so 0 and -1 select everything. Both ends are cut to the length: 2 to 99 in a text of 5
          // selects 3 characters from index 2.
          if (start < 0) {
            line->deselect();
          } else {
            if (end < 0 || end > length) end = length;
            line->setSelection(std::min(start, length), std::min(end, length) - std::min(start, length));
          }
        }
        result = 0;
        return true;
      }
      case WM_COPY:
      case WM_CUT:
        result = 0;
        // With nothing selected the clipboard keeps what it holds, since it would otherwise be
        // emptied for no text.
        if (Selected().empty()) return true;
        if (OpenClipboard(hwnd())) {
          EmptyClipboard();
          const std::string text = Selected();
          // One byte more than the text for its NUL. The clipboard owns the memory once it accepts
          // it; if it refuses, the block is still ours and must be freed here.
          if (HGLOBAL memory = MemoryOf(text.c_str(), text.size() + 1))
            if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
          CloseClipboard();
        }
        if (msg == WM_CUT && !read_only_) ReplaceSelection({});
        return true;
      case WM_CLEAR:
        if (!read_only_) ReplaceSelection({});
        result = 0;
        return true;
      case WM_PASTE: {
        result = 0;
        // Tested in this order so that a read-only edit never opens the clipboard.
        if (read_only_ || !OpenClipboard(hwnd())) return true;
        std::string text;
        if (auto* memory = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
          const auto* bytes = static_cast<const char*>(GlobalLock(memory));
          // The length is bounded by the block's size, as text from the clipboard need not end in
          // a NUL. The bytes are copied out before CloseClipboard because the block belongs to the
          // clipboard.
          text.assign(bytes, strnlen(bytes, GlobalSize(memory)));
          GlobalUnlock(memory);
        }
        CloseClipboard();
        // A single-line edit takes the first line only; without a line end the search gives npos
        // and the whole text is kept.
        if (!multi_line_) text = text.substr(0, text.find_first_of("\r\n"));
        // Within the limit, in characters, as typing would be.
        const int room = std::max(0, limit_ - (Length() - SelectedLength()));
        // With a limit of 10, 8 characters and 3 of them selected, 5 stay and 5 more fit. The cut
        // is made on the QString, so it cannot split a multi-byte character of the encoded text.
        ReplaceSelection(S(Q(text).left(room)));
        return true;
      }
      case EM_GETLINECOUNT:
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_.data())) result = plain->document()->blockCount();
        else result = 1;
        return true;
      default:
        return false;
    }
  }

 private:
  // Turns CR LF and the soft CR CR LF into a single LF for the widget: "a\r\r\nb" becomes "a\nb".
  // A CR followed by neither is kept. Text read with soft breaks and set again therefore gets real
  // line ends in their place.
  static std::string Shown(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r'))) out += text[i];
    return out;
  }
  // Counts a multi-line text as Text gives it without soft breaks: "ab" and "cd" on two lines are
  // 5 characters in the widget, and 2 blocks - 1 adds the CR, making 6.
  int Length() const {
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) return static_cast<int>(line->text().size());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_.data()))
      return static_cast<int>(plain->toPlainText().size()) + plain->document()->blockCount() - 1;  // CR LF each
    return 0;
  }
  int SelectedLength() const {
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) return static_cast<int>(line->selectedText().size());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_.data()))
      return static_cast<int>(plain->textCursor().selectedText().size());
    return 0;
  }
  // The selected text, line ends as CR LF.
  std::string Selected() const {
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) return S(line->selectedText());
    auto* plain = qobject_cast<QPlainTextEdit*>(widget_.data());
    if (!plain) return {};
    QString text = plain->textCursor().selectedText();
    // The toolkit puts U+2029, the paragraph separator, where a selection crosses a line end.
    text.replace(QChar(0x2029), "\r\n");
    return S(text);
  }
  // Both insert calls put the text in place of the selection, or at the cursor when there is none.
  // An empty text therefore just deletes the selection, which is how cut and clear use it.
  void ReplaceSelection(const std::string& text) {
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) line->insert(Q(text));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_.data())) plain->insertPlainText(Q(Shown(text)));
  }
  void ReadOnly(bool on) {
    // Kept here as well as in the widget, because cut, clear, paste and the character check decide
    // by this flag before they touch the widget.
    read_only_ = on;
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) line->setReadOnly(on);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_.data())) plain->setReadOnly(on);
  }

  std::string text_;
  bool multi_line_;
  bool read_only_ = false;
  bool fmt_lines_ = false;
  int limit_ = 30000;  // the default limit of an edit
};

// The drop-down list: items with a value each; CBN_SELCHANGE when the user
// picks another item.
class ComboBox : public Wnd {
 public:
  ComboBox() : Wnd("ComboBox") {}
  QWidget* Make(QWidget* parent, bool sorted) {
    sorted_ = sorted;
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    // activated is raised by the user's choice and not by setCurrentIndex, so CB_SETCURSEL sends
    // no notification.
    QObject::connect(combo, &QComboBox::activated, combo, [this] { Notify(CBN_SELCHANGE); });
    return combo;
  }
  std::string Text() const override {
    auto* combo = qobject_cast<QComboBox*>(widget_.data());
    return combo && combo->currentIndex() >= 0 ? S(combo->currentText()) : std::string();
  }
  // The text is that of the selected item, so there is nothing of its own to set.
  void SetText(const std::string&) override {}
  UINT DialogCode(int vk) const override {
    // While the list is down, Enter and Escape belong to it; otherwise they would press the
    // dialog's default or cancel button.
    return Dropped() && (vk == VK_RETURN || vk == VK_ESCAPE) ? DLGC_WANTMESSAGE : 0;
  }
  std::string DumpState() const override {
    auto* combo = qobject_cast<QComboBox*>(widget_.data());
    return combo ? "items=" + std::to_string(combo->count()) + " sel=" + std::to_string(combo->currentIndex()) : "";
  }

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    auto* combo = qobject_cast<QComboBox*>(widget_.data());
    if (!combo) return false;
    // An index of -1 arrives as a huge unsigned value; the casts bring it back to -1 for the range
    // checks below.
    const int index = static_cast<int>(static_cast<LPARAM>(wparam));
    const int count = combo->count();
    const auto text = [lparam] { return ItemString(lparam); };
    const ItemTextOf item = [combo](int i) { return combo->itemText(i); };
    switch (msg) {
      case CB_ADDSTRING: {
        const int at = sorted_ ? SortedPlace(count, item, text()) : count;
        Insert(combo, at, text());
        result = at;
        return true;
      }
      case CB_INSERTSTRING:
        // An index equal to the count appends, and so does a negative one. The sort flag plays no
        // part here.
        if (index > count) {
          result = CB_ERR;
          return true;
        }
        Insert(combo, index < 0 ? count : index, text());
        result = index < 0 ? count : index;
        return true;
      case CB_DELETESTRING:
        if (index < 0 || index >= count) {
          result = CB_ERR;
          return true;
        }
        combo->removeItem(index);
        // count was taken before the removal, so this is the number of items left.
        result = count - 1;
        return true;
      case CB_RESETCONTENT:
        combo->clear();
        result = 0;
        return true;
      case CB_GETCOUNT:
        result = count;
        return true;
      case CB_GETCURSEL:
        result = combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
        return true;
      case CB_SETCURSEL:
        if (index < 0 || index >= count) {
          // Passing -1 is the way to clear the selection, and it answers CB_ERR although it did
          // what was asked.
          combo->setCurrentIndex(-1);
          result = CB_ERR;
        } else {
          combo->setCurrentIndex(index);
          result = index;
        }
        return true;
      case CB_GETLBTEXTLEN:
        // Measured in bytes of the converted text, not in characters, to match what CB_GETLBTEXT
        // writes; the NUL is not counted.
        result = index < 0 || index >= count ? CB_ERR : static_cast<LRESULT>(S(combo->itemText(index)).size());
        return true;
      case CB_GETLBTEXT: {
        // The caller's buffer holds CB_GETLBTEXTLEN + 1 bytes, as it must.
        if (index < 0 || index >= count || !lparam) {
          result = CB_ERR;
          return true;
        }
        const std::string item = S(combo->itemText(index));
        result = CopyText(item, reinterpret_cast<char*>(lparam), static_cast<int>(item.size()) + 1);
        return true;
      }
      case CB_FINDSTRING:
      case CB_FINDSTRINGEXACT: {
        const int found = FindItem(count, item, index, text(), msg == CB_FINDSTRINGEXACT);
        result = found < 0 ? CB_ERR : found;
        return true;
      }
      case CB_SETITEMDATA:
        if (index < 0 || index >= count) {
          result = CB_ERR;
          return true;
        }
        // The value is held as a 64-bit integer, wide enough for a pointer. An item that never got
        // one reads back as 0.
        combo->setItemData(index, QVariant::fromValue<qlonglong>(lparam));
        result = TRUE;
        return true;
      case CB_GETITEMDATA:
        result = index < 0 || index >= count ? CB_ERR : static_cast<LRESULT>(combo->itemData(index).toLongLong());
        return true;
      case CB_SHOWDROPDOWN:
        if (wparam) combo->showPopup();
        else combo->hidePopup();
        result = TRUE;
        return true;
      case CB_GETDROPPEDSTATE:
        result = Dropped() ? TRUE : FALSE;
        return true;
      default:
        return false;
    }
  }

 private:
  // The toolkit selects the first item added; the control selects nothing.
  static void Insert(QComboBox* combo, int at, const std::string& text) {
    // Taken before the insertion, which may select an item by itself; a selection that already
    // existed is left to the toolkit to move along.
    const bool none = combo->currentIndex() < 0;
    combo->insertItem(at, Q(text));
    if (none) combo->setCurrentIndex(-1);
  }
  bool Dropped() const {
    auto* combo = qobject_cast<QComboBox*>(widget_.data());
    return combo && combo->view() && combo->view()->isVisible();
  }
  bool sorted_ = false;
};

// The single-selection list. Its messages follow the same index rules as the combo box: out of
// range gives LB_ERR, and a negative or equal-to-count index appends on insertion.
class ListBox : public Wnd {
 public:
  ListBox() : Wnd("ListBox") {}
  QWidget* Make(QWidget* parent, bool sorted) {
    sorted_ = sorted;
    auto* list = new QListWidget(parent);
    QObject::connect(list, &QListWidget::currentRowChanged, list, [this] {
      // Unlike the combo box's signal, this one also fires when the program moves the row, so
      // setting_ silences it during LB_SETCURSEL and LB_RESETCONTENT.
      if (!setting_) Notify(LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] { Notify(LBN_DBLCLK); });
    return list;
  }
  std::string Text() const override { return {}; }
  void SetText(const std::string&) override {}
  std::string DumpState() const override {
    auto* list = qobject_cast<QListWidget*>(widget_.data());
    return list ? "items=" + std::to_string(list->count()) + " sel=" + std::to_string(list->currentRow()) : "";
  }

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    auto* list = qobject_cast<QListWidget*>(widget_.data());
    if (!list) return false;
    const int index = static_cast<int>(static_cast<LPARAM>(wparam));
    const int count = list->count();
    const auto text = [lparam] { return ItemString(lparam); };
    const ItemTextOf item = [list](int i) { return list->item(i)->text(); };
    switch (msg) {
      case LB_ADDSTRING: {
        const int at = sorted_ ? SortedPlace(count, item, text()) : count;
        list->insertItem(at, Q(text()));
        result = at;
        return true;
      }
      case LB_INSERTSTRING:
        if (index > count) {
          result = LB_ERR;
          return true;
        }
        list->insertItem(index < 0 ? count : index, Q(text()));
        result = index < 0 ? count : index;
        return true;
      case LB_DELETESTRING:
        if (index < 0 || index >= count) {
          result = LB_ERR;
          return true;
        }
        // takeItem removes the row and hands the item to the caller, so it has to be deleted here.
        delete list->takeItem(index);
        result = count - 1;
        return true;
      case LB_RESETCONTENT:
        // Clearing the list can change the current row, which would reach the dialog as a choice
        // by the user.
        setting_ = true;
        list->clear();
        setting_ = false;
        result = 0;
        return true;
      case LB_GETCOUNT:
        result = count;
        return true;
      case LB_GETCURSEL:
        result = list->currentRow() < 0 ? LB_ERR : list->currentRow();
        return true;
      case LB_SETCURSEL:
        setting_ = true;
        // Any index out of range clears the selection, and the answer is then LB_ERR, as for -1.
        list->setCurrentRow(index < 0 || index >= count ? -1 : index);
        setting_ = false;
        result = index < 0 || index >= count ? LB_ERR : index;
        return true;
      case LB_GETTEXTLEN:
        result = index < 0 || index >= count ? LB_ERR : static_cast<LRESULT>(S(list->item(index)->text()).size());
        return true;
      case LB_GETTEXT: {
        if (index < 0 || index >= count || !lparam) {
          result = LB_ERR;
          return true;
        }
        const std::string item = S(list->item(index)->text());
        result = CopyText(item, reinterpret_cast<char*>(lparam), static_cast<int>(item.size()) + 1);
        return true;
      }
      case LB_FINDSTRING:
      case LB_FINDSTRINGEXACT: {
        const int found = FindItem(count, item, index, text(), msg == LB_FINDSTRINGEXACT);
        result = found < 0 ? LB_ERR : found;
        return true;
      }
      case LB_SETITEMDATA:
        if (index < 0 || index >= count) {
          result = LB_ERR;
          return true;
        }
        // Kept under the user role, apart from the text the list shows; an item without a value
        // reads back as 0.
        list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(lparam));
        result = TRUE;
        return true;
      case LB_GETITEMDATA:
        result = index < 0 || index >= count ? LB_ERR
                                             : static_cast<LRESULT>(list->item(index)->data(Qt::UserRole).toLongLong());
        return true;
      default:
        return false;
    }
  }

 private:
  bool sorted_ = false;
  bool setting_ = false;
};

// A window of a class registered by name: its procedure gets every message
// but the text ones, which keep the window's text.
class ClassWindow : public Wnd {
 public:
  // The procedure is copied into the window, so unregistering the class later does not disturb
  // windows that already exist.
  ClassWindow(std::string name, WNDPROC proc) : Wnd(std::move(name)), proc_(proc) {}

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    if (msg == WM_SETTEXT || msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH) return false;
    DispatchScope scope;
    result = proc_(hwnd(), msg, wparam, lparam);
    return true;
  }

 private:
  WNDPROC proc_;
};

std::map<std::string, WNDCLASS>& Classes() {
  // Allocated on first use and never freed, so the table can be used during static initialisation
  // and until the process ends.
  static auto* classes = new std::map<std::string, WNDCLASS>;
  return *classes;
}

// Makes the control's widget under the parent (a template's kind).
QWidget* MakeWidget(Wnd& control, const res::ControlTemplate* t, QWidget* parent) {
  // The Make functions are not virtual and take different arguments, so the control's real type
  // picks the one to call. The list view, tab and core makers return null for a control that is
  // not theirs, which passes it on to the next.
  if (auto* b = dynamic_cast<Button*>(&control)) return b->Make(parent);
  if (auto* s = dynamic_cast<Static*>(&control)) return s->Make(parent);
  if (auto* e = dynamic_cast<Edit*>(&control)) return e->Make(parent);
  const bool sorted = t && t->Has("sort");
  if (auto* c = dynamic_cast<ComboBox*>(&control)) return c->Make(parent, sorted);
  if (auto* l = dynamic_cast<ListBox*>(&control)) return l->Make(parent, sorted);
  if (QWidget* view = MakeListViewWidget(control, parent)) return view;
  if (QWidget* tabs = MakeTabControlWidget(control, parent)) return tabs;
  if (QWidget* core = MakeCoreControlWidget(control, parent)) return core;
  if (dynamic_cast<ClassWindow*>(&control)) {
    // A registered class's window paints itself.
    auto* surface = new Surface(parent, ClassBackground(control.WindowClass()));
    surface->setFocusPolicy(Qt::StrongFocus);
    return surface;
  }
  auto* plain = new QWidget(parent);
  // A control that nobody claimed still gets a plain widget that can take the focus, so the caller
  // never receives null.
  plain->setFocusPolicy(Qt::StrongFocus);
  return plain;
}

}  // namespace

// Makes only the control object; its widget follows in PlaceControl. A class that is not named
// here is offered to the list view and then to the core controls, and null means that none of them
// knows it.
std::unique_ptr<Wnd> MakeControl(const res::ControlTemplate& t) {
  std::unique_ptr<Wnd> control;
  if (t.window_class == "Button") control = std::make_unique<Button>(t);
  else if (t.window_class == "Static") control = std::make_unique<Static>(t);
  else if (t.window_class == "Edit") control = std::make_unique<Edit>(t);
  else if (t.window_class == "ComboBox") control = std::make_unique<ComboBox>();
  else if (t.window_class == "ListBox") control = std::make_unique<ListBox>();
  else if (t.window_class == "SysTabControl32") control = MakeTabControl();
  else control = MakeListView(t);
  if (!control) control = MakeCoreControl(t);
  if (!control) return nullptr;
  std::vector<std::string> flags = t.flags;
  // The kind joins the flags so that Has answers for both, for example Has("push") or Has("icon").
  flags.push_back(t.kind);
  control->SetFlags(std::move(flags));
  // Kept for PlaceControl, which reads the sort flag and the kind from it when it makes the
  // widget.
  control->template_line = t;
  return control;
}

// The order matters: the widget gets its place, then is attached to the control, and only then do
// the Configure functions run, since they reach it through the control and a picture may resize
// it. State flags come last.
void PlaceControl(Wnd& control, QWidget* parent, const QRect& rect) {
  QWidget* widget = MakeWidget(control, &control.template_line, parent);
  widget->setGeometry(rect);
  control.SetWidget(widget);
  if (auto* e = dynamic_cast<Edit*>(&control)) e->Configure();
  if (auto* label = dynamic_cast<Static*>(&control)) label->Configure();
  // The mark is set on the widget directly, so a control that starts out checked sends no
  // BN_CLICKED.
  if (control.Has("checked"))
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable()) button->setChecked(true);
  if (control.Has("disabled")) widget->setEnabled(false);
  if (control.Has("hidden")) widget->hide();
  // Puts the frame behind its siblings; on top it would take the clicks meant for the controls
  // inside it.
  if (control.template_line.kind == "group") widget->lower();
}

// Null when no class of that name is registered; CreateWindow passes that on as its own failure.
std::unique_ptr<Wnd> MakeClassWindow(const std::string& class_name) {
  auto it = Classes().find(class_name);
  if (it == Classes().end()) return nullptr;
  return std::make_unique<ClassWindow>(class_name, it->second.lpfnWndProc);
}

// Null both for an unknown class and for one registered without a background.
HBRUSH ClassBackground(const std::string& class_name) {
  auto it = Classes().find(class_name);
  return it == Classes().end() ? nullptr : it->second.hbrBackground;
}

}  // namespace zt::ui::dlg

namespace zt::ui {

BOOL RegisterClass(const WNDCLASS& window_class) {
  if (window_class.lpszClassName.empty() || !window_class.lpfnWndProc) return FALSE;
  auto& classes = dlg::Classes();
  // The first registration stands; a name can be used again only after UnregisterClass removed it.
  if (classes.count(window_class.lpszClassName)) return FALSE;
  classes[window_class.lpszClassName] = window_class;
  return TRUE;
}

BOOL UnregisterClass(const char* class_name) { return class_name && dlg::Classes().erase(class_name) ? TRUE : FALSE; }

// Builds the control or class window, gives it a widget, attaches it to a handle, hands it over to
// be kept, and only then sends WM_CREATE. Standard controls are described by a template line made
// up here, so they take the same path as those of a dialog template.
HWND CreateWindow(const char* class_name, const char* title, DWORD style, int x, int y, int width, int height,
                  HWND parent, int id) {
  if (!class_name) return nullptr;
  EnsureApplication();
  dlg::Wnd* parent_wnd = dlg::WndOf(parent);
  // A parent that is given but unknown is an error; only a null parent asks for a top-level
  // window.
  if (parent && !parent_wnd) return nullptr;
  res::ControlTemplate t;
  t.window_class = class_name;
  t.kind = t.window_class == "Button" ? "push" : t.window_class == "Static" ? "text" : "";
  t.text = title ? title : "";
  t.id = id;
  // The template code knows flags by name, so the style bits it should honour have to be
  // translated; here these are multi-line and border.
  if (t.window_class == "Edit" && (style & ES_MULTILINE)) t.flags.push_back("multiline");
  if (style & WS_BORDER) t.flags.push_back("border");
  std::unique_ptr<dlg::Wnd> wnd;
  // Any other name, even "ComboBox", is looked up among the registered classes and fails if it is
  // not there.
  if (t.window_class == "Button" || t.window_class == "Static" || t.window_class == "Edit") wnd = dlg::MakeControl(t);
  else wnd = dlg::MakeClassWindow(class_name);
  if (!wnd) return nullptr;
  DispatchScope scope;
  // Stays usable after the move into Keep below, since only the ownership changes hands and not
  // the object.
  dlg::Wnd* raw = wnd.get();
  if (parent_wnd) {
    dlg::PlaceControl(*raw, parent_wnd->Widget(), QRect(x, y, width, height));
  } else {
    QWidget* widget = dynamic_cast<dlg::ClassWindow*>(raw)
                          ? new dlg::Surface(nullptr, dlg::ClassBackground(class_name))
                          : new QWidget(nullptr);
    // A negative size is raised to 0 for a top-level window.
    widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    raw->SetWidget(widget);
  }
  // The id counts only for a child; a top-level window gets 0.
  raw->Attach(raw->Widget(), parent, parent ? id : 0, !parent);
  // A child button, label or edit already took its text from the template line; a top-level window
  // gets its title here, once it is attached.
  if (!parent) raw->SetText(t.text);
  HWND hwnd = raw->hwnd();
  dlg::Keep(std::move(wnd));
  // A window made with its own bars starts with the standard range.
  for (int bar : {SB_HORZ, SB_VERT})
    if (style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) SetScrollRange(hwnd, bar, 0, 100, FALSE);
  // The window procedure may destroy the window while it handles this, so from here on only the
  // handle is used, and it is tested with IsWindow before each further step.
  SendMessage(hwnd, WM_CREATE, 0, 0);
  // Shown only after WM_CREATE, so that the procedure can set the window up before it appears.
  if (IsWindow(hwnd) && !parent && (style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOW);
  if (IsWindow(hwnd) && parent) dlg::ApplyControlColour(parent, hwnd);
  // Null if the window did not survive its own creation.
  return IsWindow(hwnd) ? hwnd : nullptr;
}

}  // namespace zt::ui
