/*
 * Plays a person at the keyboard and mouse for window tests. A handle is turned into its widget,
 * the input goes in through QTest or as a Qt event, and ProcessPendingMessages then lets it take
 * effect before the helper returns; PostClick leaves its events queued instead. Keys go to the
 * part that has the focus, which the typing helpers set first. Other helpers read back pixels,
 * colours and the clipboard, or wait for a window to appear or a dialog to end.
 */
#include "platform/ui/dialog/testing/dialog_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "platform/ui/program.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/dialog_internal.h"

namespace zt::ui::testing {
namespace {

QWidget* WidgetOf(HWND hwnd) {
  dlg::Wnd* w = dlg::WndOf(hwnd);
  return w ? w->Widget() : nullptr;
}

// Where keys for the window arrive: its focused part, or the focused
// control of a top-level window.
QWidget* KeyTarget(HWND hwnd) {
  QWidget* widget = WidgetOf(hwnd);
  if (!widget) return nullptr;
  // The window remembers its focus widget even while it is not the active one, so keys find it
  // then too. A focus outside this widget does not count.
  QWidget* focus = widget->window()->focusWidget();
  if (focus && (focus == widget || widget->isAncestorOf(focus))) return focus;
  return widget->focusProxy() ? widget->focusProxy() : widget;
}

// Rows of 0 (dark) and 1 (light) characters.
std::vector<std::string> RowsOf(const QImage& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height(); ++y) {
    std::string row;
    // Grey 128 is light and 127 dark.
    for (int x = 0; x < image.width(); ++x) row += qGray(image.pixel(x, y)) > 127 ? '1' : '0';
    rows.push_back(row);
  }
  return rows;
}

std::string ColourAt(const QImage& image, int x, int y) {
  if (!image.valid(x, y)) return {};
  return S(QColor(image.pixel(x, y)).name());
}

void Focus(HWND hwnd) {
  dlg::Wnd* w = dlg::WndOf(hwnd);
  // A top-level window is skipped, so the control inside it that has the focus keeps it.
  if (!w || w->TopLevel() || GetFocus() == hwnd) return;
  if (IsWindowEnabled(hwnd) && IsWindowVisible(hwnd)) SetFocus(hwnd);
}

}  // namespace

void TypeInto(HWND hwnd, const std::string& text) {
  Focus(hwnd);
  for (QChar c : Q(text)) {
    // Looked up again for each character, as the last key may have moved the focus or closed the
    // window. A carriage return and line feed pair is two presses of Return.
    QWidget* target = KeyTarget(hwnd);
    if (!target || !IsWindow(hwnd)) return;
    if (c == '\r' || c == '\n') QTest::keyClick(target, Qt::Key_Return);
    else QTest::keyClicks(target, QString(c));
  }
  ProcessPendingMessages();
}

void PressKeyIn(HWND hwnd, int vk, int shift) {
  Focus(hwnd);
  QWidget* target = KeyTarget(hwnd);
  if (!target) return;
  Qt::KeyboardModifiers modifiers = ModifiersOfShift(shift);
  if (vk == VK_ADD || vk == VK_SUBTRACT) modifiers |= Qt::KeypadModifier;
  QTest::keyClick(target, static_cast<Qt::Key>(QtKeyOf(vk)), modifiers);
  ProcessPendingMessages();
}

void ClickWindow(HWND hwnd) {
  QWidget* widget = WidgetOf(hwnd);
  if (!widget) return;
  ClickWindowAt(hwnd, widget->rect().center().x(), widget->rect().center().y());
}

void ClickWindowAt(HWND hwnd, int x, int y) {
  QWidget* widget = WidgetOf(hwnd);
  if (!widget) return;
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(x, y));
  ProcessPendingMessages();
}

void MoveMouseTo(HWND hwnd, int x, int y) {
  QWidget* widget = WidgetOf(hwnd);
  if (!widget) return;
  const QPointF at(x, y);
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  ProcessPendingMessages();
}

void PostClick(HWND hwnd) {
  QWidget* widget = WidgetOf(hwnd);
  if (!widget) return;
  const QPointF at = widget->rect().center();
  const QPointF global = widget->mapToGlobal(at);
  // The queue takes ownership of posted events, hence new here and a local event in MoveMouseTo.
  // The release names no held button, since that argument is the state after the event.
  QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                      Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                      Qt::NoButton, Qt::NoModifier));
}

void PickComboItem(HWND combo, int index) {
  auto* box = qobject_cast<QComboBox*>(WidgetOf(combo));
  if (!box) return;
  Focus(combo);
  box->showPopup();
  QAbstractItemView* view = box->view();
  const QModelIndex item = view->model()->index(index, 0);
  // Return in the open list picks its current row, so the row is made current first.
  view->setCurrentIndex(item);
  QTest::keyClick(view, Qt::Key_Return);
  ProcessPendingMessages();
}

namespace {

// The centre of a row of a list box, list view or tree list, in its
// viewport; false when it has no such row.
bool RowCentre(HWND list, int row, QAbstractItemView** view, QPoint* at) {
  *view = qobject_cast<QAbstractItemView*>(WidgetOf(list));
  // Only rows directly under the model's root count, so in a tree an expanded child has no number
  // here.
  if (!*view || row < 0 || row >= (*view)->model()->rowCount()) return false;
  *at = (*view)->visualRect((*view)->model()->index(row, 0)).center();
  return true;
}

}  // namespace

void ClickListRow(HWND list, int row, int button, int shift) {
  QAbstractItemView* view = nullptr;
  QPoint at;
  if (!RowCentre(list, row, &view, &at)) return;
  // visualRect speaks in viewport coordinates, so the click goes to the viewport and not to the
  // view. Any button other than 2 is a left click.
  QTest::mouseClick(view->viewport(), button == 2 ? Qt::RightButton : Qt::LeftButton, ModifiersOfShift(shift), at);
  ProcessPendingMessages();
}

void DoubleClickListRow(HWND list, int row) {
  QAbstractItemView* view = nullptr;
  QPoint at;
  if (!RowCentre(list, row, &view, &at)) return;
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  ProcessPendingMessages();
}

void ClickTabItem(HWND tabs, int index) {
  auto* bar = qobject_cast<QTabBar*>(WidgetOf(tabs));
  if (!bar || index < 0 || index >= bar->count()) return;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  ProcessPendingMessages();
}

std::vector<std::string> WindowPixels(HWND hwnd) {
  QWidget* widget = WidgetOf(hwnd);
  if (!widget) return {};
  // grab renders the widget itself instead of copying the screen, so windows lying over it do not
  // show.
  return RowsOf(widget->grab().toImage());
}

std::string ColourInWindow(HWND hwnd, int x, int y) {
  QWidget* widget = WidgetOf(hwnd);
  return widget ? ColourAt(widget->grab().toImage(), x, y) : std::string();
}

std::string ColourInPng(const std::string& path, int x, int y) { return ColourAt(QImage(Q(path), "PNG"), x, y); }

void CloseWindowBox(HWND hwnd) {
  QWidget* widget = WidgetOf(hwnd);
  if (!widget) return;
  // close() asks through a close event, which the window may refuse, so it can still be open
  // afterwards.
  widget->close();
  ProcessPendingMessages();
}

bool WaitUntilWindowMapped(HWND hwnd, int timeout_ms) {
  QWidget* widget = WidgetOf(hwnd);
  return widget && QTest::qWaitForWindowExposed(widget, timeout_ms);
}

bool WaitUntilDialogEnded(HWND dialog, int timeout_ms) {
  QDeadlineTimer deadline(timeout_ms);
  QTimer wake;  // the wait below ends at the deadline at the latest
  wake.setSingleShot(true);
  wake.start(timeout_ms);
  for (;;) {
    // Looked up anew each turn, since the handled events may destroy the window; one that is gone,
    // or is no dialog box, counts as ended. This check comes before the deadline's, so a dialog
    // that ends in the last wait still gives true.
    auto* box = dynamic_cast<dlg::DialogBox*>(dlg::WndOf(dialog));
    if (!box || box->ended) return true;
    if (deadline.hasExpired()) return false;
    // Another thread's hand-over is an event, so this wakes for each.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

std::string SystemClipboardText() { return S(QApplication::clipboard()->text()); }

std::vector<std::string> SystemClipboardImage() { return RowsOf(QApplication::clipboard()->image()); }

void SetSystemClipboardText(const std::string& text) {
  QApplication::clipboard()->setText(Q(text));
  ProcessPendingMessages();
}

namespace {
QRgb ColourOfChar(char c) {
  switch (c) {
    case '1': return qRgb(255, 255, 255);
    case 'r': return qRgb(255, 0, 0);
    case 'g': return qRgb(0, 255, 0);
    case 'b': return qRgb(0, 0, 255);
    default: return qRgb(0, 0, 0);
  }
}
}  // namespace

void SetSystemClipboardImage(const std::vector<std::string>& rows) {
  // The first row sets the width, so no row may be shorter: the rows 10 and 01 make a 2 by 2
  // picture. No rows make an empty image.
  QImage image(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, ColourOfChar(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]));
  QApplication::clipboard()->setImage(image);
  ProcessPendingMessages();
}

void DialogsTest::TearDown() {
  const std::vector<HWND> windows = dlg::TopLevelWindows();
  // The list is a copy, and destroying one window may take others in it along, so each handle is
  // checked again first.
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  FormsTest::TearDown();
}

}  // namespace zt::ui::testing
