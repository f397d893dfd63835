// The toolkit window of a form (runtime files only).
#ifndef ZT_PLATFORM_UI_FORMS_FORM_WINDOW_H
#define ZT_PLATFORM_UI_FORMS_FORM_WINDOW_H
#pragma GCC visibility push(default)

#include <QWidget>

class QMenuBar;

namespace zt::ui {

class Form;

class FormWindow : public QWidget {
 public:
  explicit FormWindow(Form* form);
  // Where the form's controls go: below the menu bar, when there is one.
  QWidget* Client() { return client_; }
  // The menu bar, made on first use.
  QMenuBar* MenuBar();
  // The form is gone: events that still arrive do nothing.
  void Detach() { form_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Form* form_;
  QWidget* client_;
  QMenuBar* menu_bar_ = nullptr;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
