// A message of the client by string id in a box owned by the window, with
// the caption string 525 and an OK button.
#ifndef ZT_LEGACY_CLIENT_SHARED_SHOW_MESSAGE_H
#define ZT_LEGACY_CLIENT_SHARED_SHOW_MESSAGE_H

#include "platform/ui/dialog/framework.h"

inline constexpr UINT kNotificationCaption = 525;

// 1.
int ShowStringMessage(zt::ui::CWnd* owner, UINT string_id);
// The string of the id with its one %s filled in, in the framework's box
// (OK); the box's result.
int AfxMessageBoxWith(UINT string_id, const char* text);

#endif
