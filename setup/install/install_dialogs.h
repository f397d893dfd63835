// The options dialog (language, send via, what to install) and the server
// dialog (host and user), of the setup's own templates.
#ifndef ZT_SETUP_INSTALL_INSTALL_DIALOGS_H
#define ZT_SETUP_INSTALL_INSTALL_DIALOGS_H

#include <string>

namespace zt::setup {

// Dialog 201: language buttons 2000 to 2002 (each enabled when its language
// file is there), send via 2003/2004 and what to install 2005/2006 (both
// preset by the 64-bit mail client test). OK 1, Cancel 0; both load the
// language chosen last.
int OptionsDialog();

// Dialog 202: the host (1000) and user (1002) of the server, checked before
// they are taken. OK 1, Cancel 0.
int ServerDialog();

// Whether host and user may go into zentra.ini: at most 127 characters each
// and no control character; a user id of at most 10 characters that the
// fax client would accept. *why gets the reason when not.
bool ServerSettingsValid(const std::string& host, const std::string& user, std::string* why);

}  // namespace zt::setup

#endif
