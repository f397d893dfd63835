// The sample form that every look at windows uses: a few of each control,
// as a details dialog has them.
#ifndef ZT_TESTS_PLATFORM_UI_FORMS_SAMPLE_FORM_H
#define ZT_TESTS_PLATFORM_UI_FORMS_SAMPLE_FORM_H

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"

namespace zt::ui {

// Lays out a fixed server-details window in Design and keeps pointers to the two controls a test
// drives, the text box and the OK button. Both pointers are null until the form has been shown, so
// call Show before using them.
class SampleForm : public Form {
 public:
  SampleForm() : Form("frmSample") {}
  TextBox* edtHostName = nullptr;
  CommandButton* cmdOK = nullptr;

 protected:
  void Design() override {
    Caption("Server details");
    Move(0, 0, 6000, 4200);
    auto* label = Add<Label>("lblHostName", {120, 150, 1500, 300});
    label->Caption("Host name:");
    edtHostName = Add<TextBox>("edtHostName", {1700, 120, 3000, 315});
    edtHostName->Text("alpha");
    auto* frame = Add<Frame>("fraDetails", {120, 600, 5600, 2400});
    frame->Caption("Details");
    // The last argument makes the frame the container, so positions count from the frame's corner:
    // lstUsers ends at 3000 + 2400 = 5400, inside the frame's width of 5600.
    auto* check = Add<CheckBox>("chkActive", {240, 300, 2500, 300}, frame);
    check->Caption("Active");
    check->Value(vbChecked);
    auto* combo = Add<ComboBox>("cboKind", {240, 700, 2500, 315}, frame);
    combo->Style(vbComboDropdownList);
    combo->AddItem("Fax");
    combo->AddItem("Telex");
    combo->ListIndex(0);
    auto* list = Add<ListBox>("lstUsers", {3000, 300, 2400, 1800}, frame);
    list->AddItem("rolf");
    list->AddItem("anna");
    cmdOK = Add<CommandButton>("cmdOK", {3300, 3200, 1200, 400});
    cmdOK->Caption("&OK");
    cmdOK->Default(true);
    auto* cancel = Add<CommandButton>("cmdCancel", {4600, 3200, 1200, 400});
    cancel->Caption("&Cancel");
    cancel->Cancel(true);
  }
};

}  // namespace zt::ui

#endif
