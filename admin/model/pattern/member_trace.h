// The traces of a COM member: "-->Name()" on entry, "<--Name(), ret = %lx"
// on exit and, when the member failed, "Name() failed, hResult = %lx".
// Declare `HRESULT hr = S_OK; ZT_ADMIN_TRACE("Name", hr);` first in the
// member and return through hr.
#ifndef ZT_ADMIN_MODEL_PATTERN_MEMBER_TRACE_H
#define ZT_ADMIN_MODEL_PATTERN_MEMBER_TRACE_H

#include "common/trace/trace.h"
#include "platform/com/hresult.h"

namespace zt::admin {

// Writes the failure line when the scope ends with a failed result.
class FailureTrace {
 public:
  FailureTrace(const char* name, const HRESULT* result) : name_(name), result_(result) {}
  ~FailureTrace() {
    if (FAILED(*result_))
      TracePrintf(__FILE__, __LINE__, TRACE_WARNING, "%s() failed, hResult = %lx\n", name_,
                  static_cast<unsigned long>(static_cast<ULONG>(*result_)));
  }
  FailureTrace(const FailureTrace&) = delete;
  FailureTrace& operator=(const FailureTrace&) = delete;

 private:
  const char* name_;
  const HRESULT* result_;
};

}  // namespace zt::admin

#define ZT_ADMIN_TRACE(name, hr)                                  \
  ::zt::admin::FailureTrace zt_admin_failure_trace_(name, &(hr)); \
  TRACE_FUNC(name, &(hr))

#endif
