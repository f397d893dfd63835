// The combo boxes of servers the forms share.
#ifndef ZT_ADMIN_GUI_USERS_USER_SERVERS_COMBO_H
#define ZT_ADMIN_GUI_USERS_USER_SERVERS_COMBO_H

#include "platform/ui/forms/controls.h"

namespace zt::admin::gui {

// Empties the combo and adds "comment (host)" of every user server of the
// shared servers view, offline ones too, in the view's order, with the busy
// pointer while it reads. Errors go to the caller.
void SERVERComboFill(zt::ui::ComboBox& combo);
// The same for every server of the view that answered when the view was
// read, whatever its roles.
void ReachableServersComboFill(zt::ui::ComboBox& combo);

}  // namespace zt::admin::gui

#endif
