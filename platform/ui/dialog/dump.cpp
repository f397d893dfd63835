/*
 * Describes a dialog as text, one line for the window and an indented one for each direct child,
 * and saves a window's picture as PNG.
 */
#include <QPixmap>

#include "platform/ui/dialog/dialog_box.h"

namespace zt::ui {

std::string DumpDialog(HWND dialog) {
  dlg::Wnd* box = dlg::WndOf(dialog);
  if (!box) return "no window\n";
  const HWND focus = GetFocus();
  const auto line = [focus](dlg::Wnd& w, int id) {
    std::string out = w.WindowClass() + " " + std::to_string(id) + " \"" + w.DumpText() + "\"";
    const std::string state = w.DumpState();
    if (!state.empty()) out += " " + state;
    if (!w.painted.empty()) out += " " + w.painted;
    if (!w.Widget() || !w.Widget()->isEnabled()) out += " disabled";
    // A child's isVisible is false while its parent is not shown, so children are judged by their
    // own hidden flag instead.
    if (!w.Widget() || (w.TopLevel() ? !w.Widget()->isVisible() : w.Widget()->isHidden())) out += " hidden";
    if (w.hwnd() == focus) out += " focus";
    return out + "\n";
  };
  auto* as_dialog = dynamic_cast<dlg::DialogBox*>(box);
  // A dialog box is listed under its template's id, other windows under their own.
  std::string out = line(*box, as_dialog ? as_dialog->template_id : box->Id());
  for (HWND child : box->Children())
    if (dlg::Wnd* c = dlg::WndOf(child)) out += "  " + line(*c, c->Id());
  return out;
}

bool SaveWindowPng(HWND hwnd, const std::string& path) {
  dlg::Wnd* w = dlg::WndOf(hwnd);
  if (!w || !w->Widget()) return false;
  const QPixmap picture = w->Widget()->grab();
  return !picture.isNull() && picture.save(Q(path), "PNG");
}

}  // namespace zt::ui
