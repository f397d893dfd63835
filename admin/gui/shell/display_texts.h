// The texts under which users, groups and servers show in lists and combo
// boxes, and the names parsed back from them.
#ifndef ZT_ADMIN_GUI_SHELL_DISPLAY_TEXTS_H
#define ZT_ADMIN_GUI_SHELL_DISPLAY_TEXTS_H

#include <cstdint>
#include <string>

#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"

namespace zt::admin::gui {

// "comment (user@host)" of a user, the host being its server's; "(None)"
// for no user. Errors are reported; then the empty text.
std::string UserDisplayText(IUser* user);
// "user@host" of a user; "(None)" for no user.
std::string UserAtHost(IUser* user);
// "comment (name)" of a group, trimmed parts; the label of "(None)" for no
// group. Errors are reported; then the empty text.
std::string GroupDisplayText(IGroup* group);
// "host (comment)" of a server, trimmed parts; "(None)" for no server.
std::string ServerNameWithComment(IServer* server);
// "comment (host)"; the empty text when the host name is blank.
std::string ServerDisplayText(const std::string& comment, const std::string& host_name);
// "low..high".
std::string RangeText(std::int32_t low, std::int32_t high);

// The user and host names of a "comment (user@host)" text or a bare name.
std::string UserNameFromDisplayText(const std::string& text);
std::string HostNameFromDisplayText(const std::string& text);
// The text in the last pair of brackets at the text's end; "(None)" as
// itself; the empty text otherwise.
std::string GetBracketText(const std::string& text);

}  // namespace zt::admin::gui

#endif
