// Finds a user of a server through the object model itself (the root's
// Servers, the server's Users, the user's Load), telling a user that is gone
// (its server or the user is unknown to the master, or the host is no user
// server any more) from a failure to ask (no logon, an RPC error).
#ifndef ZT_ADMIN_MODEL_USERS_FIND_USER_H
#define ZT_ADMIN_MODEL_USERS_FIND_USER_H

#include "admin/model/interfaces/user_interfaces.h"

namespace zt::admin {

// *user receives the existing user with one reference, or null when it is
// gone (S_OK). A failure on the way is returned as it was reported.
HRESULT FindUser(IAdministrator* root, const char* host, const char* name, IUser** user);

}  // namespace zt::admin

#endif
