/*
 * Drops refused keystrokes before the edit control's own handling.
 */
#include "legacy/client/shared/identifier_filter.h"

void CIdentifierEdit::OnChar(UINT character, UINT repeat, UINT flags) {
  if (IsCharAllowed(static_cast<int>(character))) CWnd::OnChar(character, repeat, flags);
}
