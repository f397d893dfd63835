// The details forms of routing and printers (number mappings, printers,
// inbound routes): the shared life cycle of DetailsForm under the names
// these forms use, with their own rules. Their routines map onto the
// base's as follows:
//   ConfirmKey = LoadByKey, LoadObject = FindObject, ApplyChanges =
//   SaveIfModified, NewObject = SetEditState(EditStateNewKey), GetKeyText =
//   the trimmed key, RefreshNeeded = mRefresh;
//   ClearObject = ReleaseObject, ClearDataFields = ClearFields,
//   FocusFirstDataField = CTRLSetFocus, EnableDataFields = the field
//   container enabled, then ApplyCapabilities; DisableDataFields = the
//   container disabled.
// KeyEnter, NewConfirmKey, LockKeyField and ArrangeKeyField are the base's.
#ifndef ZT_ADMIN_GUI_SHELL_DETAILS_PROTOCOL_H
#define ZT_ADMIN_GUI_SHELL_DETAILS_PROTOCOL_H

#include <string>
#include <utility>

#include "admin/gui/shell/details_form.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {

// Where these forms part from the others' life cycle.
inline constexpr DetailsRules kProtocolRules{.failed_arrangement_skips_buttons = true,
                                             .taken_key_never_confirms = true};

class DetailsProtocolForm : public DetailsForm {
 public:
  bool ConfirmKey() { return LoadByKey(); }
  bool LoadObject() { return FindObject(); }
  bool ApplyChanges() { return SaveIfModified(); }
  void NewObject() { SetEditState(EditStateNewKey); }
  std::string GetKeyText() const { return zt::ui::Trim(KeyField().Text()); }
  bool RefreshNeeded() const { return mRefresh; }

 protected:
  DetailsProtocolForm(std::string name, DetailsKeys keys) : DetailsForm(std::move(name), keys, kProtocolRules) {}
};

}  // namespace zt::admin::gui

#endif
