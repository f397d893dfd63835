// The filter of identifier fields (user ids, telebook and group names).
#ifndef ZT_LEGACY_CLIENT_SHARED_IDENTIFIER_FILTER_H
#define ZT_LEGACY_CLIENT_SHARED_IDENTIFIER_FILTER_H

#include "legacy/client/shared/identifier_chars.h"
#include "platform/ui/dialog/framework.h"

// An edit control whose typed characters reach it only when allowed.
class CIdentifierEdit : public zt::ui::CWnd {
 protected:
  void OnChar(UINT character, UINT repeat, UINT flags) override;
};

#endif
