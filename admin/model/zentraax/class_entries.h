// The library's class table for the COM server helpers: every class of the
// object model with its ProgIDs and its creation, and the type library's
// description.
#ifndef ZT_ADMIN_MODEL_ZENTRAAX_CLASS_ENTRIES_H
#define ZT_ADMIN_MODEL_ZENTRAAX_CLASS_ENTRIES_H

#include <span>

#include "platform/com/class_server.h"

namespace zt::admin {

std::span<const zt::com::ClassEntry> ClassEntries();
const zt::com::TypeLibInfo& TypeLibrary();

}  // namespace zt::admin

#endif
