// The program's responder: real message and input boxes, file, font and
// print dialogs.
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QFileDialog>
#include <QFontDialog>
#include <QPointer>
#include <QStringList>

#include "platform/ui/qt_internal.h"
#include "platform/ui/responder.h"

namespace zt::ui {
namespace {

struct ButtonOf {
  QMessageBox::StandardButton button;
  int result;
};

const std::vector<ButtonOf>& ButtonsOf(int style) {
  static const std::vector<ButtonOf> kSets[] = {
      {{QMessageBox::Ok, vbOK}},
      {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}},
      {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}},
      {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}},
      {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}},
      {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}},
  };
  const unsigned set = static_cast<unsigned>(style) & 0xF;
  return set < std::size(kSets) ? kSets[set] : kSets[0];
}

QMessageBox::Icon IconOf(int style) {
  switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The toolkit wraps a box's text only between words, so one long word (a path,
// a run of digits) would stretch the box past the screen: such runs get a
// break chance after every character.
QString WrappableText(const QString& text) {
  constexpr int kLongestUnbrokenRun = 40;
  QString out;
  out.reserve(text.size());
  int run = 0;
  for (const QChar c : text) {
    if (c.isSpace()) {
      run = 0;
    } else if (++run > kLongestUnbrokenRun) {
      out += QChar(0x200B);
    }
    out += c;
  }
  return out;
}

// The window a box belongs to: its owner's, else the active one, else the
// modal dialog that runs.
QWidget* OwnerWindow(HWND owner) {
  if (QWidget* widget = WidgetOfHandle(owner)) return widget->window();
  if (QWidget* active = QApplication::activeWindow()) return active;
  return QApplication::activeModalWidget();
}

// A box centred on its owner and kept on the owner's screen. The window
// manager hears of the owner too, so it keeps the box above it.
template <class Box>
class BoxOver : public Box {
 public:
  template <class... Args>
  explicit BoxOver(HWND owner, Args&&... args) : Box(std::forward<Args>(args)...), owner_(OwnerWindow(owner)) {
    // A caption with the close box only: a box has nothing to minimize or
    // maximize, and unless told so the window manager would offer both.
    this->setWindowFlags((this->windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)) |
                         kCaptionWithCloseBox);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    Box::showEvent(event);  // the box takes its final size here
    if (!owner_ || owner_ == this || !owner_->isVisible()) return;
    if (QWindow* window = this->windowHandle()) window->setTransientParent(owner_->windowHandle());
    const QRect over = owner_->frameGeometry();
    // The box's frame is not known before it maps: the owner's stands in.
    const QSize frame = this->size() + (over.size() - owner_->size());
    QRect placed(QPoint(), frame);
    placed.moveCenter(over.center());
    if (QScreen* screen = owner_->screen()) {
      const QRect desk = screen->availableGeometry();
      placed.moveRight(std::min(placed.right(), desk.right()));
      placed.moveBottom(std::min(placed.bottom(), desk.bottom()));
      placed.moveLeft(std::max(placed.left(), desk.left()));
      placed.moveTop(std::max(placed.top(), desk.top()));
    }
    this->move(placed.topLeft());
  }

 private:
  QPointer<QWidget> owner_;
};

class Dialogs : public Responder {
 public:
  BoxAnswer Answer(const BoxRequest& request) override {
    EnsureApplication();
    BoxAnswer answer;
    if (request.kind == BoxRequest::Kind::Input) {
      BoxOver<QInputDialog> box(request.owner);
      box.setWindowTitle(Q(request.title));
      box.setLabelText(Q(request.prompt));
      box.setInputMode(QInputDialog::TextInput);
      box.setTextValue(Q(request.default_text));
      const bool ok = box.exec() == QDialog::Accepted;
      answer.text = ok ? S(box.textValue()) : std::string();
      answer.result = ok ? vbOK : vbCancel;
      return answer;
    }
    BoxOver<QMessageBox> box(request.owner, IconOf(request.style), Q(request.title), WrappableText(Q(request.prompt)));
    const auto& buttons = ButtonsOf(request.style);
    QMessageBox::StandardButtons set;
    for (const ButtonOf& b : buttons) set |= b.button;
    box.setStandardButtons(set);
    const size_t default_index = (static_cast<unsigned>(request.style) >> 8) & 0xF;
    box.setDefaultButton(buttons[default_index < buttons.size() ? default_index : 0].button);
    // A box must not hide behind a window that stays above the others (a
    // library's dialog in a program that is not ours).
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && (window->windowFlags() & Qt::WindowStaysOnTopHint)) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        break;
      }
    const int pressed = box.exec();
    answer.result = DefaultResult(request.style);
    for (const ButtonOf& b : buttons)
      if (b.button == pressed) answer.result = b.result;
    // The close box answers as Esc does: Cancel where there is one.
    if (box.clickedButton() == nullptr) {
      for (const ButtonOf& b : buttons)
        if (b.result == vbCancel) answer.result = vbCancel;
    }
    return answer;
  }

  bool ChooseFileName(const FileNameRequest& request, FileNameAnswer& answer) override {
    QStringList filters;
    for (const auto& [text, patterns] : request.filters) filters << Q(text) + " (" + Q(patterns).split(';').join(' ') + ")";
    QString selected = request.filter_index >= 1 && request.filter_index <= filters.size()
                           ? filters[request.filter_index - 1]
                           : QString();
    const QString start = request.file_name.empty() ? Q(request.initial_dir)
                                                    : Q(request.initial_dir.empty() ? request.file_name
                                                                                    : request.initial_dir + "/" +
                                                                                          request.file_name);
    // The dialect makes the checks of the flags itself.
    const QFileDialog::Options options = QFileDialog::DontConfirmOverwrite;
    const QString chosen =
        request.save ? QFileDialog::getSaveFileName(nullptr, Q(request.title), start, filters.join(";;"), &selected, options)
                     : QFileDialog::getOpenFileName(nullptr, Q(request.title), start, filters.join(";;"), &selected, options);
    if (chosen.isEmpty()) return false;
    answer.path = S(chosen);
    answer.filter_index = static_cast<int>(filters.indexOf(selected)) + 1;
    if (answer.filter_index < 1) answer.filter_index = request.filter_index;
    return true;
  }

  bool ChooseFont(FontChoice& font) override {
    QFont start(Q(font.face));
    if (font.height) start.setPixelSize(std::abs(font.height));
    start.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight / 10 * 10, 100, 900)));
    start.setItalic(font.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, nullptr, QString(),
                                              font.scalable_only ? QFontDialog::ScalableFonts : QFontDialog::FontDialogOptions());
    if (!ok) return false;
    font.face = S(chosen.family());
    const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize() : (chosen.pointSize() * 96 + 36) / 72;
    font.height = -pixels;
    font.weight = chosen.weight();
    font.italic = chosen.italic();
    return true;
  }

  bool ChoosePrinter(const PrintRequest& request, PrintAnswer& answer) override {
    return ShowPrintDialog(request, answer);
  }

};

}  // namespace

Responder& ProgramDialogs() {
  static Dialogs dialogs;
  return dialogs;
}

}  // namespace zt::ui
