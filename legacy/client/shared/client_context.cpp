/*
 * Defines the shared pointers, null until other code sets them.
 */
#include "legacy/client/shared/client_context.h"

zt::ui::HFONT* g_phListFont = nullptr;
ZENTRA* g_pMainSession = nullptr;
