/*
 * ShowSave packs the control's fields into a request, lets the current responder answer it and
 * writes back only a chosen path. The clipboard functions work on two separate stores, system text
 * and a map of named formats; Clear empties both, while setting one leaves the other as it was.
 */
#include "platform/ui/forms/common_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <map>

#include "platform/ui/forms/err.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/forms/forms_responder.h"

namespace zt::ui {

void CommonDialog::ShowSave() {
  FileRequest request{DialogTitle, Filter, FileName, InitDir};
  DispatchScope scope;
  std::string chosen;
  const bool ok = CurrentFormsResponder().ChooseSaveFile(request, chosen);
  if (!ok) {
    if (CancelError) Err().Raise(cdlCancel, "CommonDialog");
    return;
  }
  // Only the last part of the path is searched for a dot: with DefaultExt "txt", "/a.b/report"
  // becomes "/a.b/report.txt", while "/a/report.v2" stays as it is.
  const size_t slash = chosen.rfind('/');
  const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  if (!DefaultExt.empty() && name.find('.') == std::string::npos) chosen += "." + DefaultExt;
  FileName = chosen;
}

namespace Clipboard {
namespace {
// The program's own formats travel inside the program only.
std::map<std::string, std::string>& Formats() {
  static std::map<std::string, std::string> formats;
  return formats;
}
}  // namespace

void Clear() {
  Formats().clear();
  // Qt's clipboard needs an application object, so this call precedes each use of it.
  EnsureApplication();
  QGuiApplication::clipboard()->clear();
}

void SetText(const std::string& text) {
  EnsureApplication();
  QGuiApplication::clipboard()->setText(Q(text));
}

std::string GetText() {
  EnsureApplication();
  return S(QGuiApplication::clipboard()->text());
}

void SetData(const std::string& format, const std::string& bytes) { Formats()[format] = bytes; }

std::string GetData(const std::string& format) {
  // find, not [], because [] would add the missing format and GetFormat would then report it.
  auto it = Formats().find(format);
  return it == Formats().end() ? std::string() : it->second;
}

bool GetFormat(const std::string& format) {
  if (format == "text") return !GetText().empty();
  return Formats().count(format) > 0;
}

}  // namespace Clipboard
}  // namespace zt::ui
