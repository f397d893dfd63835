// What the shared dialogs borrow of the program or library that runs them:
// the application's list font (its m_listFont, which the font choice may
// replace) and the main frame's session. Either may be missing (null); a
// dialog then keeps the list's own font or asks through a session object of
// its own, which shares the process's one session.
#ifndef ZT_LEGACY_CLIENT_SHARED_CLIENT_CONTEXT_H
#define ZT_LEGACY_CLIENT_SHARED_CLIENT_CONTEXT_H

#include "platform/ui/dialog/fonts.h"

class ZENTRA;

extern zt::ui::HFONT* g_phListFont;
extern ZENTRA* g_pMainSession;

#endif
