// The filter of identifier fields (user ids, telebook and group names):
// letters, digits, backspace, "#._-+" and the code page's bytes 129 to 254.
#ifndef ZT_LEGACY_CLIENT_SHARED_IDENTIFIER_FILTER_H
#define ZT_LEGACY_CLIENT_SHARED_IDENTIFIER_FILTER_H

#include "platform/ui/dialog/framework.h"

bool IsCharAllowed(int character);
// 1 when every character passes IsCharAllowed (an empty text passes), else 0.
int IsStringAllowed(const char* text);

// An edit control whose typed characters reach it only when allowed.
class CIdentifierEdit : public zt::ui::CWnd {
 protected:
  void OnChar(UINT character, UINT repeat, UINT flags) override;
};

#endif
