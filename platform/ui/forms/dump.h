// Looking at windows: a deterministic text dump for golden tests and a PNG
// for people.
#ifndef ZT_PLATFORM_UI_FORMS_DUMP_H
#define ZT_PLATFORM_UI_FORMS_DUMP_H
#pragma GCC visibility push(default)

#include <string>

namespace zt::ui {

class Form;

// One line for the form, then one per control, indented by container, in
// the order the controls were made:
//   Form frmX "Caption" visible enabled
//     TextBox edtName text="abc" focus
// Disabled and invisible controls say so; a password text shows its mask.
// With geometry, each line ends in the place and size in twips, the form's
// in its outer and inner size:
//   Form frmX "Caption" visible 0,0 4800x3600 inner 4800x3285
//     TextBox edtName text="abc" 120,120 2000x315
std::string DumpWindow(const Form& form, bool geometry = false);

// Writes a PNG of the form's window as it is drawn now; false when the form
// is not loaded or the file cannot be written.
bool SavePng(const Form& form, const std::string& path);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
