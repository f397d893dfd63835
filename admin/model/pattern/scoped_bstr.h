// A BSTR made from ANSI text for the length of a call, for the model's
// objects that hand a key to another object's member.
#ifndef ZT_ADMIN_MODEL_PATTERN_SCOPED_BSTR_H
#define ZT_ADMIN_MODEL_PATTERN_SCOPED_BSTR_H

#include <string_view>

#include "platform/com/ansi.h"
#include "platform/com/bstr.h"

namespace zt::admin {

class ScopedBstr {
 public:
  explicit ScopedBstr(std::string_view text) : bstr_(zt::com::AnsiToBstr(text)) {}
  ~ScopedBstr() { SysFreeString(bstr_); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  BSTR get() const { return bstr_; }

 private:
  BSTR bstr_;
};

}  // namespace zt::admin

#endif
