// The guard of a list's block load: while it lives the load's flag is set
// and the wait cursor shows; whatever way the load ends, both come back.
#ifndef ZT_LEGACY_CLIENT_SHARED_LOAD_SCOPE_H
#define ZT_LEGACY_CLIENT_SHARED_LOAD_SCOPE_H

#include "platform/base/win_types.h"
#include "platform/ui/dialog/cursors.h"

class LoadScope {
 public:
  explicit LoadScope(BOOL& loading) : loading_(loading) {
    loading_ = TRUE;
    zt::ui::BeginWaitCursor();
  }
  ~LoadScope() {
    loading_ = FALSE;
    zt::ui::EndWaitCursor();
  }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

 private:
  BOOL& loading_;
};

#endif
