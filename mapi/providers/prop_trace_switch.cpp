// The switch of the property-call trace: plain process-wide state, since
// only trace output depends on it.
#include "mapi/providers/prop_store.h"

namespace {

bool gPropTrace = false;
int gSuspendDepth = 0;
bool gSavedPropTrace = false;

}  // namespace

void SetPropTrace(BOOL fOn) {
  if (gSuspendDepth > 0)
    gSavedPropTrace = fOn != FALSE;
  else
    gPropTrace = fOn != FALSE;
}

void SuspendPropTrace() {
  if (++gSuspendDepth == 1) {
    gSavedPropTrace = gPropTrace;
    gPropTrace = false;
  }
}

void ResumePropTrace() {
  if (--gSuspendDepth < 1) {
    gPropTrace = gSavedPropTrace;
    gSuspendDepth = 0;
  }
}

bool PropTraceOn() { return gPropTrace; }
