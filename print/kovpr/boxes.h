// The printer dialog's message boxes and texts.
#ifndef ZT_PRINT_KOVPR_BOXES_H
#define ZT_PRINT_KOVPR_BOXES_H

#include <string>

#include "common/trace/trace.h"

#define KOVPR_TRACE(level, ...) TracePrintf("kovpr", __LINE__, level, __VA_ARGS__)

namespace kovpr {

// A box owned by the window in the foreground at this moment; its answer.
int Box(const std::string& text, const std::string& caption, unsigned style);

// The catalog's text of the key, the key itself when the catalog lacks it.
std::string Text(const char* key);

}  // namespace kovpr

#endif
