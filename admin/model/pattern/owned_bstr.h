// A BSTR made from an ANSI text for the length of a scope: the key a member
// hands to another object's Item or Load. get() is null on no memory.
#ifndef ZT_ADMIN_MODEL_PATTERN_OWNED_BSTR_H
#define ZT_ADMIN_MODEL_PATTERN_OWNED_BSTR_H

#include "platform/com/ansi.h"
#include "platform/com/bstr.h"

namespace zt::admin {

class OwnedBstr {
 public:
  explicit OwnedBstr(const char* text) : b_(zt::com::AnsiToBstr(text)) {}
  ~OwnedBstr() { SysFreeString(b_); }
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  BSTR get() const { return b_; }

 private:
  BSTR b_;
};

}  // namespace zt::admin

#endif
