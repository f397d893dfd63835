// The common dialog control (the save-file dialog the programs use) and the
// program's clipboard. The dialog goes through the responder, so a test
// scripts the path chosen or the cancel.
#ifndef ZT_PLATFORM_UI_FORMS_COMMON_DIALOG_H
#define ZT_PLATFORM_UI_FORMS_COMMON_DIALOG_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/ui/forms/control.h"

namespace zt::ui {

class CommonDialog : public Control {
 public:
  std::string TypeName() const override { return "CommonDialog"; }
  std::string FileName;
  // Pairs of description and pattern joined by "|": "Text (*.txt)|*.txt".
  std::string Filter;
  std::string DefaultExt;
  std::string DialogTitle;
  std::string InitDir;
  long Flags = 0;
  // Cancel raises error 32755 (cdlCancel) instead of leaving FileName.
  bool CancelError = false;

  // Shows the save dialog; FileName is the path chosen (the default
  // extension added when the name has none).
  void ShowSave();

 protected:
  QWidget* CreateWidget(QWidget*) override { return nullptr; }
};

// What the responder is asked for a save dialog.
struct FileRequest {
  std::string title;
  std::string filter;
  std::string file_name;
  std::string init_dir;
};

// The clipboard: text on the system's clipboard, the program's own formats
// (named, any bytes) kept in the program.
namespace Clipboard {
void Clear();
void SetText(const std::string& text);
std::string GetText();
void SetData(const std::string& format, const std::string& bytes);
// Empty when the format is not on the clipboard.
std::string GetData(const std::string& format);
bool GetFormat(const std::string& format);
}  // namespace Clipboard

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
