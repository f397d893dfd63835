// How a form asks the user or group selection for a choice: the request in
// gParameters, the selection shown modally over the form, and the reply
// read back, as every caller does.
#ifndef ZT_ADMIN_GUI_USERS_SELECTION_READING_H
#define ZT_ADMIN_GUI_USERS_SELECTION_READING_H

#include <string>
#include <vector>

#include "admin/gui/shell/globals.h"

#include "admin/model/interfaces/user_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/form.h"

namespace zt::admin::gui {

// Item of the user name in the users of the server that Item of the host
// name gives from the root's servers; errors go to the caller.
zt::com::ComPtr<IUser> UserOfHost(const std::string& host, const std::string& user);
// A selection's reply taken out of gParameters, which is empty from here on
// whatever the reading does; the pairs a reply lacks are empty.
std::vector<ParameterPair> TakeReply(size_t pairs);
// Whether the reply says OK closed the selection ("Refresh", "-1").
bool Confirmed(const std::vector<ParameterPair>& reply);

// The user selection's reply: true when OK closed it; then `chosen` is the
// user picked, or null for the none row (told by its empty host, so that a
// user named like the none row is still that user). gParameters is erased
// on every path; errors of the look-up go to the caller.
bool ReadUserSelection(zt::com::ComPtr<IUser>& chosen);
// Shows the user selection over the owner for a field holding `current`
// (null: no user), whose server it opens with, and reads its reply.
bool SelectUser(zt::ui::Form& owner, IUser* current, zt::com::ComPtr<IUser>& chosen);

// The group selection's reply: true when OK closed it; then `chosen` is the
// group's name, empty for the none row (or no row). gParameters is erased.
bool ReadGroupSelection(std::string& chosen);
// Shows the group selection over the owner, preselecting the group named
// `current` (empty: none), and reads its reply.
bool SelectGroup(zt::ui::Form& owner, const std::string& current, std::string& chosen);

}  // namespace zt::admin::gui

#endif
