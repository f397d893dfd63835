// The toolkit side of frame windows, for the dialect's own files: the main
// window widget and the frame's window object.
#ifndef ZT_PLATFORM_UI_DIALOG_FRAME_INTERNAL_H
#define ZT_PLATFORM_UI_DIALOG_FRAME_INTERNAL_H
#pragma GCC visibility push(default)

#include <QLabel>
#include <QMainWindow>
#include <functional>
#include <vector>

#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/frame.h"

namespace zt::ui::dlg {

// The frame's area inside menu and status bar: control bars along its sides,
// the client in what they leave; laid out again on every resize.
class BarHost : public QWidget {
 public:
  explicit BarHost(QWidget* parent) : QWidget(parent) {}
  QWidget* client = nullptr;
  std::function<void()> resized;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class FrameWidget : public QMainWindow {
 public:
  FrameWidget();
  BarHost* Host() const { return static_cast<BarHost*>(centralWidget()); }
  // The client area's widget (a plain one, or the child windows' area).
  void SetClient(QWidget* client);
  std::function<void()> minimised_changed;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

// The frame's window: its menu bar, status bar panes and accelerators.
class FrameWnd : public Wnd {
 public:
  FrameWnd() : Wnd("AfxFrameOrView") {}
  std::string Text() const override { return widget_ ? S(widget_->windowTitle()) : std::string(); }
  void SetText(const std::string& text) override {
    if (widget_) widget_->setWindowTitle(Q(text));
  }
  FrameWidget* Main() const { return static_cast<FrameWidget*>(widget_.data()); }
  CFrameWnd* frame = nullptr;
  // A minimised frame paints its icon: invalidated, it gets WM_PAINT once
  // the queue is idle or at once through UpdateWindow.
  bool iconic_paint_pending = false;
  std::vector<QLabel*> panes;
  std::vector<res::AcceleratorTemplate> keys;
};

FrameWnd* FrameOf(HWND hwnd);
// For a minimised frame: the paint asked for (true), or given now when one
// is pending; false for any other window.
bool InvalidateIconicFrame(HWND hwnd);
bool PaintIconicFrame(HWND hwnd);

}  // namespace zt::ui::dlg

#pragma GCC visibility pop
#endif
