// The administrator password in memory: every copy is wiped before it is
// freed or goes out of scope, and none is ever traced.
#ifndef ZT_ADMIN_MODEL_ROOT_SECRET_H
#define ZT_ADMIN_MODEL_ROOT_SECRET_H

#include <strings.h>

#include <cstddef>
#include <string>

#include "platform/com/ansi.h"
#include "platform/com/bstr.h"

namespace zt::admin {

// Overwrites the BSTR's characters, frees it and sets it to null.
inline void WipeBstr(BSTR* secret) {
  if (*secret) explicit_bzero(*secret, SysStringByteLen(*secret));
  SysFreeString(*secret);
  *secret = nullptr;
}

// A record that carries a secret on the wire, zeroed at first and wiped
// when it goes.
template <class Record>
struct Wiped {
  Record value{};
  Wiped() = default;
  ~Wiped() { explicit_bzero(&value, sizeof value); }
  Wiped(const Wiped&) = delete;
  Wiped& operator=(const Wiped&) = delete;
};

// The secret in the ANSI code page, wiped when it goes.
class SecretText {
 public:
  explicit SecretText(BSTR secret) : text_(zt::com::BstrToAnsi(secret)) {}
  ~SecretText() { explicit_bzero(text_.data(), text_.size()); }
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace zt::admin

#endif
