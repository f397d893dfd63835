/*
 * Turns a form into text or into a picture of its window. DumpWindow writes the form's own line
 * and then starts DumpChildren at the top level, with a null container; DumpChildren calls itself
 * for the containers it meets. Nothing is kept between calls, and the form is only read.
 */
#include "platform/ui/forms/dump.h"

#include <QPixmap>
#include <QWidget>

#include "platform/ui/forms/form.h"
#include "platform/ui/forms/form_window.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

// A control directly on the form has depth 1 and one inside a frame depth 2, so their lines start
// with two and four spaces.
int Depth(const Control& control) {
  int depth = 1;
  for (const Control* at = control.Container(); at; at = at->Container()) ++depth;
  return depth;
}

std::string Place(int left, int top, int width, int height) {
  return " " + std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) + "x" +
         std::to_string(height);
}

void DumpChildren(const Form& form, const Control* container, bool geometry, std::string& out) {
  const Control* focus = form.ActiveControl();
  for (Control* control : form.Controls()) {
    // Each call scans the form's whole list and takes the direct children of one container, which
    // keeps them in list order at each level.
    if (control->Container() != container) continue;
    out += std::string(static_cast<size_t>(Depth(*control)) * 2, ' ');
    out += control->TypeName() + " " + control->Name();
    // A negative index marks a control outside a control array, so it gets no "(n)".
    if (control->Index() >= 0) out += "(" + std::to_string(control->Index()) + ")";
    const std::string state = control->DumpState();
    if (!state.empty()) out += " " + state;
    if (!control->Enabled()) out += " disabled";
    if (!control->Visible()) out += " hidden";
    else if (container && !container->ShowsChild(*control)) out += " off-page";
    if (control == focus) out += " focus";
    if (geometry && control->Widget())
      out += Place(control->Left(), control->Top(), control->Width(), control->Height());
    out += "\n";
    // Recursing right after the container's own line puts its children directly below it, before
    // its next sibling.
    if (control->IsContainer()) DumpChildren(form, control, geometry, out);
  }
}

}  // namespace

std::string DumpWindow(const Form& form, bool geometry) {
  std::string out = "Form " + form.Name() + " \"" + form.Caption() + "\"";
  // An unloaded form ends here, whatever geometry asks for.
  if (!form.Loaded()) return out + " unloaded\n";
  out += form.Visible() ? " visible" : " hidden";
  if (!form.Enabled()) out += " disabled";
  if (form.IsModal()) out += " modal";
  if (geometry) {
    out += Place(form.Left(), form.Top(), form.Width(), form.Height());
    out += " inner " + std::to_string(form.ScaleWidth()) + "x" + std::to_string(form.ScaleHeight());
  }
  out += "\n";
  DumpChildren(form, nullptr, geometry, out);
  return out;
}

bool SavePng(const Form& form, const std::string& path) {
  if (!form.Loaded() || !form.Window()) return false;
  QWidget* window = form.Window();
  // An unshown window has no size of its own yet; grab lays it out.
  const QPixmap picture = window->grab();
  // An empty picture counts as a failure too, and no file is written for it.
  return !picture.isNull() && picture.save(Q(path), "PNG");
}

}  // namespace zt::ui
